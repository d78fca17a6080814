// libFuzzer target: arbitrary bytes as a language source of the language tool.
#include "tests/tools/lang/LanguageSourceFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunLanguageSourceFuzzInput(pData, size);
    return 0;
}
