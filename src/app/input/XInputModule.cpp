/*
 * Hands the input classes and the unit record to the object system, once its two functions are
 * called.
 */
#include "src/app/input/XInputModule.h"

#include "src/app/input/XInputDeviceManagerIPhone.h"

// Initialised at compile time, so it is ready before any start-up constructor runs.
constinit XUnitInfo g_XInputUnit = {"XInput", nullptr, nullptr, &GUID_XInput, 0, nullptr, 0, 1};

void QueueInputModuleClasses()
{
    QimClass* const classes[] = {
        XInputDevice::GetClassObject(),
        XInputDeviceManager::GetClassObject(),
        XJoystickDeviceIPhone::GetClassObject(),
        XInputDeviceManagerIPhone::GetClassObject(),
    };
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
}

void RegisterInputUnit() { RegisterUnit(&g_XInputUnit); }
