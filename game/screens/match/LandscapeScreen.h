// The landscape screen, the first thing a match with a random landscape shows: over the
// landscape the generator draws, a row of buttons chooses the theme, the landscape style, the
// mines and the landscape objects, makes a new landscape, starts the match or asks whether to
// quit. A network host publishes every landscape it applies; a client waits for the host's and
// makes the same one. A match whose seed is given only generates it. The match logic waits for
// the landscape to be accepted (chosen) and finished (generated), then removes the screen.
#pragma once
#include <cstdint>
#include <string>

#include "frontend/framework/windows/TextLayout.h"
#include "game/framework/BaseEntity.h"
#include "game/framework/input/PadState.h"
#include "src/app/resources/mesh/XMeshInstance.h"

QIM_DECLARE_GUID(CLSID_LandscapeScreen);

class GameData;

class LandscapeScreen : public BaseEntity {
    QIM_DECLARE_CLASS(LandscapeScreen)
public:
    enum State : uint32_t {
        kStateIdle = 0,
        kStateCodeEdit = 1,
        kStateStyleSelect = 2,
        kStateWaitingToStartLandscape = 3,
        kStateWaitingForLandscape = 4,
        kStateWaitingForHost = 5,
    };
    // In the order a tap looks for them.
    enum Button : uint32_t {
        kButtonBack = 0,
        kButtonTheme,
        kButtonStyle,
        kButtonQuestion,
        kButtonMines,
        kButtonObjects,
        kButtonStart,
        kButtonCount,
    };
    static constexpr uint32_t kMaxSeed = 999999999;
    static constexpr int32_t kPressMs = 200;
    static constexpr uint32_t kHintCount = 27;
    static constexpr uint8_t kSceneLayer = 17;
    static constexpr uint32_t kTapReleased = 1u << 1;
    static constexpr uint8_t kMineCounts[4] = {0, 3, 8, 13};
    static constexpr uint8_t kObjectCounts[4] = {0, 3, 7, 14};

    LandscapeScreen() { s_pInstance = this; }
    ~LandscapeScreen();
    static LandscapeScreen* GetInstance() { return s_pInstance; }

    // Chosen and generated: the match may begin.
    bool IsReady() const { return m_bAccepted && m_bFinished; }
    // Not while waiting for the landscape; else whether the generator has finished one.
    bool IsStable() const;

    uint32_t Update(uint32_t clock) override;
    uint32_t FrameUpdate(uint32_t clock) override;
    void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra) override;
    void Init() override;
    void Shutdown() override;

    // The seed, within 0 to 999,999,999, made into the generator's landscape with the theme;
    // a host publishes it.
    void ApplySeed(uint32_t value);
    // Puts the style (picked when 0) into the seed's low three bits; whether it picked.
    bool EncodeStyle();
    // The index of the first table count not below the count (3 past the table).
    static uint8_t CountIndex(const uint8_t (&table)[4], uint32_t count);
    // The theme button's clip name by theme record.
    static const char* ThemeClipName(uint32_t theme);
    XMeshInstance* GetButton(uint32_t n) const { return n < kButtonCount ? m_apButtons[n].get() : nullptr; }
    // The clip a button was last told to show.
    const std::string& GetButtonClip(uint32_t n) const { return m_aClipNames[n < kButtonCount ? n : 0]; }
    TextLayout& GetHintText() { return m_HintText; }
    TextLayout& GetWaitText() { return m_WaitText; }

    uint32_t m_eState = kStateIdle;
    bool m_bAccepted = false;
    bool m_bFinished = false;
    uint32_t m_uTheme = 0;
    uint32_t m_uLoadedTheme = 0;
    uint32_t m_uPreviousTheme = 0;
    uint8_t m_uStyle = 0;
    uint8_t m_uPreviousStyle = 0;
    uint8_t m_uMinesIndex = 0;
    uint8_t m_uObjectsIndex = 0;
    int32_t m_nClip = kMeshNoAnim;  // the wipe's starting clip
    uint32_t m_uSeed = 0;
    bool m_bInteractive = true;
    uint32_t m_uDataVersion = 0;
    int32_t m_anPressMs[4] = {};  // theme, style, mines, objects
    uint32_t m_uLastClock = 0;
    bool m_abChanged[4] = {};  // theme, style, mines, objects
    bool m_bButtonsHidden = true;
    bool m_bFirstTick = true;
    bool m_bFortsGame = false;
    bool m_bWaitShown = false;
    bool m_bHintShown = false;
    bool m_bHintsOff = false;
    bool m_bFirstLandscapeMade = false;

    // The landscape update counter, -1 at every match: the host's last published landscape.
    static inline int32_t s_nLastGeneration = -1;
    // The next tip, 1 to 27, picked at the first use in the process.
    static inline uint32_t s_uHint = 0;

private:
    // Input in kStateIdle.
    void IdleInput(uint32_t serial);
    void OnTap(uint32_t button);
    void Regenerate();
    // A new landscape seed from the generator's stream (the first value high).
    uint32_t NewSeed() const;
    // A host's or a new client's reading of the session's set-up.
    void ReadHostSetUp(const GameData& mirror);
    void CreateButtons();
    void ShowButtons();
    void HideButtons();
    void SetClip(uint32_t button, const char* pName);
    void SetMinesClip();
    void SetObjectsClip();
    void SetStyleClip();
    void ShowHint();
    void HideHint();
    void UpdateWaitText();
    bool IsButtonShown(uint32_t button) const;

    PadState m_Pad = {};
    QimPtr<XMeshInstance> m_pWipe;
    QimPtr<XMeshInstance> m_apButtons[kButtonCount];
    std::string m_aClipNames[kButtonCount];
    TextLayout m_HintText;
    TextLayout m_WaitText;
    float m_fAspect = 1.0f;

    static inline LandscapeScreen* s_pInstance = nullptr;
};
