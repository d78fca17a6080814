/*
 * Records what a trial round hits in a fixed set of slots, which fill in order and are not freed
 * here.
 */
#include "game/ai/AIShotTrial.h"

bool AIShotTrial::AddBlastHit(CollidableEntity* pEntity, const XMath::XVector3f& push, float damage)
{
    // Without this test a null entity would match the first empty slot.
    if (!pEntity) return false;
    for (Hit& hit : m_aHits)
        if (hit.pEntity == pEntity) {
            hit.vPush = push;
            hit.fDamage += damage;
            return true;
        }
    return TakeEmptySlot(pEntity, push, damage);
}

bool AIShotTrial::TakeEmptySlot(CollidableEntity* pEntity, const XMath::XVector3f& push, float damage)
{
    if (!pEntity) return false;
    for (Hit& hit : m_aHits)
        if (!hit.pEntity) {
            hit = {pEntity, push, damage};
            return true;
        }
    return false;
}
