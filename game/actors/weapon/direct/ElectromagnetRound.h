// The electromagnet: placed by a creature or laid at the match start, it pulls (red, attract)
// or pushes (blue, repel) every body with a magnet factor for five turns, then runs down until
// a lightning bolt recharges it. It has health: below 26 it shows its damaged model and at 0 it
// explodes and leaves play. A placed magnet does not hold the turn; one that moves does, and
// wakes the mines around it. The weapon manager keeps twelve and reuses the oldest.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/weapon/Round.h"

QIM_DECLARE_GUID(CLSID_ElectromagnetRound);

class ElectromagnetRound : public Round {
    QIM_DECLARE_CLASS(ElectromagnetRound)
public:
    enum : int32_t { eAttract = 0, eRepel = 1 };

    // The snapshot block, the members in this order, raw.
    struct State {
        uint32_t m_uLaunchTime;  // game ms of the last launch
        uint32_t m_uLaunchTurn;  // the turn counter at the last launch or recharge
        int32_t m_nMode;
        float m_fStrength;  // 1 while it works, 0 once run down
    };
    static_assert(sizeof(State) == 16 && offsetof(State, m_fStrength) == 12);

    // A magnet works for this many turns from its launch or recharge.
    static constexpr uint32_t kWorkingTurns = 5;
    // At this health and below the model shows the damage.
    static constexpr int32_t kDamagedHealth = 25;
    static constexpr float kWorking = 0.00001f;

    ~ElectromagnetRound();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + Round::GetStateSize(); }
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;
    void ApplyPendingDamage() override;
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    void OnEnterWater() override;

    // Out of play for a newer magnet, its effects stopped.
    virtual void Retire();
    // Another five turns, from a lightning bolt.
    void Recharge();

    // Whether it pulls or pushes now: in play and not run down.
    bool IsWorking() const { return IsInPlay() && m_Magnet.m_fStrength > kWorking; }
    const State& GetMagnetState() const { return m_Magnet; }
    State& GetMagnetState() { return m_Magnet; }
    BaseParticleEffect* GetModeEffect(int32_t mode) const { return (mode == eRepel ? m_pRepelEffect : m_pAttractEffect).get(); }
    BaseSound* GetClankSound() const { return m_pClankSound.get(); }

private:
    // The model of the mode, damaged or whole, loaded when asked.
    void ShowModel(bool damaged, bool load);
    // The effect of the mode placed at the magnet and started, its emitters timed from the time.
    void StartModeEffect(uint32_t time);
    void StopEffects();
    void MakeModeEffects();
    // Run down once five turns have passed since the launch or recharge.
    void CheckRunDown();

    State m_Magnet{};
    // Declared so that the clank sound goes first, then the repel and the attract effect.
    QimPtr<BaseParticleEffect> m_pAttractEffect, m_pRepelEffect;
    QimPtr<BaseSound> m_pClankSound;
};
