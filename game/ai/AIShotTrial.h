// The computer player's record of one trial shot: what to fly (set before the first step), the
// weapon manager's progress while it steps the trial round, and what the flight did, which the
// simulated rounds write in place of their effects; then the knock-back that may follow it.
#pragma once
#include <cstdint>

#include "src/core/math/XMathVectors.h"

class CollidableEntity;
class Pellum;

struct AIShotTrial {
    static constexpr uint32_t kHitSlots = 5;

    // An entity the trial round reached; a slot without an entity is empty.
    struct Hit {
        CollidableEntity* pEntity;
        XMath::XVector3f vPush;
        float fDamage;  // summed over the blasts that reached it
    };

    // An entity reached by a blast: one that holds a slot already gets the push replaced and
    // the damage added, a new one takes the first empty slot. False, nothing kept, when all
    // five slots hold other entities, or for no entity.
    bool AddBlastHit(CollidableEntity* pEntity, const XMath::XVector3f& push, float damage);
    // The first empty slot takes the entity, whether or not another slot holds it. False,
    // nothing kept, when all five are taken, or for no entity.
    bool TakeEmptySlot(CollidableEntity* pEntity, const XMath::XVector3f& push, float damage);

    // The shot.
    XMath::XVector3f m_vOrigin = {};  // the firing point (z 0)
    XMath::XVector3f m_vTarget = {};  // the target point of targeted weapons (z 0)
    int32_t m_nKind = 0;
    float m_fAngle = 0;    // degrees, positive upwards, mirrored when facing left
    float m_fPower = 0;    // fraction 0-1 of the weapon's power range
    int32_t m_nFacing = 0;  // 1 right
    int32_t m_nFuse = 0;    // seconds
    // Knock the first creature hit back once the flight is over.
    uint8_t m_bFollowUp = 0;
    int32_t m_nSeed = 0;  // the round's random seed

    // The weapon manager's steps.
    int32_t m_nRoundsDone = 0;  // rounds of the shot flown; a strike's bomb index
    int32_t m_nElapsed = 0;     // ms of the current round from 0; at the end, the detonation time

    // The flight.
    XMath::XVector3f m_vEnd = {};  // where the round left play
    Hit m_aHits[kHitSlots] = {};
    int32_t m_nBounces = 0;          // the bounces counted
    float m_fDistance = 0;           // the sum of |dx| + |dy| per tick
    float m_fDistanceSinceBounce = 0;  // the same since the last counted bounce

    // The knock-back: 0 while the round flies, 1 while the creature it hit first is thrown;
    // that creature and where it came to rest.
    int32_t m_nFollowUpState = 0;
    Pellum* m_pKnockedBack = nullptr;
    XMath::XVector3f m_vKnockedBackEnd = {};
};
