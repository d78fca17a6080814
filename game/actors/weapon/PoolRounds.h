// The round classes of the weapon manager's pools under their own names, each bound to its
// weapon's record (the projectiles, the direct-fire rounds, the animals, the mine, the hand
// rounds, the kamikaze, the bunker buster and the boomerang have their own files). Until their
// own flights are built they fly, bounce and explode as the round base does; the magnets keep
// the time of their last launch, by which a full group gives up its oldest member.
#pragma once
#include "game/actors/weapon/ProjectileRound.h"
#include "game/actors/weapon/Round.h"

// A round that remembers when it was last launched.
class LaunchTimedRound : public Round {
public:
    void Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround) override
    {
        Round::Launch(time, pPosition, ignoreFirer, subround);
        m_uLaunchTime = time;
    }
    uint32_t m_uLaunchTime = 0;
};

#define QIM_DECLARE_POOL_ROUND(Class, Base)     \
    QIM_DECLARE_GUID(CLSID_##Class);            \
    class Class : public Base {                 \
        QIM_DECLARE_CLASS(Class)                \
    public:                                     \
        void Init() override;                   \
    };

QIM_DECLARE_POOL_ROUND(BlowTorchRound, Round)
QIM_DECLARE_POOL_ROUND(GasPumpRound, Round)
QIM_DECLARE_POOL_ROUND(EarthquakeRound, Round)
QIM_DECLARE_POOL_ROUND(TotemRound, Round)
QIM_DECLARE_POOL_ROUND(TermiteRound, Round)
QIM_DECLARE_POOL_ROUND(ElectromagnetRound, LaunchTimedRound)

#undef QIM_DECLARE_POOL_ROUND
