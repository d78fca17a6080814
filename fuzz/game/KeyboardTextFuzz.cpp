// libFuzzer target: arbitrary bytes as the texts a platform text field hands the keyboard record.
#include "tests/frontend/KeyboardTextFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunKeyboardTextFuzzInput(pData, size);
    return 0;
}
