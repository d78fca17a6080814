// libFuzzer target: arbitrary bytes as the text of some front-end layout slot, checked by the
// layout lint.
#include "tests/tools/layout/LayoutLintFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunLayoutLintFuzzInput(pData, size);
    return 0;
}
