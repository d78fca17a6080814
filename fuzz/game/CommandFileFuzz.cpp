// libFuzzer target: arbitrary bytes as the application's start-up command file.
#include "tests/qimhelp/CommandFileFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunCommandFileFuzzInput(pData, size);
    return 0;
}
