// The bomb of both bunker busters: dropped onto the target, it falls nose first and on touching
// the landscape drills straight on through it at a fixed speed for a fixed number of ticks,
// cutting a tunnel; breaking out into a cave it falls again and drills on. When its drilling
// is used up, when it meets an object, or 16 seconds after its launch it goes off: the plain
// bomb explodes once, the super bomb stops and fires a row of blasts spreading left and right
// from where it stopped, by its record's subround block.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/weapon/rounds/ProjectileRound.h"

QIM_DECLARE_GUID(CLSID_BunkerBusterRound);

class BunkerBusterRound : public ProjectileRound {
    QIM_DECLARE_CLASS(BunkerBusterRound)
public:
    enum : int32_t { eBusterIdle = 0, eBusterFalling = 1, eBusterDrilling = 2, eBusterBlasting = 3 };

    // The snapshot block, the members in this order, raw; the pad bytes are zero.
    struct State {
        int32_t m_eBusterState;
        int32_t m_nDrillTicksLeft;
        uint32_t m_uGiveUpTime;  // game ms
        float m_vNose[3];        // the way the nose points
        float m_vAnchor[3];      // where the super bomb stopped
        uint8_t m_bSuper;
        uint8_t uPad[3];
        int32_t m_nBlastStep;  // ticks of the super sequence
    };
    static_assert(sizeof(State) == 44 && offsetof(State, m_vAnchor) == 24 && offsetof(State, m_bSuper) == 36);

    static constexpr uint32_t kGiveUpTime = 16000;
    static constexpr float kDrillCut = 4.0f, kNoseLead = 6.0f, kBreakHalfHeight = 2.5f, kFriction = 1000.0f;
    // The super sequence: a blast each 16 ticks, 17 units further out each time, done at 65.
    static constexpr int32_t kBlastPeriod = 16, kLastBlastStep = 65;
    static constexpr float kBlastSpacing = 17.0f;
    static constexpr int32_t kSideEffects = 10;

    ~BunkerBusterRound();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + ProjectileRound::GetStateSize(); }
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    void Detonate() override;
    virtual void Finish();

    // The super form takes the record of the super bunker buster; the held weapon and the
    // computer player's trials choose before every launch.
    void SetSuper(bool super);

    const State& GetBusterState() const { return m_Buster; }

private:
    void Drill();
    void SteerByMagnets(float speed);
    void CheckBreakthrough();
    void SuperStep();
    void StartSideEffect(const float* pPoint);
    void PlaceAt(const float* pPoint);

    State m_Buster{};
    int32_t m_nSideEffect = 0;
    QimPtr<BaseParticleEffect> m_pNoseEffect;
    QimPtr<BaseSound> m_pFallSound, m_pDrillSound;
    QimPtr<BaseParticleEffect> m_apSideEffects[kSideEffects];
};
