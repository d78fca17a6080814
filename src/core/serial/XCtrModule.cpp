#include "src/core/serial/XCtrModule.h"

#include "src/core/serial/XContainer.h"

namespace {

// name, start, shut-down, priority. The shared empty arrays of "MFImpl" are static and live
// as long as the program, so that no holder outlives them; the hook has nothing to do.
constinit XUnitHook s_ctrHooks[] = {
    {nullptr, "MFImpl", nullptr, nullptr, 90, &g_XCtrUnit},
    {nullptr, "XContainer", nullptr, &XContainerClass::ShutDown, 0, &g_XCtrUnit},
};

}  // namespace

void QueueCtrModuleClasses()
{
    QimClass* const classes[] = {
        XContainer::GetClassObject(),
        XContainerClass::GetMetaClass(),
    };
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
}

void RegisterCtrUnit()
{
    RegisterUnit(&g_XCtrUnit);
    for (XUnitHook& hook : s_ctrHooks) RegisterUnitHook(&hook);
}
