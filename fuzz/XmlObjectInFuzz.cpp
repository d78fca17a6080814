// libFuzzer target: arbitrary bytes as an XML object file.
#include "QimCoreModule.h"
#include "QimEngine.h"
#include "XmlLoadFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    QueueXmlLoadFuzzClasses();
    RegisterBaseUnit();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunXmlLoadFuzzInput(pData, size);
    return 0;
}
