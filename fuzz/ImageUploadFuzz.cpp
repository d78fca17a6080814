// libFuzzer target: image fields that may disagree with the image's data, uploaded to GL.
#include "ImageUploadFuzzInput.h"
#include "QimCoreModule.h"
#include "QimEngine.h"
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
    QueueImageUploadFuzzClasses();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunImageUploadFuzzInput(pData, size);
    return 0;
}
