/*
 * Defines the class ids and the unit record of the application classes and passes them on to the
 * class and unit registries; queueing the classes and registering the unit are separate calls, and
 * neither makes the other.
 */
#include "src/qimhelp/QimHelpModule.h"

#include "src/qimhelp/QimTaskAppBase.h"

QIM_DEFINE_GUID(CLSID_QimAppBase, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x08, 0x02);
QIM_DEFINE_GUID(CLSID_Qim3dAppBase, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x08, 0x03);
QIM_DEFINE_GUID(CLSID_QimTaskAppBase, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x08, 0x04);

constinit XUnitInfo g_QimHelpUnit = {"QimHelp", nullptr, nullptr, &GUID_QimHelp, 0, nullptr, 0, 1};

void QueueQimHelpModuleClasses()
{
    QimClass::QueueRegistration(QimHelp::QimTaskAppBase::GetClassObject());
    QimClass::QueueRegistration(QimHelp::QimAppBase::GetClassObject());
    QimClass::QueueRegistration(QimHelp::Qim3dAppBase::GetClassObject());
}

void RegisterQimHelpUnit() { RegisterUnit(&g_QimHelpUnit); }
