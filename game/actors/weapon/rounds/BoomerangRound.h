// The thrown boomerang: it flies out as a thrown round, knocking resting creatures and objects
// near its path aside and picking up the crates it flies through for the thrower. A second
// press calls it back once: weightless, it steers for the thrower until he catches it, which
// gives his team the boomerang back; an object met on the way ends the return. Where it meets
// the landscape or comes to rest it sticks in, its shape stamped into the ground by its roll.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/weapon/rounds/ProjectileRound.h"

QIM_DECLARE_GUID(CLSID_BoomerangRound);

class BoomerangRound : public ProjectileRound {
    QIM_DECLARE_CLASS(BoomerangRound)
public:
    enum : int32_t { eBoomerangIdle = 0, eBoomerangOut = 1, eBoomerangReturning = 2 };

    // The snapshot block, the members in this order, raw; the pad bytes are zero.
    struct State {
        int32_t m_eBoomerangState;
        uint8_t m_bRecalled;  // the return was called for this throw
        uint8_t uPad[3];
    };
    static_assert(sizeof(State) == 8 && offsetof(State, m_bRecalled) == 4);

    // Caught within 8 units of the thrower's centre; the return pull, its lead on the
    // boomerang's own motion and the speed it is held to.
    static constexpr float kCatchDistance2 = 64.0f, kReturnPull = 10.0f, kLeadReach = 0.1875f, kLead = 0.25f;
    static constexpr float kMaxReturnSpeed = 200.0f;
    // One of 16 shapes per eighth of a half turn; creatures this near are cut free of it.
    static constexpr float kShapeAngle = 0.39269909f, kFreeRange = 10.0f, kFreeScale = 1.5f;
    static constexpr uint32_t kShapes = 16;

    ~BoomerangRound();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return sizeof(State) + ProjectileRound::GetStateSize(); }
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    virtual void Finish();

    // The thrower's press while it is out: the return, once a throw.
    void OnSecondPress();
    // Every tick from the weapon manager: a sleeping boomerang makes no sound.
    void SilenceWhenAsleep();

    // The shape a roll angle stamps: 0 to 15, whatever the angle.
    static uint32_t ShapeForAngle(float angle);
    const State& GetBoomerangState() const { return m_Boomerang; }

private:
    void ReturnStep();
    void HitNearby();
    void StickIn();
    void Catch();
    bool Simulated() const { return (GetRoundFlags() & RF_SIMULATED) != 0; }

    State m_Boomerang{};
    QimPtr<BaseParticleEffect> m_pSpinEffect;
    QimPtr<BaseSound> m_pHitLandSound, m_pHitObjectSound, m_pHitPellumSound;
};
