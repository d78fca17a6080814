// The flame of the blow torch: while the creature walks forward with the torch it puts the
// round at the flame point each tick, and the round burns a hole of radius 3.5 there, wakes the
// crates it touches and pushes and scorches everything else within 2 units, never taking an
// entity's pending damage past 30. Until the first flame point is set it burns nothing.
#pragma once
#include <cstdint>

#include "game/actors/weapon/direct/DirectFireRound.h"

QIM_DECLARE_GUID(CLSID_BlowTorchRound);

class BlowTorchRound : public DirectFireRound {
    QIM_DECLARE_CLASS(BlowTorchRound)
public:
    // The snapshot block: whether a flame point was set since the launch.
    struct State {
        uint8_t m_bBurning;
    };
    static_assert(sizeof(State) == 1);

    static constexpr float kCutRadius = 3.5f, kReach = 2.0f;
    static constexpr int32_t kMaxPendingDamage = 30;

    ~BlowTorchRound();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override { return SaveWith(pBuffer, m_Torch); }
    uint32_t LoadState(const uint8_t* pBuffer) override { return LoadWith(pBuffer, m_Torch); }
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return sizeof(State) + Round::GetStateSize(); }
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;

    // The weapon manager's torch round, null without one.
    static BlowTorchRound* InPool();
    // The flame is here now, and burns.
    void SetFlamePoint(const float* pPoint);
    // Silent and out of play; nothing for a torch not in play.
    void Stop();

    bool IsBurning() const { return m_Torch.m_bBurning != 0; }
    BaseSound* GetTorchSound() const { return m_pTorchSound.get(); }

private:
    void Burn();

    State m_Torch{};
    QimPtr<BaseSound> m_pTorchSound;
};
