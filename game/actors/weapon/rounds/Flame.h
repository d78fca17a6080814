// A flame of the weapon manager's pool of 30: burning fuel that an explosion throws out. A lit
// flame flies, light and drifting with the wind, until it comes to rest; on the ground it burns
// for a while (running downhill and eating small holes into the landscape), knocks away the
// creatures that stand in it every 200 ms and hurts everything in it at most once a second,
// and goes out after its third damaging check, when its lifespan in turns is over, or in the
// water. A blast lifts a ground flame back into flight. It holds the "Flame" activity while it
// flies or burns, and falls under the world freeze with its own mark.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/Freezable.h"
#include "game/match/physics/CollidableEntity.h"
#include "src/core/object/QimPtr.h"

class BaseMesh;
class BaseParticleEffect;

QIM_DECLARE_GUID(CLSID_Flame);

// Bits of the flame flags.
constexpr uint32_t FF_IN_PLAY = 0x1;

class Flame : public CollidableEntity, public Freezable<Flame> {
    QIM_DECLARE_CLASS(Flame)
public:
    enum FlameState : int32_t { eFlameOut = 0, eFlameFlying = 1, eFlameGround = 2 };

    // The snapshot block, the members in this order, raw; the pad bytes are zero.
    struct State {
        int32_t m_eFlameState;
        uint32_t m_uLastTurn;  // the turn counter at which the flame goes out
        uint32_t m_uLitTime;   // game ms
        int32_t m_nActivity;   // -1 none
        uint32_t m_uNextCheckTime;
        uint32_t m_uNextDamageTime;
        uint32_t m_uBurnEndTime;  // 0 outside a burn period
        uint32_t m_uNextCutTime;
        int32_t m_nCharges;
        uint8_t m_bFrozen;  // the world freeze put the flame to sleep
        uint8_t aPad[3];
        uint32_t m_uFlameFlags;
    };
    static_assert(sizeof(State) == 44);
    static_assert(offsetof(State, m_nActivity) == 12 && offsetof(State, m_nCharges) == 32 &&
                  offsetof(State, m_bFrozen) == 36 && offsetof(State, m_uFlameFlags) == 40);

    // A burn period, after landing and after each rekindle: long enough for several of its
    // 200 ms steps.
    static constexpr uint32_t kBurnTime = 3000;
    static constexpr uint32_t kCheckInterval = 200, kCutInterval = 200, kDamageInterval = 1000;
    static constexpr int32_t kCharges = 3, kDamage = 3;
    // The knock of a creature in the flame, (0.34, 0.94) x 50.
    static constexpr float kPushX = 17.0f, kPushY = 47.0f;
    // Collision types the touch check sees: creature, round, crate, barrel, phantom, sentry gun.
    static constexpr uint32_t kTouchedTypes = 0x2 | 0x4 | 0x8 | 0x10 | 0x40 | 0x200;
    // The types the flame's record collides with.
    static constexpr uint32_t kContactFlags = 0x419;

    Flame();
    ~Flame();

    uint32_t Update(uint32_t now) override;
    uint32_t FrameUpdate(uint32_t) override { return 0; }
    void Init() override;
    void Shutdown() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + CollidableEntity::GetStateSize(); }
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;
    // The one way a blast reaches a flame.
    void AddVelocity(const float* pImpulse) override { OnBlast(pImpulse); }

    // Into play at the point, flying with the velocity, out after that many turns.
    void Ignite(const float* pPosition, const float* pVelocity, uint32_t turns);
    void Extinguish();
    // Between turns: a ground flame's burn ends before a turn and starts again after it.
    void Pause();
    void Rekindle();
    // Only a ground flame reacts: it flies again, from rest.
    void OnBlast(const float* pPush);

    bool IsInPlay() const { return (m_Flame.m_uFlameFlags & FF_IN_PLAY) != 0; }
    int32_t GetFlameState() const { return m_Flame.m_eFlameState; }
    uint32_t GetLitTime() const { return m_Flame.m_uLitTime; }
    const State& GetFlameBlock() const { return m_Flame; }
    int32_t GetActivityId() const { return m_Flame.m_nActivity; }
    BaseParticleEffect* GetEffect() const { return m_pEffect.get(); }
    uint8_t& FreezeMark() { return m_Flame.m_bFrozen; }

private:
    void SetState(FlameState state);
    void FlyStep();
    void GroundStep(uint32_t time);
    void Burn(uint32_t time);
    // Whether the flame has spent its last charge.
    bool TouchCheck(uint32_t time);
    void RegisterActivity();
    void RemoveActivity();
    // How far below the flame something lies within the depth, -1 when nothing does.
    float DropBelow(float depth);
    // The model loaded, its clip 0 looping at a drawn speed.
    void PlayModel();
    // The effect and the model 2 units below the flame, the model at the scale times the factor.
    void PlaceBelow(float scaleFactor);
    void SetEffectWind(float x);
    static uint32_t GameTime();

    State m_Flame;
    QimPtr<BaseParticleEffect> m_pEffect;
    QimPtr<BaseMesh> m_pMesh;
    float m_fLastWind = 0;
};
