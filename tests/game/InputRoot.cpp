/*
 * Passes an input call unchanged to each direct child in sibling order, reading the next sibling
 * only after the child's handler returns.
 */
#include "tests/game/InputRoot.h"

QIM_DEFINE_GUID(CLSID_InputRoot, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x51, 0xF0);

QIM_BEGIN_INTERFACE_MAP(InputRoot)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(InputRoot, BaseEntity, &CLSID_InputRoot)

void InputRoot::HandleInput(uint32_t time, uint32_t flags, uint32_t extra)
{
    for (TaskObject* c = GetFirstChild(); c; c = c->GetNextSibling()) c->HandleInput(time, flags, extra);
}
