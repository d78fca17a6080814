#include "XSOglModule.h"

#include "XOglApiResourceManager.h"
#include "XOglContext.h"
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
    };
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
}

void RegisterOglUnit() { RegisterUnit(&g_XSOglUnit); }
