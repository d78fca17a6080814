// libFuzzer target: arbitrary bytes as a picture source of the picture tool.
#include "tests/tools/picture/PictureSourceFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunPictureSourceFuzzInput(pData, size);
    return 0;
}
