// libFuzzer target: arbitrary bytes as the manifest of the particle packer.
#include "EffectManifestFuzzInput.h"
#include "EffectPacker.h"
#include "ObjectFileTool.h"
#include "QimEngine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueObjectFileToolModules();
    QueueEffectPackerClasses();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunEffectManifestFuzzInput(pData, size);
    return 0;
}
