/*
 * Registers the entity base under its class id, with interface lookups chained to TaskObject.
 */
#include "game/framework/BaseEntity.h"

QIM_DEFINE_GUID(CLSID_BaseEntity, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x01, 0x03);

QIM_BEGIN_INTERFACE_MAP(BaseEntity)
QIM_CHAIN_ENTRY(TaskObject)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BaseEntity, TaskObject, &CLSID_BaseEntity)
