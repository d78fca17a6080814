// The rounds that fly ballistically once launched, and the four plain shells among them. The
// base adds to a round the bounce sound, the speech of the creature nearest a round that has
// come to rest, the turning of the model in flight, the distance and bounces of a computer
// trial, the explosion when the fuse runs out and the launch of bomblets. The bazooka rocket
// skims off the water at a shallow angle and sinks otherwise; the grenade stops dead in the
// water and sinks; the cluster and banana bombs burst into bomblets of their own pools, which
// pass through whatever they touch in their first updates.
#pragma once
#include <cstdint>

#include "game/actors/weapon/Round.h"

QIM_DECLARE_GUID(CLSID_ProjectileRound);
QIM_DECLARE_GUID(CLSID_BazookaRound);
QIM_DECLARE_GUID(CLSID_GrenadeRound);
QIM_DECLARE_GUID(CLSID_ClusterRound);
QIM_DECLARE_GUID(CLSID_BananaRound);

// Bits of the projectile flags.
constexpr uint32_t PRF_REST_SPOKEN = 0x1;  // the rest speech was drawn for this launch

class ProjectileRound : public Round {
    QIM_DECLARE_CLASS(ProjectileRound)
public:
    ~ProjectileRound();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return sizeof(uint32_t) + Round::GetStateSize(); }
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;

    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    bool SimulateStep(uint32_t time) override;
    void OnFuseExpired(uint32_t time) override;

    // Sends the free pool entry off from here as a bomblet, upwards in a fan; nothing when the
    // record has no subrounds.
    void LaunchSubround(uint32_t time, Round& subround);
    uint32_t GetProjectileFlags() const { return m_uProjectileFlags; }

protected:
    // Entering the water stops the round dead, to sink at half gravity (a trial's goes on).
    void StopInWater();
    bool IsInWater() const { return (GetRoundFlags() & RF_IN_WATER) != 0; }

    QimPtr<BaseSound> m_pImpactSound;

private:
    uint32_t m_uProjectileFlags = 0;
};

class BazookaRound : public ProjectileRound {
    QIM_DECLARE_CLASS(BazookaRound)
public:
    void Init() override;
    void Shutdown() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return sizeof(uint8_t) + ProjectileRound::GetStateSize(); }
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    void OnEnterWater() override;
    void Detonate() override;

    bool HasSkimmed() const { return m_bSkimmed != 0; }

private:
    uint8_t m_bSkimmed = 0;
};

class GrenadeRound : public ProjectileRound {
    QIM_DECLARE_CLASS(GrenadeRound)
public:
    void Init() override;
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    void OnEnterWater() override
    {
        Round::OnEnterWater();
        StopInWater();
    }
    void Detonate() override;
};

// The cluster and banana bombs: a main bomb that bursts into bomblets of the same class.
class BurstingRound : public ProjectileRound {
public:
    uint32_t Update(uint32_t now) override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return sizeof(int32_t) + ProjectileRound::GetStateSize(); }
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override;
    void OnFuseExpired(uint32_t time) override;
    void Detonate() override;
    void OnEnterWater() override
    {
        Round::OnEnterWater();
        StopInWater();
    }

    int32_t GetContactGrace() const { return m_nContactGrace; }
    // A bomblet passes through what it touches for this many updates.
    static constexpr int32_t kBombletGrace = 2;

protected:
    void InitBurst(int32_t kind);
    // The free pool entry a bomblet of this bomb takes; none when all are in play.
    virtual Round* TakeBomblet() const = 0;

private:
    int32_t m_nContactGrace = 0;
};

class ClusterRound : public BurstingRound {
    QIM_DECLARE_CLASS(ClusterRound)
public:
    void Init() override { InitBurst(WeaponKind::ClusterBomb); }
    uint32_t FrameUpdate(uint32_t frameTime) override;

protected:
    Round* TakeBomblet() const override;
};

class BananaRound : public BurstingRound {
    QIM_DECLARE_CLASS(BananaRound)
public:
    void Init() override;

protected:
    Round* TakeBomblet() const override;
};
