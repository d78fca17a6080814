// libFuzzer target: arbitrary bytes as the speech generator's recipe.
#include "tests/tools/speech/SpeechRecipeFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunSpeechRecipeFuzzInput(pData, size);
    return 0;
}
