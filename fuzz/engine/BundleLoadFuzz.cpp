// libFuzzer target: arbitrary bytes as bundle string tables and as a named bundle.
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"
#include "tests/app/resources/BundleLoadFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueMathModuleClasses();
    RegisterMathUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueBundleLoadFuzzClasses();
    if (QimInitialise(0) != S_OK) return 1;
    // Kept for the run, with small pools so that pools run dry too.
    auto* grm = static_cast<XGraphicalResourceManager*>(
        static_cast<IXGraphicalResourceManager*>(QimCreateInstance(CLSID_XGraphicalResourceManager)));
    if (!grm) return 1;
    grm->AddRef();
    for (uint32_t kind : {kResourceBitmap, kResourceCustom, kResourceSpriteSet, kResourceMesh, kResourceNull})
        if (grm->SetPoolSize(kind, 4) != S_OK) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunBundleLoadFuzzInput(pData, size);
    return 0;
}
