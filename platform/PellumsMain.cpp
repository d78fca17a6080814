// The game's executable. It starts the engine as far as the engine is built, draws one frame
// off-screen, says what ran, and shuts the engine down again.
#include <cstdio>

#include "AppModule.h"
#include "HeadlessFrame.h"
#include "QimClass.h"
#include "QimCoreModule.h"
#include "QimEngine.h"
#include "SceneModule.h"
#include "XCtrModule.h"
#include "XEventLog.h"
#include "XInputModule.h"
#include "XAction.h"
#include "XMathModule.h"
#include "XSOglModule.h"
#include "XUnit.h"

int main()
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueAppModuleClasses();
    RegisterAppUnit();
    QueueInputModuleClasses();
    RegisterInputUnit();
    QueueMathModuleClasses();
    RegisterMathUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    QueueOglModuleClasses();
    RegisterOglUnit();
    XEventLog eventLog;  // lives around the engine's whole life
    HRESULT hr = QimInitialise(0);
    if (hr < 0) {
        std::printf("pellums: the engine did not start (0x%08x)\n", static_cast<unsigned>(hr));
        return 1;
    }
    // The action dispatch tables are built once, after every class has its index.
    XAction::SetDispatchRefreshEnabled(0);
    QimClass::InitialiseAll();
    XAction::SetDispatchRefreshEnabled(1);
    unsigned initialised = 0;
    for (QimClass* c = QimClass::GetFirstInitialised(); c; c = c->GetNextRegistered())
        if (c->IsInitialised()) ++initialised;
    unsigned started = 0;
    for (XUnitInfo* u = GetFirstUnit(); u; u = u->pNext) started += u->bStarted;
    bool drawn = DrawHeadlessFrame();
    QimShutdown();
    std::printf("pellums: engine started with %u unit(s) and %u class object(s) initialised, then shut down\n",
                started, initialised);
    return drawn ? 0 : 1;
}
