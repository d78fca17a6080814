// libFuzzer target: arbitrary bytes as a tuning text of some slot, checked by the tuning-archive
// tool's lint.
#include "tests/tools/TuningLintFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunTuningLintFuzzInput(pData, size);
    return 0;
}
