// libFuzzer target: arbitrary bytes as a mesh source of the bundle compiler.
#include "src/core/object/QimEngine.h"
#include "tests/tools/bundle/MeshSourceFuzzInput.h"
#include "tools/ObjectFileTool.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueObjectFileToolModules();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunMeshSourceFuzzInput(pData, size);
    return 0;
}
