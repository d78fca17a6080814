// The sound banks: the fixed table of the 34 bank names (the effects bank "Misc" and 33 speech
// voices a team can be given), look-ups between names, numbers and text keys for the team
// screens, and the small table of loaded banks with their use counts. The audio manager loads
// no banks, so that table is bookkeeping only.
#pragma once
#include "src/app/TaskKinds.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_SoundBankMan);

class SoundBankMan : public Service {
    QIM_DECLARE_CLASS(SoundBankMan)
public:
    static constexpr uint32_t kNumBanks = 34;
    static constexpr uint32_t kLoadedSlots = 9;
    static constexpr uint32_t kNameBytes = 64;

    struct LoadedBank {
        char szName[kNameBytes];
        int32_t nHandle;
        int32_t nUseCount;
    };

    SoundBankMan();
    ~SoundBankMan();

    uint32_t TimedUpdate(uint32_t) override { return kTaskStop; }
    uint32_t FrameUpdate(uint32_t) override { return kTaskStop; }

    // Every slot free, no key array.
    virtual void ResetBanks();
    virtual void FreeBankTextKeys();

    static uint32_t GetNumBanks() { return kNumBanks; }
    // "Dutch" for any number past the table.
    static const char* GetBankName(uint32_t n);
    // The number of the exact (case-sensitive) name; -1 when absent.
    static int32_t FindBank(const char* pName);
    // As FindBank, but 1 ("Dutch") when absent.
    static int32_t GetBankIndex(const char* pName);
    // "FEText." + each bank name, in bank order; valid until the next call.
    const char* const* GetBankTextKeys();

    // The bank's handle, loading it when needed; -1 when no slot is free.
    int32_t LoadBank(const char* pName);
    void ReleaseBank(int32_t) {}
    void UnloadUnusedBanks();

    const LoadedBank& GetSlot(uint32_t i) const { return m_aSlots[i]; }
    int32_t GetLoadedCount() const { return m_nLoaded; }

private:
    LoadedBank m_aSlots[kLoadedSlots];
    int32_t m_nLoaded = 0;
    XString m_aKeys[kNumBanks];
    const char** m_ppKeys = nullptr;
};

// The one bank service (null while none lives).
extern SoundBankMan* g_pSoundBankMan;
