#include "XSOglModule.h"

#include "ComponentRegistry.h"
#include "XOglApiResourceManager.h"
#include "XOglCompileAction.h"
#include "XOglContext.h"
#include "XOglDrawAction.h"
#include "XOglRenderSurface.h"
#include "XOglScreen.h"
#include "XOglWindow.h"

constinit XUnitInfo g_XSOglUnit = {"XSOgl", nullptr, nullptr, &GUID_XSOgl, 0, nullptr, 0, 1};

void QueueOglModuleClasses()
{
    QimClass* const classes[] = {
        XOglWindow::GetClassObject(),
        XOglScreen::GetClassObject(),
        XOglRenderSurface::GetClassObject(),
        XOglContext::GetClassObject(),
        XOglApiResourceManager::GetClassObject(),
        XOglDrawAction::GetClassObject(),
        XOglCompileAction::GetClassObject(),
    };
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
}

void RegisterOglUnit()
{
    RegisterUnit(&g_XSOglUnit);
    ComponentRegistry::Register(XOglDrawAction::GetMethodsRegistration());
    ComponentRegistry::Register(XOglDrawAction::GetBindingsRegistration());
    ComponentRegistry::Register(XOglCompileAction::GetMethodsRegistration());
}
