#include "game/actors/pellum/NinjaRope.h"

QIM_DEFINE_GUID(CLSID_NinjaRope, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x47, 0x60);

QIM_BEGIN_INTERFACE_MAP(NinjaRope)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(NinjaRope, BaseEntity, &CLSID_NinjaRope)

void NinjaRope::Init()
{
    BaseEntity::Init();
    m_nState = NINJAROPE_IDLE;
    m_fAngle = -1.5707964f;
}
