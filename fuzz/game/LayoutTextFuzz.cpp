// libFuzzer target: arbitrary bytes as a front-end layout text.
#include "tests/frontend/LayoutTextFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunLayoutTextFuzzInput(pData, size);
    return 0;
}
