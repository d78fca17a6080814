/*
 * Sets up the pool's utility crates: the shared crate start-up runs first, then they get their
 * model.
 */
#include "game/actors/crates/CrateUtility.h"

QIM_DEFINE_GUID(CLSID_CrateUtility, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x63);

QIM_BEGIN_INTERFACE_MAP(CrateUtility)
QIM_CHAIN_ENTRY(Crate)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(CrateUtility, Crate, &CLSID_CrateUtility)

void CrateUtility::Init()
{
    Crate::Init();
    SetModel("Utility");
}
