/*
 * Hands the back end's classes and its unit record to the engine's registries. One function queues
 * the class objects; the other registers the unit and then the method and binding tables of the
 * draw and compile actions.
 */
#include "src/XSOGLES/XSOglModule.h"

#include "src/XSOGLES/XOglApiResourceManager.h"
#include "src/XSOGLES/XOglCompileAction.h"
#include "src/XSOGLES/XOglContext.h"
#include "src/XSOGLES/XOglDrawAction.h"
#include "src/XSOGLES/XOglRenderSurface.h"
#include "src/XSOGLES/XOglScreen.h"
#include "src/XSOGLES/XOglWindow.h"
#include "src/core/object/ComponentRegistry.h"

// Constant-initialised, so it is complete before dynamic initialisers run.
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
    // The array's order is the queueing order.
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
}

void RegisterOglUnit()
{
    RegisterUnit(&g_XSOglUnit);
    ComponentRegistry::Register(XOglDrawAction::GetMethodsRegistration());
    ComponentRegistry::Register(XOglDrawAction::GetBindingsRegistration());
    ComponentRegistry::Register(XOglCompileAction::GetMethodsRegistration());
}
