#include "src/app/input/InputMapper.h"

#include "src/app/input/InputService.h"

QIM_DEFINE_GUID(CLSID_InputMapper, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x11, 0x09);

QIM_BEGIN_INTERFACE_MAP(InputMapper)
QIM_CHAIN_ENTRY(Entity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ENTITY_CLASS(InputMapper, Entity, &CLSID_InputMapper, nullptr)

InputMapper::~InputMapper() { UnsubscribeCallback(&m_node); }

HRESULT InputMapper::HandleMessage(Message* pMessage)
{
    if (pMessage->m_uId == kMsgJoystickButton) return S_OK;
    // The birth also goes to the base handler, which records the task's handle: without it
    // the task manager could not tell that the mapper is already one of its tasks.
    if (pMessage->m_uId == kMsgTaskBirth && g_pInputService) SubscribeCallback(g_pInputService, this, &m_node, 0);
    return Entity::HandleMessage(pMessage);
}
