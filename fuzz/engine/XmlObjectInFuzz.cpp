// libFuzzer target: arbitrary bytes as an XML object file.
#include "tests/fuzz/ObjectLoadFuzzInput.h"
#include "tests/fuzz/XmlLoadFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartObjectFuzzEngine() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunXmlLoadFuzzInput(pData, size);
    return 0;
}
