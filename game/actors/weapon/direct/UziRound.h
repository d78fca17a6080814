// The uzi's invisible round: a burst of 25 bullets, one every fourth update, each with a random
// spread, a cone hit, a ray to the first obstacle with a small hole there, and a check whether
// the bullet struck right beside the shooter, which blasts and hurts the shooter and ends the
// burst. The tick count runs on from burst to burst, so the first burst after Init fires on
// its fifth update and every later one on its fourth; a trial burst gives the count back.
#pragma once
#include <cstdint>

#include "game/actors/weapon/direct/DirectFireRound.h"

QIM_DECLARE_GUID(CLSID_UziRound);

class UziRound : public DirectFireRound {
    QIM_DECLARE_CLASS(UziRound)
public:
    static constexpr int32_t kBullets = 25;
    static constexpr uint8_t kTicksPerBullet = 4;
    // A bullet that strikes this close to the shooter hits the shooter, for this damage.
    static constexpr float kSelfHitDistance2 = 16.0f;
    static constexpr int32_t kSelfHitDamage = 5;

    // The snapshot block, the members in this order, raw; the pad bytes are zero.
    struct State {
        int32_t m_nBulletsLeft;  // -1 once the burst has ended
        uint8_t m_nTickCount;    // a bullet is due at 4
        uint8_t aPad[3];
    };
    static_assert(sizeof(State) == 8);

    ~UziRound();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    void Shutdown() override { DirectFireRound::Shutdown(); }
    uint32_t SaveState(uint8_t* pBuffer) override { return SaveWith(pBuffer, m_Burst); }
    uint32_t LoadState(const uint8_t* pBuffer) override { return LoadWith(pBuffer, m_Burst); }
    bool CheckState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return sizeof(State) + DirectFireRound::GetStateSize(); }
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;

    // The next due bullet ends the burst instead.
    void StopBurst() { m_Burst.m_nBulletsLeft = 0; }
    const State& GetBurst() const { return m_Burst; }
    BaseParticleEffect* GetHitEffect() const { return m_pHitEffect.get(); }
    BaseParticleEffect* GetMuzzleEffect() const { return m_pMuzzleEffect.get(); }

private:
    void FireBullet();
    // A trial leaves the tick count as the real bursts left it.
    void LeavePlay();

    State m_Burst = {};
    QimPtr<BaseParticleEffect> m_pHitEffect, m_pMuzzleEffect;
    // The real bursts' tick count while a trial burst runs.
    uint8_t m_nRealTickCount = 0;
    bool m_bTrialCountHeld = false;
};
