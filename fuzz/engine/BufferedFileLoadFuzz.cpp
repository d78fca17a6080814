// libFuzzer target: arbitrary bytes as an object file read from the file storage, buffered and not.
#include "tests/fuzz/BufferedFileLoadFuzzInput.h"
#include "tests/fuzz/ObjectLoadFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartObjectFuzzEngine() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunBufferedFileLoadFuzzInput(pData, size);
    return 0;
}
