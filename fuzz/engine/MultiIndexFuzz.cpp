// libFuzzer target: arbitrary bytes as a binary object file whose graph the multi-index and
// optimise-attributes actions rewrite.
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimClass.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"
#include "tests/scene/actions/MultiIndexFuzzInput.h"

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
