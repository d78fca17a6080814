// The round classes of the weapon manager's pools under their own names, each bound to its
// weapon's record (the projectiles, the direct-fire rounds, the animals, the mine, the hand
// rounds, the kamikaze, the bunker buster, the boomerang, the magnet and the digging and
// shaking rounds have their own files). Until their own flights are built they fly, bounce
// and explode as the round base does.
#pragma once
#include "game/actors/weapon/ProjectileRound.h"
#include "game/actors/weapon/Round.h"

#define QIM_DECLARE_POOL_ROUND(Class, Base)     \
    QIM_DECLARE_GUID(CLSID_##Class);            \
    class Class : public Base {                 \
        QIM_DECLARE_CLASS(Class)                \
    public:                                     \
        void Init() override;                   \
    };

QIM_DECLARE_POOL_ROUND(TotemRound, Round)

#undef QIM_DECLARE_POOL_ROUND
