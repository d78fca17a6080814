// libFuzzer target: arbitrary bytes as a binary object file of the game's data classes (match
// set-ups, profiles, schemes).
#include "GameDataClasses.h"
#include "ObjectLoadFuzzInput.h"
#include "QimDebug.h"
#include "QimCoreModule.h"
#include "QimEngine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused references log a line each; the fuzzer's own report is what matters here.
    SetDebugOutputHook({[](const char*, void*) {}, nullptr});
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    for (QimClass* const* c = GetGameDataClasses(); *c; ++c) QimClass::QueueRegistration(*c);
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunObjectLoadFuzzInput(pData, size, GetGameDataClasses());
    return 0;
}
