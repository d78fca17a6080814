/*
 * Generates a round class whose flight and explosion come from Round and whose own part is Init.
 * The order in Init matters: Round::Init clears the weapon record pointer, so UseWeaponInfo has to
 * follow it.
 */
#include "game/actors/weapon/PoolRounds.h"

// Each pool round: its class id, its place among the round classes and the record it uses.
#define QIM_IMPLEMENT_POOL_ROUND(Class, Kind, Id)                                                                  \
    QIM_DEFINE_GUID(CLSID_##Class, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, Id);          \
    QIM_BEGIN_INTERFACE_MAP(Class)                                                                                 \
    QIM_CHAIN_ENTRY(Round)                                                                                         \
    QIM_END_INTERFACE_MAP()                                                                                        \
    QIM_IMPLEMENT_TASK_CLASS(Class, Round, &CLSID_##Class)                                                         \
    void Class::Init()                                                                                             \
    {                                                                                                              \
        Round::Init();                                                                                             \
        UseWeaponInfo(WeaponKind::Kind);                                                                           \
    }

// The record is looked up each time Init runs, so the weapon manager must exist by then; without
// it the pointer stays null and GetParams gives default parameters.
QIM_IMPLEMENT_POOL_ROUND(TotemRound, Totem, 0x26)

#undef QIM_IMPLEMENT_POOL_ROUND
