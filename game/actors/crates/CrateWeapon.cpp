/*
 * Sets up the pool's weapon crates: the shared crate start-up runs first, then they get their
 * model.
 */
#include "game/actors/crates/CrateWeapon.h"

QIM_DEFINE_GUID(CLSID_CrateWeapon, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x62);

QIM_BEGIN_INTERFACE_MAP(CrateWeapon)
QIM_CHAIN_ENTRY(Crate)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(CrateWeapon, Crate, &CLSID_CrateWeapon)

void CrateWeapon::Init()
{
    Crate::Init();
    SetModel("Crate");
}
