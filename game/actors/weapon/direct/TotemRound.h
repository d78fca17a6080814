// The totem: an idol set down for the firing creature's team, one per team (pool entry 157 + t
// belongs to team t). While it stands, every turn start heals its team and drains the others
// (the creature manager's turn effects). Any damage destroys it with its explosion. One second
// after it is set down the weapon use is over, its activity released, while the idol stays.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/pellum/Pellum.h"
#include "game/actors/weapon/Round.h"

QIM_DECLARE_GUID(CLSID_TotemRound);

class TotemRound : public Round {
    QIM_DECLARE_CLASS(TotemRound)
public:
    static constexpr uint32_t kGuard = 0xC01EE10Cu;
    static constexpr uint32_t kStandTime = 1000;
    static constexpr float kIdolScale = 0.7f;
    // The snapshot block: each member between two guard words.
    struct State {
        Guarded<uint32_t> m_uPlaceTime;     // game ms
        Guarded<PellumByte> m_nAffiliation;  // of the placing team: 0, 1 dark, 2 light
    };
    static_assert(sizeof(State) == 24);

    TotemRound();
    ~TotemRound();

    uint32_t Update(uint32_t now) override;
    uint32_t FrameUpdate(uint32_t frameTime) override;
    void Init() override;
    void Shutdown() override { Round::Shutdown(); }
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return sizeof(State) + Round::GetStateSize(); }
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    bool SimulateStep(uint32_t time) override;
    void OnFuseExpired(uint32_t time) override;

    // Blown up at once, as any damage does.
    void Destroy();

    const State& GetTotemState() const { return m_Totem; }
    BaseParticleEffect* GetIdolEffect() const { return m_pIdolEffect.get(); }

private:
    State m_Totem;
    QimPtr<BaseParticleEffect> m_pIdolEffect;
};
