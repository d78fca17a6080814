/*
 * Connects the landscape classes to the object system, with one function that queues their class
 * objects for registration and another that registers the unit record.
 */
#include "game/world/landscape/LandscapeModule.h"

#include "game/world/landscape/XBitmapLandscape.h"
#include "src/core/object/XUnitContext.h"

namespace {
constinit XUnitContext s_landscapeContext;
}  // namespace

// Constant initialisation makes the record ready before any dynamic initialiser runs.
constinit XUnitInfo g_XLandscapeUnit = {"XLandscape", nullptr, nullptr, &GUID_XLandscape, 0, &s_landscapeContext, 0, 1};

void QueueLandscapeModuleClasses()
{
    QimClass* const classes[] = {
        XBitmapLandscape::GetClassObject(),      XPSPBitmapLandscape::GetClassObject(),
        XPCBitmapLandscape::GetClassObject(),    XPSPMultimapLandscape::GetClassObject(),
        XPSPBitmapImage::GetClassObject(),       XXenonBitmapLandscape::GetClassObject(),
    };
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
}

void RegisterLandscapeUnit() { RegisterUnit(&g_XLandscapeUnit); }
