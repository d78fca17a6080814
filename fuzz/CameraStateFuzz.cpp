// libFuzzer target: arbitrary bytes as the snapshot block of the camera, as a restore
// would hand them to it, followed by the pads of the ticks after it.
#include "AppModule.h"
#include "GameModule.h"
#include "CameraStateFuzzInput.h"
#include "QimCoreModule.h"
#include "QimEngine.h"
#include "XCtrModule.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueAppModuleClasses();
    RegisterAppUnit();
    QueueGameModuleClasses();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunCameraStateFuzzInput(pData, size);
    return 0;
}
