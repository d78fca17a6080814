// The shotgun's invisible round: one shot per launch, the cone hit, a ray shortened sideways
// to the first obstacle with a small explosion there, the muzzle flash, and a second later the
// end of the round, with the reload sound when the turn has a shot left and is not spoiled.
#pragma once
#include <cstdint>

#include "game/actors/weapon/direct/DirectFireRound.h"

QIM_DECLARE_GUID(CLSID_ShotgunRound);

class ShotgunRound : public DirectFireRound {
    QIM_DECLARE_CLASS(ShotgunRound)
public:
    static constexpr uint32_t kShotTime = 1000;
    // The ray of the shot reaches this share of the range sideways.
    static constexpr float kRayShortening = 0.85f;

    // The snapshot block, the members in this order, raw; the pad bytes are zero.
    struct State {
        uint8_t m_bFired;
        uint8_t m_bFiredThisTick;  // the held weapon shows its recoil
        uint8_t aPad[2];
        uint32_t m_uEndTime;  // game ms
    };
    static_assert(sizeof(State) == 8);

    ~ShotgunRound();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    void Shutdown() override { DirectFireRound::Shutdown(); }
    uint32_t SaveState(uint8_t* pBuffer) override { return SaveWith(pBuffer, m_Shot); }
    uint32_t LoadState(const uint8_t* pBuffer) override { return LoadWith(pBuffer, m_Shot); }
    bool CheckState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return sizeof(State) + DirectFireRound::GetStateSize(); }
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;

    const State& GetShot() const { return m_Shot; }
    bool HasFiredThisTick() const { return m_Shot.m_bFiredThisTick != 0; }
    BaseParticleEffect* GetHitEffect() const { return m_pHitEffect.get(); }
    BaseParticleEffect* GetShootEffect() const { return m_pShootEffect.get(); }
    BaseSound* GetReloadSound() const { return m_pReloadSound.get(); }

private:
    void Fire(uint32_t now);
    void End();

    State m_Shot = {};
    QimPtr<BaseParticleEffect> m_pHitEffect, m_pShootEffect;
    QimPtr<BaseSound> m_pReloadSound;
};
