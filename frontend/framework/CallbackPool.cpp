#include "frontend/framework/CallbackPool.h"

QIM_DEFINE_GUID(CLSID_CallbackPool, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x01);

QIM_BEGIN_INTERFACE_MAP(CallbackPool)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(CallbackPool, Service, &CLSID_CallbackPool, nullptr)
