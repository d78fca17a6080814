// One named particle effect: up to ten emitters of the particle manager's description, each
// switched on after its own delay, placed and turned together, blown by the wind and let go
// when all of them have died out. Its owner keeps it for as long as it may need the effect and
// starts and stops it as often as it likes; the particle service owns, moves and draws the
// particles, this entity only decides when each emitter exists, emits and moves.
#pragma once
#include <cstddef>

#include "game/framework/BaseEntity.h"
#include "src/core/math/XMathVectors.h"

class XEmitterEntity;
struct ParticleEffectDesc;

QIM_DECLARE_GUID(CLSID_BaseParticleEffect);

class BaseParticleEffect : public BaseEntity {
    QIM_DECLARE_CLASS(BaseParticleEffect)
public:
    static constexpr uint32_t kMaxEmitters = 10;

    enum : uint32_t {
        kFlagSelected = 1,
        kFlagStarted = 2,
        kFlagRunning = 4,
        kFlagReleaseWhenDead = 8,
        kFlagSpare = 16,
    };

    struct Timer {
        uint32_t auReserved[2];
        uint32_t uStartTime;  // game ms; 0 when not armed
    };
    // The snapshot block, a copy of the members in this order; the reserved words hold the
    // guard word, so every device writes the same bytes.
    struct State {
        Timer aTimers[kMaxEmitters];
        uint32_t auReserved0[3];
        uint32_t uClock;  // the game time of the latest update
        uint32_t auReserved1[2];
        XMath::XVector3f vPosition;
        uint32_t auReserved2[2];
        XMath::XVector3f vRotation;
        uint32_t auReserved3[2];
        XMath::XVector3f vWind;
        uint32_t auReserved4[2];
        uint32_t uFlags;
        uint32_t uReserved5;
    };
    static_assert(sizeof(State) == 212 && offsetof(State, uClock) == 132 && offsetof(State, vPosition) == 144 &&
                  offsetof(State, vRotation) == 164 && offsetof(State, vWind) == 184 && offsetof(State, uFlags) == 204);

    BaseParticleEffect();
    // Lets go of the emitters without asking them to go.
    ~BaseParticleEffect();

    // Null (and nothing to start) when the particle manager knows no effect of that name.
    void SetEffect(const char* pName);
    // Options bit 0 arms the timers at once; without it the emitters wait, silent, for
    // ArmStopTimers. Nothing happens when started already, unless forced, or without an effect.
    void Start(uint32_t options, bool bForce = false);
    void ArmStopTimers();
    // The time the next arming counts the emitters' delays from, until the next update sets
    // the clock: for an effect whose owner slept while the game clock ran on.
    void SetStartTime(uint32_t time) { m_State.uClock = time; }
    // The emitters go silent and stay held; their particles live on.
    void CancelStopTimers();
    // Options bit 0: the particles vanish at once; otherwise they live out their lives.
    void Stop(uint32_t options, bool bForce = false);
    bool IsAlive() const;
    // Cleared, the emitters stay held once their particles have died, to serve the next start.
    void SetReleaseWhenDead(bool release)
    {
        m_State.uFlags = release ? m_State.uFlags | kFlagReleaseWhenDead : m_State.uFlags & ~kFlagReleaseWhenDead;
    }
    void SetPosition(float x, float y, float z);
    void SetRotation(float x, float y, float z);
    void SetWind(float x, float y, float z);

    uint32_t Update(uint32_t now) override;
    uint32_t FrameUpdate(uint32_t) override { return 0; }
    uint32_t GetTaskFlags() override { return kTaskFlagsLogic | kTaskFlagsDrawing; }
    void Init() override;
    void Shutdown() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseEntity::GetStateSize(); }

    const State& GetState() const { return m_State; }
    const ParticleEffectDesc* GetEffect() const { return m_pEffect; }
    XEmitterEntity* GetEmitter(uint32_t slot) const { return m_apEmitters[slot]; }

private:
    // A new emitter for slot k held there (none when the id is 255 or no service runs),
    // switched off; what the slot held before is let go.
    void CreateEmitter(uint32_t k);
    // Asks every held emitter to go and lets go of it.
    void KillEmitters();
    // The position and rotation to every held emitter, each 0.1 above the one before.
    void PlaceEmitters();
    static uint32_t StartTime(uint32_t clock, uint32_t delay);

    State m_State;
    XEmitterEntity* m_apEmitters[kMaxEmitters];  // counted
    const ParticleEffectDesc* m_pEffect;
};
