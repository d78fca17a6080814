/*
 * Gives the shared crate its health model, after Crate::Init has made the mesh that SetModel
 * needs.
 */
#include "game/actors/crates/CrateHealth.h"

QIM_DEFINE_GUID(CLSID_CrateHealth, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x64);

QIM_BEGIN_INTERFACE_MAP(CrateHealth)
QIM_CHAIN_ENTRY(Crate)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(CrateHealth, Crate, &CLSID_CrateHealth)

void CrateHealth::Init()
{
    Crate::Init();
    SetModel("Health");
}
