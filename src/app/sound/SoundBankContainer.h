// The records of a sound bank in an object file: the bank's header, one header per sound, and
// the bank that holds both with the raw sample bytes. Nothing reads their fields directly yet;
// object files create them by class id. A sound's RawOffset and RawSize are taken from the
// file as they are: whoever reads the samples checks offset plus size against RawSoundData.
#pragma once
#include "src/app/sound/SoundClassTable.h"
#include "src/core/text/XString.h"

class SoundBankHeader : public XContainer {
    QIM_DECLARE_CONTAINER(SoundBankHeader)
public:
    SoundBankHeader() = default;

    unsigned short GetFileVersion() const { return m_uFileVersion; }
    void SetFileVersion(unsigned short value) { m_uFileVersion = value; }
    unsigned short GetToolVersion() const { return m_uToolVersion; }
    void SetToolVersion(unsigned short value) { m_uToolVersion = value; }
    unsigned int GetNumSounds() const { return m_uNumSounds; }
    void SetNumSounds(unsigned int value) { m_uNumSounds = value; }
    const XString& GetBankName() const { return m_BankName; }
    void SetBankName(const XString& value) { m_BankName = value; }

private:
    uint16_t m_uFileVersion = 0;
    uint16_t m_uToolVersion = 0;
    uint32_t m_uNumSounds = 0;
    XString m_BankName;
};

class SoundHeader : public XContainer {
    QIM_DECLARE_CONTAINER(SoundHeader)
public:
    SoundHeader() = default;

    float GetPitch() const { return m_fPitch; }
    void SetPitch(float value) { m_fPitch = value; }
    float GetPan() const { return m_fPan; }
    void SetPan(float value) { m_fPan = value; }
    // Byte count and byte offset of the sound's samples in the bank's RawSoundData.
    unsigned int GetRawSize() const { return m_uRawSize; }
    void SetRawSize(unsigned int value) { m_uRawSize = value; }
    unsigned int GetRawOffset() const { return m_uRawOffset; }
    void SetRawOffset(unsigned int value) { m_uRawOffset = value; }
    unsigned short GetADSR1() const { return m_uADSR1; }
    void SetADSR1(unsigned short value) { m_uADSR1 = value; }
    unsigned short GetADSR2() const { return m_uADSR2; }
    void SetADSR2(unsigned short value) { m_uADSR2 = value; }
    const XString& GetName() const { return m_Name; }
    void SetName(const XString& value) { m_Name = value; }

private:
    float m_fPitch = 0.0f;
    float m_fPan = 0.0f;
    uint32_t m_uRawSize = 0;
    uint32_t m_uRawOffset = 0;
    uint16_t m_uADSR1 = 0;
    uint16_t m_uADSR2 = 0;
    XString m_Name;
};

class SoundBankContainer : public XContainer {
    QIM_DECLARE_CONTAINER(SoundBankContainer)
public:
    SoundBankContainer() = default;
    ~SoundBankContainer();

    // No reference added for the caller.
    SoundBankHeader* GetHeader() const { return m_pHeader; }
    // The new header gains its reference before the old one loses its own, so setting the
    // header already held keeps it alive.
    void SetHeader(SoundBankHeader* pHeader);
    const XMFArray<SoundHeader*>& GetSoundHeaders() const { return m_SoundHeaders; }
    XMFArray<SoundHeader*>& SoundHeaders() { return m_SoundHeaders; }
    const XMFArray<uint8_t>& GetRawSoundData() const { return m_RawSoundData; }
    XMFArray<uint8_t>& RawSoundData() { return m_RawSoundData; }

private:
    SoundBankHeader* m_pHeader = nullptr;
    XMFArray<SoundHeader*> m_SoundHeaders;
    XMFArray<uint8_t> m_RawSoundData;
};
