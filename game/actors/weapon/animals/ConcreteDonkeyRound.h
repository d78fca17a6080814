// The concrete donkey: a heavy statue dropped from the sky that smashes straight down through
// the landscape. Each landscape impact carves a round hole, crushes and hurls what stands near
// and bounces it straight up again; the 26th makes it explode. The golden form is larger and
// bouncier, cuts holes of 50 instead of 22, is followed by the camera and can be nudged
// sideways with the stick.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/weapon/Round.h"
#include "game/framework/input/PadState.h"

QIM_DECLARE_GUID(CLSID_ConcreteDonkeyRound);

class ConcreteDonkeyRound : public Round {
    QIM_DECLARE_CLASS(ConcreteDonkeyRound)
public:
    // The snapshot block: the raw run of the donkey's fields, the reserved words holding the
    // guard word.
    struct Block {
        uint32_t uReserved0;
        int32_t m_nImpactCount;
        uint32_t uReserved1[2];
        int32_t m_nRestTicks;
        uint32_t uReserved2[2];
        uint32_t m_uBrayTime;  // game ms; 0 none
        uint32_t uReserved3[2];
        PadState m_Pad;
        uint32_t uReserved4[2];
        uint8_t m_bGolden;
        uint8_t aPadding[3];
        uint32_t uReserved5[2];
        float m_fDrift;  // units per second per tick, -2 to 2
        uint32_t uReserved6;
    };
    static_assert(sizeof(Block) == 108);
    static_assert(offsetof(Block, m_nImpactCount) == 4 && offsetof(Block, m_nRestTicks) == 16 &&
                  offsetof(Block, m_uBrayTime) == 28 && offsetof(Block, m_Pad) == 40 &&
                  offsetof(Block, m_bGolden) == 88 && offsetof(Block, m_fDrift) == 100);

    static constexpr int32_t kLastImpact = 26;
    static constexpr int32_t kRestTicksToExplode = 50;
    static constexpr float kHoleRadius = 22.0f, kGoldenHoleRadius = 50.0f;
    static constexpr float kDriftStep = 0.2f, kMaxDrift = 2.0f, kDriftSpeedLimit = 90.0f;
    static constexpr int32_t kStickDeadZone = 33;
    static constexpr uint32_t kBrayDelay = 500;

    ConcreteDonkeyRound();
    ~ConcreteDonkeyRound();

    uint32_t Update(uint32_t now) override;
    void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return sizeof(Block) + Round::GetStateSize(); }
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;
    // Explosions never push the donkey.
    void AddVelocity(const float*) override {}

    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    virtual void Finish();

    // Set by the held weapon right before the launch.
    void SetGolden(bool golden) { m_Donkey.m_bGolden = golden ? 1 : 0; }
    bool IsGolden() const { return m_Donkey.m_bGolden != 0; }
    // The ordinary donkey's hole, whatever the form: the computer's trial counts by it.
    static float GetImpactRadius() { return kHoleRadius; }
    int32_t GetImpactCount() const { return m_Donkey.m_nImpactCount; }

    const Block& GetBlock() const { return m_Donkey; }
    Block& EditBlock() { return m_Donkey; }

private:
    // Damages and wakes what lies within the hole's radius and hurls the creatures up.
    void Crush();
    float HoleRadius() const { return IsGolden() ? kGoldenHoleRadius : kHoleRadius; }
    bool IsSimulated() const { return (GetRoundFlags() & RF_SIMULATED) != 0; }
    void ShowImpactEffect();
    // The first of the two that is not playing.
    static BaseSound* FreeSound(BaseSound* pFirst, BaseSound* pSecond);

    Block m_Donkey;
    uint32_t m_uNow = 0;
    QimPtr<BaseParticleEffect> m_pImpactEffect1, m_pImpactEffect2;
    QimPtr<BaseSound> m_pBraySound, m_pImpactSound1, m_pImpactSound2, m_pGoldenSound1, m_pGoldenSound2;
};
