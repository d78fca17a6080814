/*
 * Ties the class to its id, passes interface queries on to Service and registers it.
 */
#include "net/NetworkService.h"

QIM_DEFINE_GUID(CLSID_NetworkService, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x0C, 0x02);

QIM_BEGIN_INTERFACE_MAP(NetworkService)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(NetworkService, Service, &CLSID_NetworkService, nullptr)
