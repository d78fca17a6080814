// The effect authors' viewer: it reads the development copy of the effect list, names the
// effect under inspection in a column of text lines and stands a pellum model before a fixed
// camera for scale. It selects and plays no effect of its own. Made by class id only (the
// program's debug option starts it).
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/world/BaseMesh.h"
#include "src/app/TaskKinds.h"
#include "src/app/resources/text/XTextInstance.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_ParticleViewer);

class ParticleViewer : public Service {
    QIM_DECLARE_CLASS(ParticleViewer)
public:
    static constexpr uint32_t kMaxEffectFiles = 40;
    static constexpr uint32_t kTextLines = 7;
    // The development list beside the game's effect list: CommonData inside the folder that
    // "common:/" names.
    static constexpr const char* kListFolder = "common:/CommonData/Particles/";
    static constexpr const char* kListName = "ParticleList.txt";

    ParticleViewer();
    ~ParticleViewer();

    HRESULT HandleMessage(Message* pMessage) override;
    uint32_t TimedUpdate(uint32_t now) override;

    // The list's lines that name effect files: split at carriage returns (a line feed after
    // one is skipped), up to the end of the bytes; blank lines, lines from "/" on and lines
    // without ".txt" are left out; reading stops at 40 files with the overflow flag.
    void ParseEffectList(const char* pBytes, size_t size);

    uint32_t GetEffectFileCount() const { return m_nEffectFiles; }
    const XString& GetEffectFile(uint32_t i) const { return m_aEffectFiles[i]; }
    bool HasListOverflowed() const { return m_bListOverflow != 0; }
    const XString& GetMessage() const { return m_Message; }
    // What line i shows.
    const XString& GetLineText(uint32_t i) const { return m_aLineText[i]; }
    XTextInstance* GetTextLine(uint32_t i) const { return m_apTextLines[i]; }
    BaseMesh* GetModel() const { return m_pModel; }
    uint32_t GetAnimCount() const { return m_nAnimCount; }
    bool IsCameraPending() const { return m_bCameraPending != 0; }

private:
    void Start();
    void CreateTextLines();
    void ReadEffectList(const char* pFileName);
    void SetLine(uint32_t i, const XString& text);

    XString m_aEffectFiles[kMaxEffectFiles];
    uint32_t m_nEffectFiles = 0;
    XString m_Message;
    QimPtr<XTextInstance> m_apTextLines[kTextLines];
    XString m_aLineText[kTextLines];
    QimPtr<BaseMesh> m_pModel;
    uint32_t m_nCurrentEffect = 0;
    uint32_t m_eViewMode = 0;  // 0 the effect's name
    uint32_t m_nAnimCount = 0;
    uint8_t m_bListOverflow = 0;
    uint8_t m_bCameraPending = 0;
    uint8_t m_bNoText = 0;
};

// Makes the viewer by class id and starts it on the engine's task manager; false when it
// cannot be made.
bool StartParticleViewer();
