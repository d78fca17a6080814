// Three rounds that leave the creature's hand: the holy hand grenade, which goes off two
// seconds after it first comes to rest with a big blast and a choir, and is held in play until
// its star clip has run; the stick of dynamite, dropped where it falls through creatures and
// sticks, fizzing until its fuse; and the dragon ball, which does not explode but knocks back
// everything within its reach by the same amount and in the same direction, never its firer.
// None of them explodes in the water.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/weapon/rounds/ProjectileRound.h"

QIM_DECLARE_GUID(CLSID_HolyHandGrenadeRound);
QIM_DECLARE_GUID(CLSID_DynamiteRound);
QIM_DECLARE_GUID(CLSID_DragonBallRound);

class HolyHandGrenadeRound : public ProjectileRound {
    QIM_DECLARE_CLASS(HolyHandGrenadeRound)
public:
    // The snapshot block, raw; the pad bytes are zero.
    struct State {
        uint32_t m_uBlastTime;  // game ms; 0 not yet at rest
        uint8_t m_bBlown;       // gone off: waiting for the star clip
        uint8_t uPad[3];
    };
    static_assert(sizeof(State) == 8 && offsetof(State, m_bBlown) == 4);

    static constexpr uint32_t kBlastDelay = 2000;

    ~HolyHandGrenadeRound();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return sizeof(State) + ProjectileRound::GetStateSize(); }
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    void Detonate() override;

    const State& GetGrenadeState() const { return m_Grenade; }
    BaseMesh* GetStarMesh() const { return m_pStarMesh.get(); }

private:
    State m_Grenade{};
    QimPtr<BaseMesh> m_pStarMesh;
    QimPtr<BaseSound> m_pChoirSound;
};

class DynamiteRound : public ProjectileRound {
    QIM_DECLARE_CLASS(DynamiteRound)
public:
    void Init() override;
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    void Detonate() override;
};

class DragonBallRound : public ProjectileRound {
    QIM_DECLARE_CLASS(DragonBallRound)
public:
    // The push of the blast, along (1, 0.5) at this fraction of the record's greatest push.
    static constexpr float kPushShare = 0.7077081f, kPushRise = 0.5f;
    static constexpr float kLift = 3.5f, kModelScale = 0.5f;

    ~DragonBallRound();

    uint32_t FrameUpdate(uint32_t frameTime) override;
    void Init() override;
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    void Detonate() override;

    bool PushesLeft() const { return m_bPushLeft != 0; }

private:
    QimPtr<BaseSound> m_pHitSound;
    uint8_t m_bPushLeft = 0;
};
