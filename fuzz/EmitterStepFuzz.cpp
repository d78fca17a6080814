// libFuzzer target: arbitrary bytes as a binary object file whose emitter description is
// started and stepped.
#include "EmitterStepFuzzInput.h"
#include "QimCoreModule.h"
#include "QimEngine.h"
#include "SceneModule.h"
#include "XCtrModule.h"
#include "XMathModule.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueMathModuleClasses();
    RegisterMathUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunEmitterStepFuzzInput(pData, size);
    return 0;
}
