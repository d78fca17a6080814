// The charging buffalo: it drops to the ground and runs straight ahead with the sheep's step,
// settle and body tests. Whatever it runs into (a wall too steep to climb, an object, a
// creature once it has left its launcher) makes it explode where it is and recoil back and
// up; the sixth impact ends it with a last explosion. Once a second it draws from the logic
// generator for a snort.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/weapon/animals/AnimalRound.h"

QIM_DECLARE_GUID(CLSID_BuffaloRound);

enum BuffaloState : int32_t {
    eBuffaloIdle = 0,
    eBuffaloRunning = 1,
    eBuffaloAirborne = 2,
    eBuffaloSinking = 3,
};

// Bits of the buffalo flags.
constexpr uint32_t BF_ON_GROUND = 0x1;    // the last settle found ground
constexpr uint32_t BF_NEAR_LAUNCH = 0x4;  // still near the launch point: creatures are neither ground nor obstacles
constexpr uint32_t BF_KNOWN_FLAGS = 0x5;

class BuffaloRound : public AnimalRound {
    QIM_DECLARE_CLASS(BuffaloRound)
public:
    // The snapshot block: the raw run of the buffalo's fields, the reserved words holding the
    // guard word; the last one carries the time of the next snort draw.
    struct Block {
        uint32_t uReserved0;
        int32_t m_eBuffaloState;
        uint32_t uReserved1[2];
        int32_t m_nDirection;  // 0 left, 1 right
        uint32_t uReserved2[2];
        float m_vLaunchPos[3];
        uint32_t uReserved3[2];
        float m_vLastStep[3];  // the last accepted running step
        uint32_t uReserved4[2];
        int32_t m_nChargesLeft;
        uint32_t uReserved5[2];
        uint32_t m_uNextBumpTime;  // game ms: an impact before it is ignored
        uint32_t uReserved6[2];
        uint32_t m_uBuffaloFlags;
        uint32_t m_uNextSnortTime;  // game ms
    };
    static_assert(sizeof(Block) == 100);
    static_assert(offsetof(Block, m_eBuffaloState) == 4 && offsetof(Block, m_nDirection) == 16 &&
                  offsetof(Block, m_vLaunchPos) == 28 && offsetof(Block, m_vLastStep) == 48 &&
                  offsetof(Block, m_nChargesLeft) == 68 && offsetof(Block, m_uNextBumpTime) == 80 &&
                  offsetof(Block, m_uBuffaloFlags) == 92 && offsetof(Block, m_uNextSnortTime) == 96);

    static constexpr int32_t kCharges = 6;
    static constexpr float kRunStep = 0.4f;
    static constexpr uint32_t kBumpGap = 1000, kSnortGap = 1000;
    static constexpr float kRecoilBack = 80.0f, kRecoilUp = 40.0f;

    BuffaloRound();
    ~BuffaloRound();

    uint32_t Update(uint32_t now) override;
    uint32_t FrameUpdate(uint32_t frameTime) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return sizeof(Block) + Round::GetStateSize(); }
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;
    // Explosions and other pushes never move the buffalo.
    void AddVelocity(const float*) override {}

    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    bool SimulateStep(uint32_t time) override;
    void OnFuseExpired(uint32_t time) override;
    virtual void Finish();

    const Block& GetBlock() const { return m_Buffalo; }
    Block& EditBlock() { return m_Buffalo; }

private:
    // An impact while running: at most one a second.
    void Bump();
    void RunStep();
    void UpdateAirborne();
    void UpdateSinking(uint32_t time);
    uint32_t Ignore() const { return (m_Buffalo.m_uBuffaloFlags & BF_NEAR_LAUNCH) ? kNearLaunchIgnore : kAwayIgnore; }
    void SetOnGround(bool on);

    Block m_Buffalo;
    // The game time of the update under way, by which impacts are gated.
    uint32_t m_uNow = 0;
    QimPtr<BaseSound> m_pSnortSound1, m_pSnortSound2;
    int32_t m_nRunAnim = -1, m_nSinkAnim = -1, m_nSinkEndAnim = -1;
};
