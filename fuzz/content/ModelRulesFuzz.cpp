// libFuzzer target: arbitrary bytes as the model rules of the bundle compiler.
#include "tests/tools/bundle/ModelRulesFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunModelRulesFuzzInput(pData, size);
    return 0;
}
