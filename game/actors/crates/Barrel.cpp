/*
 * Turns the shared crate behaviour into a barrel with its own model, collision type and impact
 * sample, holding a sound bank from Init to Shutdown.
 */
#include "game/actors/crates/Barrel.h"

#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"

QIM_DEFINE_GUID(CLSID_Barrel, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x65);

QIM_BEGIN_INTERFACE_MAP(Barrel)
QIM_CHAIN_ENTRY(Crate)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(Barrel, Crate, &CLSID_Barrel)

void Barrel::Init()
{
    Crate::Init();
    SetModel("Barrel");
    SetCollisionType(kCollideBarrel);
    m_nBank = g_pSoundBankMan ? g_pSoundBankMan->LoadBank("Misc") : -1;
    // The sound was made by Crate::Init with the crate's sample, so this must follow it.
    if (m_pImpactSound) m_pImpactSound->SetSample(kBarrelImpact, SoundBankMan::FindBank("Misc"), false);
}

void Barrel::Shutdown()
{
    if (g_pSoundBankMan && m_nBank != -1) g_pSoundBankMan->ReleaseBank(m_nBank);
    m_nBank = -1;
    Crate::Shutdown();
}
