// libFuzzer target: arbitrary bytes as the received turn record of an asynchronous match, read
// and replayed.
#include "tests/net/async/AsyncRecordFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunAsyncRecordFuzzInput(pData, size);
    return 0;
}
