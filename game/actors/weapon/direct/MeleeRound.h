// The invisible rounds of the three close-range blows, each striking on its first update in
// play. The baseball bat and the prod find their victims beside the current creature by side
// and height: the bat knocks them along the aim and hurts them, and stays in play for a second
// while its impact sounds; the prod pushes them sideways and a little up without harm, and
// keeps its user from being pushed back. The fire punch hits through the cone and then hands
// over to the creature's own rise, which carries the round and its flame upwards.
#pragma once
#include <cstdint>

#include "game/actors/weapon/direct/DirectFireRound.h"

QIM_DECLARE_GUID(CLSID_BaseballBatRound);
QIM_DECLARE_GUID(CLSID_ProdRound);
QIM_DECLARE_GUID(CLSID_FirePunchRound);

class MeleeRound : public DirectFireRound {
public:
    // The snapshot block of a blow that keeps no time, raw; the pad bytes are zero.
    struct StruckState {
        uint8_t m_bStruck;
        uint8_t aPad[3];
    };
    static_assert(sizeof(StruckState) == 4);

protected:
    // Whom a blow of the bat or the prod reaches: the collision types, the height band either
    // side of the user, and whether it is the prod's.
    struct BlowRule {
        uint32_t uTypes;
        float fBand;
        bool bProd;
    };
    // The blow among the entities in range on the side the current creature faces.
    void Blow(const BlowRule& rule);
    static bool CheckStruck(const StruckState& s) { return s.m_bStruck <= 1 && PadIsClear(s.aPad); }
};

class BaseballBatRound : public MeleeRound {
    QIM_DECLARE_CLASS(BaseballBatRound)
public:
    static constexpr uint32_t kSwingTime = 1000;

    // The snapshot block, the members in this order, raw; the pad bytes are zero.
    struct State {
        uint8_t m_bStruck;
        uint8_t aPad[3];
        uint32_t m_uEndTime;  // game ms; 0 once the round has left play
    };
    static_assert(sizeof(State) == 8);

    ~BaseballBatRound();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    void Shutdown() override;
    uint32_t SaveState(uint8_t* pBuffer) override { return SaveWith(pBuffer, m_Bat); }
    uint32_t LoadState(const uint8_t* pBuffer) override { return LoadWith(pBuffer, m_Bat); }
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override
    {
        DirectFireRound::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
    }
    uint32_t GetStateSize() override { return sizeof(State) + DirectFireRound::GetStateSize(); }
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;

    const State& GetBat() const { return m_Bat; }

private:
    State m_Bat = {};
};

class ProdRound : public MeleeRound {
    QIM_DECLARE_CLASS(ProdRound)
public:
    uint32_t Update(uint32_t now) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override { return SaveWith(pBuffer, m_Prod); }
    uint32_t LoadState(const uint8_t* pBuffer) override { return LoadWith(pBuffer, m_Prod); }
    bool CheckState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return sizeof(StruckState) + DirectFireRound::GetStateSize(); }
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;

    bool HasStruck() const { return m_Prod.m_bStruck != 0; }

private:
    StruckState m_Prod = {};
};

class FirePunchRound : public MeleeRound {
    QIM_DECLARE_CLASS(FirePunchRound)
public:
    ~FirePunchRound();

    uint32_t Update(uint32_t now) override;
    uint32_t FrameUpdate(uint32_t frameTime) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override { return SaveWith(pBuffer, m_Punch); }
    uint32_t LoadState(const uint8_t* pBuffer) override { return LoadWith(pBuffer, m_Punch); }
    bool CheckState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return sizeof(StruckState) + DirectFireRound::GetStateSize(); }
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;

    // The weapon manager's fire punch, null without a manager.
    static FirePunchRound* InPool();
    // The creature's rise is over: out of play, the flame left to burn out.
    void Stop();
    bool HasStruck() const { return m_Punch.m_bStruck != 0; }
    BaseParticleEffect* GetFireEffect() const { return m_pFireEffect.get(); }
    BaseSound* GetImpactSound() const { return m_pImpactSound.get(); }

private:
    StruckState m_Punch = {};
    QimPtr<BaseParticleEffect> m_pFireEffect;
    QimPtr<BaseSound> m_pImpactSound;
};
