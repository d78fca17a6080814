/*
 * Answers bank names, numbers and text keys from one constant table, and counts the users of
 * loaded banks in a small slot table. The look-ups by name and number are static and need no
 * instance; the text keys and the slots belong to the manager object, which registers itself in
 * the global pointer while it lives. A free slot has handle -1, an empty name and use count 0, and
 * the loaded count moves with each slot taken or freed.
 */
#include "game/world/audio/SoundBankMan.h"

#include <cstdio>
#include <cstring>

#include "game/world/audio/XAudioMan.h"

QIM_DEFINE_GUID(CLSID_SoundBankMan, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x09, 0x02);

QIM_BEGIN_INTERFACE_MAP(SoundBankMan)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(SoundBankMan, Service, &CLSID_SoundBankMan, nullptr)

SoundBankMan* g_pSoundBankMan = nullptr;

namespace {

const char* const kBankNames[SoundBankMan::kNumBanks] = {
    "Misc",         "Dutch",        "English",      "French",          "German",           "Italian",
    "USSports",     "Scouser",      "AngryScots",   "SoulMan",         "Cyberpellums",     "Alien",
    "DrillSergeant", "Formula1",    "Irish",        "Rasta",           "StiffUpperLip",    "Swedish",
    "Spanish",      "Jarhead",      "Area51",       "GuerillaWarfare", "CrazedWarVet",     "PresidentHalvorn",
    "Advertising",  "Darkside",     "L33t",         "Lightside",       "MovieTrailer",     "SurferBabe",
    "Wildlife",     "Alamo",        "FantasyBattle", "ZombieAttack",
};

}  // namespace

SoundBankMan::SoundBankMan()
{
    ResetBanks();
    g_pSoundBankMan = this;
}

SoundBankMan::~SoundBankMan()
{
    FreeBankTextKeys();
    // A manager that dies after a newer one has registered leaves the newer one's pointer alone.
    if (g_pSoundBankMan == this) g_pSoundBankMan = nullptr;
}

void SoundBankMan::ResetBanks()
{
    for (LoadedBank& slot : m_aSlots) slot = LoadedBank{{}, -1, 0};
    m_nLoaded = 0;
    m_ppKeys = nullptr;
}

void SoundBankMan::FreeBankTextKeys()
{
    delete[] m_ppKeys;
    m_ppKeys = nullptr;
}

const char* SoundBankMan::GetBankName(uint32_t n) { return n < kNumBanks ? kBankNames[n] : kBankNames[1]; }

int32_t SoundBankMan::FindBank(const char* pName)
{
    if (!pName) return -1;
    for (uint32_t i = 0; i < kNumBanks; ++i)
        if (std::strcmp(kBankNames[i], pName) == 0) return static_cast<int32_t>(i);
    return -1;
}

int32_t SoundBankMan::GetBankIndex(const char* pName)
{
    const int32_t n = FindBank(pName);
    return n < 0 ? 1 : n;
}

const char* const* SoundBankMan::GetBankTextKeys()
{
    // The array is rebuilt on each call, so the old one is freed first. Its entries point into the
    // strings of m_aKeys; entry 1 reads "FEText.Dutch".
    FreeBankTextKeys();
    m_ppKeys = new const char*[kNumBanks];
    for (uint32_t i = 0; i < kNumBanks; ++i) {
        m_aKeys[i].Format("FEText.%s", kBankNames[i]);
        m_ppKeys[i] = m_aKeys[i].c_str();
    }
    return m_ppKeys;
}

int32_t SoundBankMan::LoadBank(const char* pName)
{
    if (!pName) return -1;
    // A bank already held shares its slot: loading "Irish" twice leaves one slot with use count 2
    // and the loaded count at 1.
    for (LoadedBank& slot : m_aSlots) {
        if (slot.szName[0] && std::strcmp(slot.szName, pName) == 0) {
            ++slot.nUseCount;
            return slot.nHandle;
        }
    }
    if (m_nLoaded > 8) return -1;
    XAudioMan* audio = XAudioMan::GetInstance();
    const int32_t handle = audio ? audio->LoadBank(pName) : 0;
    for (LoadedBank& slot : m_aSlots) {
        if (slot.nHandle != -1) continue;
        std::snprintf(slot.szName, sizeof(slot.szName), "%s", pName);
        slot.nHandle = handle;
        slot.nUseCount = 1;
        ++m_nLoaded;
        return handle;
    }
    return -1;
}

void SoundBankMan::UnloadUnusedBanks()
{
    XAudioMan* audio = XAudioMan::GetInstance();
    for (LoadedBank& slot : m_aSlots) {
        // Free slots also have use count 0; without the name test they would be unloaded too and
        // drive the loaded count below zero.
        if (slot.nUseCount != 0 || !slot.szName[0]) continue;
        if (audio) audio->UnloadBank(slot.nHandle);
        slot = LoadedBank{{}, -1, 0};
        --m_nLoaded;
    }
}
