// The homing missile: it leaves the launcher as a tumbling shell and one second later homes on
// the target point marked before firing, without gravity, its trail and homing sound running:
// each tick it is pulled 10 units towards the point, at most 200 fast, while its model turns
// towards it by at most 0.18849556 rad. Ten seconds after the launch the homing ends for good
// and it falls as a shell; the fuse never sets it off. It explodes on contact, except once it
// has entered the water, where a contact takes it out of play silently.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/weapon/rounds/ProjectileRound.h"

QIM_DECLARE_GUID(CLSID_HomingRound);

class HomingRound : public ProjectileRound {
    QIM_DECLARE_CLASS(HomingRound)
public:
    // The snapshot block, the members in this order, raw; the pad byte is zero.
    struct State {
        uint32_t m_uHomingStartTime;  // game ms; 0 once homing has started
        float m_fHeading;             // the model's roll, in (-pi, pi]
        float m_vTarget[3];
        uint8_t m_bHoming;
        uint8_t m_bTakeHeading;  // the next update takes the heading from the orientation
        uint8_t m_bHomingOver;
        uint8_t uPad;
    };
    static_assert(sizeof(State) == 24 && offsetof(State, m_vTarget) == 8 && offsetof(State, m_bHoming) == 20);

    static constexpr uint32_t kHomingDelay = 1000, kHomingTime = 10000;
    static constexpr float kMaxTurn = 0.18849556f, kTumbleStep = 0.25132742f;
    static constexpr float kPull = 10.0f, kMaxSpeed = 200.0f;

    ~HomingRound();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return sizeof(State) + ProjectileRound::GetStateSize(); }
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    void OnFuseExpired(uint32_t time) override;
    void Detonate() override;

    const State& GetHomingState() const { return m_Homing; }
    BaseSound* GetHomingSound() const { return m_pHomingSound.get(); }

private:
    void Tumble(uint32_t now);
    void Home();

    State m_Homing{};
    QimPtr<BaseSound> m_pHomingSound;
};
