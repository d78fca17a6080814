// The game's executable. It starts the engine as far as the engine is built, says what ran,
// and shuts the engine down again.
#include <cstdio>

#include "QimClass.h"
#include "QimCoreModule.h"
#include "Qimmo.h"

int main()
{
    QueueBaseModuleClasses();
    QimClass::RegisterQueued();
    QimClass::InitialiseAll();
    unsigned initialised = 0;
    for (QimClass* c = QimClass::GetFirstInitialised(); c; c = c->GetNextRegistered())
        if (c->IsInitialised()) ++initialised;
    QimClass::UnregisterAll();
    std::printf("pellums: engine object model started with %u class object(s) initialised, then shut down\n",
                initialised);
    return 0;
}
