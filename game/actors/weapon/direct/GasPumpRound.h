// The gas pump: a cloud of poison gas pumped out of a nozzle along the aim. Every fourth tick,
// 120 times, a new puff is placed six units from a randomly chosen puff, biased along that
// puff's drift, never closer than five to any other and never in rock; each new puff poisons
// the creatures within 7 units (the first spares the user). At most 100 puffs; after the last
// slot the cloud fades over 51 ticks and leaves play. The cloud's box keeps the camera on it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/weapon/direct/DirectFireRound.h"

class XSpriteSetInstance;

QIM_DECLARE_GUID(CLSID_GasPumpRound);

class GasPumpRound : public DirectFireRound {
    QIM_DECLARE_CLASS(GasPumpRound)
public:
    static constexpr int32_t kSlots = 120, kMaxPuffs = 100, kPuffRecords = 200;
    static constexpr int32_t kSlotTicks = 4, kFadeTicks = 51;
    static constexpr int32_t kNozzleTries = 30, kPlaceAttempts = 100;
    static constexpr float kPuffStep = 6.0f, kPuffSpacing = 5.0f, kPoisonRadius = 7.0f;

    struct Vec {
        float x, y, z;
    };
    // The box's far corner: an id of its own among the tracked objects and a position.
    struct BoxTracker {
        int32_t nId;
        Vec vPosition;
    };
    // The snapshot block, the members in this order, raw. While the cloud fades the puff timer
    // counts the fade's ticks down from 51; the sprites' alpha is 5 times it.
    struct State {
        int32_t m_nPuffsLeft;
        int32_t m_nPuffTimer;
        int32_t m_nPuffCount;
        float m_fDriftWeight;
        Vec m_avPuffPos[kPuffRecords];
        Vec m_avPuffDrift[kPuffRecords];
        BoxTracker m_BoxTracker;
        int32_t m_nActivityMin, m_nActivityMax;  // -1 none
        Vec m_vBoxMin, m_vBoxMax;
    };
    static_assert(sizeof(State) == 4864 && offsetof(State, m_BoxTracker) == 4816);

    GasPumpRound();
    ~GasPumpRound();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override { return SaveWith(pBuffer, m_Gas); }
    uint32_t LoadState(const uint8_t* pBuffer) override { return LoadWith(pBuffer, m_Gas); }
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + Round::GetStateSize(); }
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;

    // Puff n shown and the creatures in it poisoned (the user only from the second puff on).
    void AddPuff(int32_t n);

    const State& GetGasState() const { return m_Gas; }
    State& GetGasState() { return m_Gas; }
    // The alpha every placed puff's sprite shows: full while pumping, then fading.
    uint8_t GetAlpha() const;
    XSpriteSetInstance* GetCloud() const { return m_pCloud.get(); }

private:
    void StartCloud();
    void Pump();
    // One try at a new puff: whether it was placed.
    bool TryPuff();
    void Fade();
    void AnimateSprites();
    void RemoveActivities();

    State m_Gas{};
    uint8_t m_uAnimStep = 0;
    QimPtr<XSpriteSetInstance> m_pCloud;
};
