// libFuzzer target: arbitrary bytes as a bundle of text descriptors, measured and laid out.
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/actions/XCullSortAction.h"
#include "tests/app/resources/text/TextBundleFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueMathModuleClasses();
    RegisterMathUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueTextBundleFuzzClasses();
    if (QimInitialise(0) != S_OK) return 1;
    // Manager and cull-and-sort action are kept for the run.
    auto* grm = static_cast<XGraphicalResourceManager*>(
        static_cast<IXGraphicalResourceManager*>(QimCreateInstance(CLSID_XGraphicalResourceManager)));
    // A failed creation of the manager is not tested yet: the casts above leave a null pointer
    // null, and one check below covers both objects.
    IUnknown* made = QimCreateInstance(CLSID_XCullSortAction);
    void* cull = nullptr;
    // The null test on the action comes before the call through it. The interface arrives as a
    // void pointer, so it may only be cast back to IXCullSortAction, as the last line does.
    if (!grm || !made || made->QueryInterface(IID_IXCullSortAction, &cull) < 0) return 1;
    // This reference is not released here, which keeps the manager alive after the local pointer
    // is gone.
    grm->AddRef();
    if (grm->SetPoolSize(kResourceText, kTextBundleFuzzPool) != S_OK) return 1;
    return grm->Initialise(static_cast<IXCullSortAction*>(cull)) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunTextBundleFuzzInput(pData, size);
    return 0;
}
