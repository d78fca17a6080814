/*
 * Registers the manager base under its own class id, chaining interface lookups to TaskObject.
 */
#include "game/framework/BaseManager.h"

QIM_DEFINE_GUID(CLSID_BaseManager, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x01, 0x04);

QIM_BEGIN_INTERFACE_MAP(BaseManager)
QIM_CHAIN_ENTRY(TaskObject)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BaseManager, TaskObject, &CLSID_BaseManager)
