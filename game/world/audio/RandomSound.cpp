/*
 * Builds a sound entity over candidate lists the caller owns: it takes the first sample and bank,
 * is initialised, then joins the task tree under its owner. Save, load and diff all hand the base
 * sound the buffer from byte 1, behind the index byte.
 */
#include "game/world/audio/RandomSound.h"

#include "game/framework/TaskMan.h"

QIM_DEFINE_GUID(CLSID_RandomSound, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x09, 0x04);

QIM_BEGIN_INTERFACE_MAP(RandomSound)
QIM_CHAIN_ENTRY(BaseSound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(RandomSound, BaseSound, &CLSID_RandomSound)

RandomSound::RandomSound() = default;

QimPtr<RandomSound> RandomSound::CreateAttached(uint32_t count, const int32_t* pSamples, const int32_t* pBanks, bool loop,
                                                TaskObject* pOwner)
{
    QimPtr<RandomSound> sound = static_cast<RandomSound*>(CreateTaskObject(CLSID_RandomSound));
    if (!sound) return nullptr;
    sound->m_uCount = count;
    sound->m_pSamples = pSamples;
    sound->m_pBanks = pBanks;
    // Samples and banks are checked apart: with a count of 3, samples but null banks, it takes
    // pSamples[0] and bank 0.
    sound->SetSample(count && pSamples ? pSamples[0] : 0, count && pBanks ? pBanks[0] : 0, loop);
    sound->Init();
    if (g_pTaskMan && pOwner) g_pTaskMan->AddTask(pOwner, sound);
    return sound;
}

uint32_t RandomSound::SaveState(uint8_t* pBuffer)
{
    pBuffer[0] = m_uIndex;
    return 1 + BaseSound::SaveState(pBuffer + 1);
}

uint32_t RandomSound::LoadState(const uint8_t* pBuffer)
{
    m_uIndex = pBuffer[0];
    return 1 + BaseSound::LoadState(pBuffer + 1);
}

void RandomSound::ReportStateDiff(const uint8_t* pA, const uint8_t* pB) { BaseSound::ReportStateDiff(pA + 1, pB + 1); }
