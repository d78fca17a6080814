// A sound entity made with a list of candidate sounds; it plays the first candidate, and keeps
// a candidate index byte ahead of its sound state in snapshots.
#pragma once
#include "game/world/audio/BaseSound.h"

QIM_DECLARE_GUID(CLSID_RandomSound);

class RandomSound : public BaseSound {
    QIM_DECLARE_CLASS(RandomSound)
public:
    RandomSound();

    // The arrays stay the caller's and must outlive the sound.
    static QimPtr<RandomSound> CreateAttached(uint32_t count, const int32_t* pSamples, const int32_t* pBanks, bool loop,
                                              TaskObject* pOwner);

    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override { return BaseSound::CheckState(pBuffer + 1); }
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    uint32_t GetStateSize() override { return 1 + BaseSound::GetStateSize(); }

    uint8_t GetIndex() const { return m_uIndex; }
    uint32_t GetCount() const { return m_uCount; }
    const int32_t* GetSamples() const { return m_pSamples; }

private:
    uint8_t m_uIndex = 0;
    uint32_t m_uCount = 0;
    const int32_t* m_pSamples = nullptr;
    const int32_t* m_pBanks = nullptr;
};
