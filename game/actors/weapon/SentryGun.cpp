/*
 * Switches a pooled gun between parked and in play: Init and Retire park it at rest, Deploy wakes
 * and places it, and one flag bit records which holds.
 */
#include "game/actors/weapon/SentryGun.h"

#include "game/actors/weapon/Round.h"

QIM_DEFINE_GUID(CLSID_SentryGun, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x03);

QIM_BEGIN_INTERFACE_MAP(SentryGun)
QIM_CHAIN_ENTRY(CollidableEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(SentryGun, CollidableEntity, &CLSID_SentryGun)

void SentryGun::Init()
{
    CollidableEntity::Init();
    m_uDeployTime = m_uSentryFlags = 0;
    m_bFrozen = 0;
    SetPositionXY(true, Round::kParkedAt, Round::kParkedAt);
    SetResting(true);
}

void SentryGun::Deploy(uint32_t time, const float* pPosition, bool)
{
    Wake();
    m_uDeployTime = time;
    m_uSentryFlags |= SG_DEPLOYED;
    SetPosition(pPosition, true);
    SetResting(false);
}

void SentryGun::Retire()
{
    // The deploy time is left standing, so it means something only while this bit is set.
    m_uSentryFlags &= ~SG_DEPLOYED;
    SetPositionXY(true, Round::kParkedAt, Round::kParkedAt);
    SetResting(true);
}
