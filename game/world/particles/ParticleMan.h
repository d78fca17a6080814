// The particle manager: the table of emitter descriptions and the named effects built over it,
// loaded once at the service's birth from "common:/Particles/". An effect is up to ten emitters,
// each an index into the table with a start delay; effects are found by a hash of their name
// and descriptions by their index, so starting an effect reads no file and compares no string.
//
// The descriptions come from the packed bank "ParticleData.qim"; without it each emitter file
// an effect names is read as an XML object file, once however many effects use it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "src/app/TaskKinds.h"
#include "src/core/text/XString.h"

class XDataBank;
class XParticleEmitter;

QIM_DECLARE_GUID(CLSID_ParticleMan);

struct ParticleEffectDesc {
    static constexpr uint32_t kMaxEmitters = 10;
    static constexpr uint8_t kNoEmitter = 255;

    ParticleEffectDesc* pNext = nullptr;
    uint32_t uNameHash = 0;
    uint32_t auDelays[kMaxEmitters] = {};  // ms
    uint8_t auEmitterIds[kMaxEmitters] = {kNoEmitter, kNoEmitter, kNoEmitter, kNoEmitter, kNoEmitter,
                                          kNoEmitter, kNoEmitter, kNoEmitter, kNoEmitter, kNoEmitter};
    XString Name;  // the effect file's name without ".txt"
};

class ParticleMan : public Service {
    QIM_DECLARE_CLASS(ParticleMan)
public:
    static constexpr uint32_t kMaxDescriptions = 156;
    static constexpr uint32_t kMaxEffectFiles = 56;
    static constexpr uint32_t kMaxBlocks = ParticleEffectDesc::kMaxEmitters;

    ParticleMan();
    ~ParticleMan();

    // Birth loads everything (E_FAIL when the base refuses the birth); death frees the effects.
    HRESULT HandleMessage(Message* pMessage) override;
    uint32_t TimedUpdate(uint32_t) override { return kTaskStop; }
    uint32_t FrameUpdate(uint32_t) override { return kTaskStop; }

    virtual void LoadParticleData();
    virtual void FreeEffects();

    // The effect listed last under a name with this name's hash; null when none has it.
    ParticleEffectDesc* FindEffect(const char* pName) const;
    // Not counted and not checked: the index is an emitter id of an effect (not 255).
    XParticleEmitter* GetEmitterDescription(uint32_t index) const { return m_apDescriptions[index]; }

    // The djb2 hash in its XOR form over the bytes up to the terminating zero.
    static uint32_t HashName(const char* pName);

    void BuildFromDataBank(XDataBank* pBank);
    void BuildFromXmlFiles();
    // A new reference to a copy of the XML object file's description; null when the file is
    // missing or holds no emitter description.
    static XParticleEmitter* LoadEmitterXml(const char* pFileName);

    // The list and effect readers; a missing file reads as an empty one.
    void ReadEffectList(const char* pFileName);
    void ReadEffectFile(const char* pFileName);
    // The same over bytes in memory.
    void ParseEffectList(const char* pBytes, size_t size);
    void ParseEffectFile(const char* pBytes, size_t size);

    ParticleEffectDesc* GetEffects() const { return m_pEffects; }
    uint32_t GetDescriptionCount() const { return m_uDescriptionCount; }
    uint32_t GetEffectFileCount() const { return m_nEffectFiles; }
    const XString& GetEffectFile(uint32_t i) const { return m_aEffectFiles[i]; }
    uint32_t GetBlockCount() const { return m_nBlocks; }
    const XString& GetScratchFile(uint32_t i) const { return m_aScratchFiles[i]; }
    uint32_t GetScratchDelay(uint32_t i) const { return m_auScratchDelays[i]; }

private:
    // Releases and clears every description slot.
    void ClearDescriptions();
    // A new record for the effect file just parsed, named after the file.
    ParticleEffectDesc* NewEffect(const XString& fileName);
    void ReleaseDescription(uint32_t slot, XParticleEmitter* pNew);

    ParticleEffectDesc* m_pEffects = nullptr;  // newest first
    XParticleEmitter* m_apDescriptions[kMaxDescriptions] = {};  // counted
    XString m_aEffectFiles[kMaxEffectFiles];
    XString m_aScratchFiles[kMaxBlocks];
    uint32_t m_auScratchDelays[kMaxBlocks] = {};
    uint32_t m_nEffectFiles = 0;
    uint32_t m_nBlocks = 0;
    uint8_t m_uDescriptionCount = 0;
};

// The one particle manager (null while none lives).
extern ParticleMan* g_pParticleMan;
