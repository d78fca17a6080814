/*
 * Lists the entry's data fields by name, with zero defaults.
 */
#include "game/data/WeaponSchemeData.h"

QIM_BEGIN_FIELDS(WeaponSchemeData)
QIM_FIELD(Uint32, Ammo, m_uAmmo, 0)
QIM_FIELD(Uint32, TurnDelay, m_uTurnDelay, 0)
QIM_FIELD(Float32, ChanceInCrateWeight, m_fChanceInCrateWeight, 0.0f)
QIM_END_FIELDS()
