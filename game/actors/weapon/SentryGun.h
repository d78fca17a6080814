// The sentry gun of the weapon manager's pool, until its aiming and firing are built: a body
// that is parked until deployed, remembers when it was deployed (a full pool gives up the one
// deployed earliest) and falls under the world freeze.
#pragma once
#include "game/actors/Freezable.h"
#include "game/match/physics/CollidableEntity.h"

QIM_DECLARE_GUID(CLSID_SentryGun);

// Bits of the gun's flags.
constexpr uint32_t SG_DEPLOYED = 0x1;  // in play

class SentryGun : public CollidableEntity, public Freezable<SentryGun> {
    QIM_DECLARE_CLASS(SentryGun)
public:
    void Init() override;
    // In play at the point, awake.
    void Deploy(uint32_t time, const float* pPosition, bool facingRight);
    // Out of play, parked.
    void Retire();
    bool IsInPlay() const { return (m_uSentryFlags & SG_DEPLOYED) != 0; }
    uint32_t GetDeployTime() const { return m_uDeployTime; }
    uint8_t& FreezeMark() { return m_bFrozen; }

private:
    uint32_t m_uDeployTime = 0;
    uint32_t m_uSentryFlags = 0;
    uint8_t m_bFrozen = 0;
};
