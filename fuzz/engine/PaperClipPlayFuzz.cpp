// libFuzzer target: arbitrary bytes as a binary object file whose cut-out library is set up
// and played.
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimClass.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"
#include "tests/scene/animation/PaperClipPlayFuzzInput.h"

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
    // Every class initialised first: what initialisation makes then exists before the first
    // input and is not counted as left over by it.
    return QimInitialise(0) == S_OK && QimClass::InitialiseAll() == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunPaperClipPlayFuzzInput(pData, size);
    return 0;
}
