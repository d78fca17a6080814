// libFuzzer target: arbitrary bytes as a fort recipe and the fort's shape file, made into the
// fort's picture.
#include "tests/tools/content/FortPictureFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunFortPictureFuzzInput(pData, size);
    return 0;
}
