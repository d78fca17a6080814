/*
 * Moves a flame between parked, at rest and out, and awake, moving and in play, with bit 0 of its
 * flags as the in-play mark.
 */
#include "game/actors/weapon/Flame.h"

#include "game/actors/weapon/Round.h"

QIM_DEFINE_GUID(CLSID_Flame, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x04);

QIM_BEGIN_INTERFACE_MAP(Flame)
QIM_CHAIN_ENTRY(CollidableEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(Flame, CollidableEntity, &CLSID_Flame)

void Flame::Init()
{
    CollidableEntity::Init();
    m_eFlameState = eFlameOut;
    m_uLitTime = m_uFlameFlags = 0;
    m_bFrozen = m_bPaused = 0;
    SetPositionXY(true, Round::kParkedAt, Round::kParkedAt);
    SetResting(true);
}

void Flame::Ignite(uint32_t time, FlameState state)
{
    Wake();
    m_eFlameState = state;
    m_uLitTime = time;
    m_uFlameFlags |= 1;
    SetResting(false);
}

void Flame::Extinguish()
{
    // The lit time, pause and freeze marks stay as they were; Init clears them.
    m_eFlameState = eFlameOut;
    m_uFlameFlags &= ~1u;
    SetPositionXY(true, Round::kParkedAt, Round::kParkedAt);
    SetResting(true);
}
