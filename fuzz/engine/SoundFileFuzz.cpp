// libFuzzer target: arbitrary bytes as a sound file, opened, checked and read as the player does.
#include "tests/platform/audio/SoundFileFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunSoundFileFuzzInput(pData, size);
    return 0;
}
