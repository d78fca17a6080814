// libFuzzer target: arbitrary bytes as a landscape shape file (".Lup").
#include "tests/game/data/shapes/ShapeSetFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunShapeSetFuzzInput(pData, size);
    return 0;
}
