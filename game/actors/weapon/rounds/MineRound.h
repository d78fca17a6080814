// The land mine: thrown by a creature or laid at the start of a match, it arms three seconds
// after its launch (a thrown one holds the turn until then), waits for a creature within 10
// units, ticks for its fuse and explodes; a dud only puffs smoke and stays as an inert mine.
// It stays in play across turns, so it keeps its own activity while it rolls, and a mine that
// rolls for more than 900 updates in a row, or an armed one that sinks, blows at once. Real
// mines ignore the computer player's phantom creature; trial mines react to it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/weapon/Round.h"

class Pellum;

QIM_DECLARE_GUID(CLSID_MineRound);

class MineRound : public Round {
    QIM_DECLARE_CLASS(MineRound)
public:
    enum : int32_t { eMineIdle = 0, eMineArming = 1, eMineArmed = 2, eMineTriggered = 3, eMineDud = 4 };

    // The snapshot block, the members in this order, raw; the pad bytes are zero.
    struct State {
        int32_t m_eMineState;
        uint8_t m_bPlaced;
        uint8_t m_bDud;
        uint8_t uPad[2];
        uint32_t m_uLaunchTime;      // game ms of the last launch
        int32_t m_nMovingActivity;   // -1 none
        uint32_t m_uMovingTicks;     // updates in a row not at rest
        float m_fFuseSeconds;        // from the trigger to the blast
    };
    static_assert(sizeof(State) == 24 && offsetof(State, m_uLaunchTime) == 8 && offsetof(State, m_fFuseSeconds) == 20);

    static constexpr uint32_t kArmingTime = 3000, kMaxMovingTicks = 900;
    static constexpr float kTriggerRadius = 10.0f;
    // A standing mine rolls back upright by 0.03 pi a tick.
    static constexpr float kRightingStep = 0.09424778f;

    ~MineRound();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return sizeof(State) + Round::GetStateSize(); }
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    bool SimulateStep(uint32_t time) override;
    void OnFuseExpired(uint32_t time) override;

    // After a launch: the mine was laid, not thrown, and holds no turn; a dud fizzles.
    void MarkLaid(bool dud);
    void CheckTrigger(uint32_t time);
    // An armed mine starts its fuse, as the creature that comes near it (none for a lightning
    // bolt) sets it off; any other state is left alone.
    void SetOff(uint32_t time, Pellum* pCreature);
    void Blow(bool armSound);
    void ResetFuseTime();

    const State& GetMineState() const { return m_Mine; }
    State& GetMineState() { return m_Mine; }
    BaseSound* GetTickSound() const { return m_pTickSound.get(); }
    BaseSound* GetArmSound() const { return m_pArmSound.get(); }
    BaseSound* GetDudSound() const { return m_pDudSound.get(); }
    BaseParticleEffect* GetDudEffect() const { return m_pDudEffect.get(); }

private:
    void RemoveMovingActivity();
    void TrackMoving();
    void RollUpright();
    void Fizzle();

    State m_Mine{};
    // Declared so that the effect goes first, then the sounds.
    QimPtr<BaseSound> m_pTickSound, m_pArmSound, m_pDudSound;
    QimPtr<BaseParticleEffect> m_pDudEffect;
    int32_t m_nBlinkClip = -1;
};
