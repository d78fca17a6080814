// The walking sheep, and the super sheep that takes off on the second press, flies under the
// player's steering (or the computer's), drops on the third and explodes on the fourth or on
// any contact. The sheep places itself on the ground a step at a time with gravity off; only
// hops, falls and flight use the physics. Its random choices come from a generator of its own,
// which travels in the snapshot as a shadow that always equals it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/weapon/animals/AnimalRound.h"
#include "game/framework/input/PadState.h"
#include "src/app/AppRandom.h"
#include "src/core/math/XRandom.h"

QIM_DECLARE_GUID(CLSID_SheepRound);

enum SheepState : int32_t {
    eSheepIdle = 0,
    eSheepWalking = 1,
    eSheepHopping = 2,
    eSheepSinking = 3,
    eSheepFlying = 4,
    eSheepFalling = 5,
};

// Bits of the sheep flags.
constexpr uint32_t SF_ON_GROUND = 0x01;    // the last settle found ground
constexpr uint32_t SF_HOP_REQUEST = 0x02;  // hop at the next update
constexpr uint32_t SF_NEAR_LAUNCH = 0x04;  // still near the launch point: creatures are not ground
constexpr uint32_t SF_SUPER = 0x08;        // this launch is a super sheep
constexpr uint32_t SF_CAPE_SWING = 0x20;   // the cape swings up
constexpr uint32_t SF_KNOWN_FLAGS = 0x2F;

class SheepRound : public AnimalRound {
    QIM_DECLARE_CLASS(SheepRound)
public:
    // The snapshot block: the raw run of the sheep's fields, the reserved words holding the
    // guard word; the last one carries the computer's smoothed turn step.
    struct Block {
        uint32_t uReserved0;
        int32_t m_eSheepState;
        uint32_t uReserved1[2];
        int32_t m_nDirection;  // 0 left, 1 right
        uint32_t uReserved2[2];
        float m_vLaunchPos[3];
        uint32_t uReserved3[2];
        float m_fHeading;  // radians in [-pi, pi]; the flight goes -100 (cos, sin)
        uint32_t uReserved4[2];
        int32_t m_nCapeNode;  // -1 none
        uint32_t uReserved5[2];
        int32_t m_nCapeFrame;  // 0..2
        uint32_t uReserved6[2];
        LogicRandomState m_RandomShadow;
        uint32_t uReserved7[2];
        PadState m_Pad;
        uint32_t uReserved8[2];
        uint32_t m_uSheepFlags;
        float m_fSheepAITurn;
    };
    static_assert(sizeof(Block) == 172);
    static_assert(offsetof(Block, m_eSheepState) == 4 && offsetof(Block, m_nDirection) == 16 &&
                  offsetof(Block, m_vLaunchPos) == 28 && offsetof(Block, m_fHeading) == 48 &&
                  offsetof(Block, m_nCapeNode) == 60 && offsetof(Block, m_nCapeFrame) == 72 &&
                  offsetof(Block, m_RandomShadow) == 84 && offsetof(Block, m_Pad) == 116 &&
                  offsetof(Block, m_uSheepFlags) == 164 && offsetof(Block, m_fSheepAITurn) == 168);

    static constexpr float kHopImpulse[3] = {30.0f, 80.0f, 0.0f};
    static constexpr float kWalkStep = 0.4f;
    static constexpr float kTurnStep = 0.09424778f;
    static constexpr float kFlightSpeed = 100.0f;
    static constexpr uint32_t kTrialGiveUp = 5001;

    SheepRound();
    ~SheepRound();

    uint32_t Update(uint32_t now) override;
    uint32_t FrameUpdate(uint32_t frameTime) override;
    void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(Block) + Round::GetStateSize(); }
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;
    void OnFellOut() override {}

    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    bool SimulateStep(uint32_t time) override;
    void SeedRandom(uint32_t seed) override;
    void OnFuseExpired(uint32_t time) override;
    virtual void Finish();

    // The player's next press: explode, or for the super sheep take off, drop, explode.
    void Trigger(bool pressed);
    // Set by the launcher before the launch.
    void SetSuper(bool super);
    void TakeOff();
    void Drop();

    const Block& GetBlock() const { return m_Sheep; }
    Block& EditBlock() { return m_Sheep; }
    XRandom& GetRandom() { return m_Random; }

private:
    void SteerByAI();
    void UpdateState(uint32_t time);
    void WalkStep();
    void UpdateHop();
    void UpdateFlight();
    bool IsStepAhead();
    void Hop();
    // The next value of the own generator, the shadow following it.
    float DrawRandom();
    void RefreshShadow();
    void StopTrail();
    // Unless sinking, the explosion; then out of play.
    void Detonation();
    uint32_t Ignore() const { return (m_Sheep.m_uSheepFlags & SF_NEAR_LAUNCH) ? kNearLaunchIgnore : kAwayIgnore; }
    bool IsAirborne() const;

    Block m_Sheep;
    XRandom m_Random;
    QimPtr<BaseSound> m_pBaaSound, m_pFanfareSound, m_pFlapSound;
    int32_t m_nRunAnim = -1, m_nSinkAnim = -1, m_nSinkEndAnim = -1, m_nFlyAnim = -1;
};
