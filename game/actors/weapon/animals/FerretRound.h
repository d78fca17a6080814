// The ferret: dropped where it is released, it clings to the landscape it lands on and runs
// along its outline pixel by pixel, over floors, up walls, along ceilings and round corners,
// keeping the solid ground on the same side. Now and then it jumps across to a facing surface
// and runs on the other way. It collects the crates it passes for the current creature and
// explodes on touching another creature, a barrel or a totem, when buried, or at its fuse. It
// takes part in no physical contact: it finds the ground by ray casts while falling and by
// pixel tests while running.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/weapon/animals/AnimalRound.h"

QIM_DECLARE_GUID(CLSID_FerretRound);

enum FerretState : int32_t {
    eFerretIdle = 0,
    eFerretCrawling = 1,
    eFerretFalling = 2,
    eFerretSinking = 3,
};

// Turns the angle towards the target by the factor of the way, at most the largest step, both
// first reduced by whole turns towards zero; the change made.
float ApproachAngle(float& angle, float target, float factor, float largestStep);

class FerretRound : public AnimalRound {
    QIM_DECLARE_CLASS(FerretRound)
public:
    // The snapshot block: the raw run of the ferret's fields, the reserved words holding the
    // guard word.
    struct Block {
        uint32_t uReserved0;
        int32_t m_eFerretState;
        uint32_t uReserved1[2];
        int32_t m_nDirection;  // the sense in which the outline is followed
        uint32_t uReserved2[2];
        int32_t m_nStepDir;  // 0..7, the last pixel step
        uint32_t uReserved3[2];
        int32_t m_nRunClip;  // 0..10
        uint32_t uReserved4[2];
        int32_t m_nPixelX;
        uint32_t uReserved5[2];
        int32_t m_nPixelY;  // rows grow downwards
        uint32_t uReserved6[2];
        float m_vLaunchPos[3];
        uint32_t uReserved7[2];
        float m_fSurfaceAngle;
        uint32_t uReserved8[2];
        float m_fShownAngle;
        uint32_t uReserved9[2];
        float m_fJumpChance;  // per tick, -0.05 to 0.1
        uint32_t uReserved10[2];
        uint32_t m_uFlags;
        uint32_t uReserved11;
    };
    static_assert(sizeof(Block) == 140);
    static_assert(offsetof(Block, m_eFerretState) == 4 && offsetof(Block, m_nDirection) == 16 &&
                  offsetof(Block, m_nStepDir) == 28 && offsetof(Block, m_nRunClip) == 40 &&
                  offsetof(Block, m_nPixelX) == 52 && offsetof(Block, m_nPixelY) == 64 &&
                  offsetof(Block, m_vLaunchPos) == 76 && offsetof(Block, m_fSurfaceAngle) == 96 &&
                  offsetof(Block, m_fShownAngle) == 108 && offsetof(Block, m_fJumpChance) == 120 &&
                  offsetof(Block, m_uFlags) == 132);

    // The pixel steps (rows grow downwards), clockwise on the screen, and their costs.
    struct Step {
        int32_t dx, dy, cost;
    };
    static constexpr Step kFerretSteps[8] = {{1, -1, 3}, {1, 0, 2}, {1, 1, 3}, {0, 1, 2},
                                             {-1, 1, 3}, {-1, 0, 2}, {-1, -1, 3}, {0, -1, 2}};
    static constexpr int32_t kStepBudget = 4;
    static constexpr float kJumpLow = -0.05f, kJumpHigh = 0.1f, kJumpStep = 0.005f;
    static constexpr float kContactRadius = 3.0f;
    static constexpr int32_t kRunClips = 11;

    FerretRound();

    uint32_t Update(uint32_t now) override;
    uint32_t FrameUpdate(uint32_t frameTime) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return sizeof(Block) + Round::GetStateSize(); }
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;
    // Explosions never push a ferret.
    void AddVelocity(const float*) override {}

    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    void OnEnterWater() override;
    bool SimulateStep(uint32_t time) override;
    void OnFuseExpired(uint32_t time) override;
    virtual void Finish();

    const Block& GetBlock() const { return m_Ferret; }
    Block& EditBlock() { return m_Ferret; }

private:
    void UpdateState(uint32_t time);
    void Crawl();
    void UpdateFalling();
    void CheckContacts();
    void JumpAcross();
    // When in play: unless sinking the explosion, then out of play.
    void Blow();
    void PixelFromPosition();
    // Whether the pixel one step in the direction from (column, row) is solid.
    static bool IsStepSolid(int32_t column, int32_t row, int32_t direction);

    Block m_Ferret;
    // "RunU5" to "RunD5" by lean, then "Sink" and "SinkEnd".
    int32_t m_anRunClips[13];
    float m_fRunClipTime = 0;
};
