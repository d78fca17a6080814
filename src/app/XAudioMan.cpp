/*
 * Registers the silent audio manager as a plain class and lets start-up code queue its class
 * object for registration.
 */
#include "XAudioMan.h"

QIM_BEGIN_INTERFACE_MAP(XAudioMan)
QIM_INTERFACE_ENTRY(IID_IXAudioManager, IXAudioManager)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXTypedObject)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(XAudioMan, XAudioMan, &CLSID_XAudioMan, kClassKindPlain, nullptr)

void QueueAudioModuleClasses() { QimClass::QueueRegistration(XAudioMan::GetClassObject()); }
