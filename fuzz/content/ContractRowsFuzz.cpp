// libFuzzer target: arbitrary bytes as a file of the content gate's contract rows, and as a
// WAVE file whose frames the logic-content hash counts.
#include "tests/content/ContractRowsFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunContractRowsFuzzInput(pData, size);
    return 0;
}
