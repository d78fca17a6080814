// libFuzzer target: arbitrary bytes as the snapshot block of the camera, as a restore
// would hand them to it, followed by the pads of the ticks after it.
#include "fuzz/game/FuzzGameStart.h"
#include "tests/game/world/CameraStateFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGameForFuzzing(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunCameraStateFuzzInput(pData, size);
    return 0;
}
