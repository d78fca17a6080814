// libFuzzer target: arbitrary bytes as a ".laf" playback file.
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "tests/fuzz/PlaybackRecordsFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunPlaybackRecordsFuzzInput(pData, size);
    return 0;
}
