// libFuzzer target: arbitrary bytes as a binary object file whose graph the multi-index and
// optimise-attributes actions rewrite.
#include "MultiIndexFuzzInput.h"
#include "QimClass.h"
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
    return QimInitialise(0) == S_OK && QimClass::InitialiseAll() == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunMultiIndexFuzzInput(pData, size);
    return 0;
}
