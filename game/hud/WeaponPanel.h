// The weapon panel: the grid of weapon and utility buttons from which the turn owner picks what
// the current creature uses next. The phone layout is a strip of three pages that scrolls
// sideways under the finger or by a slider and settles on a column; the tablet layout is one
// page of all 49 buttons. Every device of a match runs the panel with the turn owner's layout on
// the same pad states and so yields the same kinds; only the turn owner's device (the local
// one) shows it, darkens the screen behind it, plays its ticks and limits the drawn scene
// layers. The logic never reads a picture, a text or a sound: a device without them computes the
// same states, strip and kinds.
//
// Holding a finger still on a button opens its help over the grid: a framed box with the
// weapon's title and its description, which a vertical drag scrolls and a quick tap closes. The
// help state is logic, entered and left alike on every device; only the turn owner's device
// draws the box and plays its sounds.
#pragma once
#include <cstdint>

#include "frontend/framework/windows/LimitedSizeText.h"
#include "frontend/framework/windows/TextLayout.h"
#include "game/framework/BaseEntity.h"
#include "game/hud/WeaponButton.h"
#include "game/world/audio/BaseSound.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/app/resources/mesh/XMeshInstance.h"

QIM_DECLARE_GUID(CLSID_WeaponPanel);

struct PadState;

class WeaponPanel : public BaseEntity {
    QIM_DECLARE_CLASS(WeaponPanel)
public:
    enum PanelState : int32_t {
        kClosed = 0,
        kOpening = 1,
        kChoosing = 2,
        kClosing = 3,
        kHelpShown = 4,
    };
    static constexpr int32_t kPages = 3;
    static constexpr int32_t kTickVoices = 4;
    static constexpr float kStripMax = -30.0f;
    static constexpr float kStripMinBasic = -382.0f;
    static constexpr float kStripMinNetwork = -558.0f;
    static constexpr float kStripMinExtras = -499.0f;
    // A settled strip has a column at this screen x.
    static constexpr float kSettleX = 32.0f;
    static constexpr uint32_t kHoldMs = 500;
    static constexpr float kDragDistance = 30.0f;
    static constexpr XMath::XColor4ub kCountColour = {255, 200, 0, 255};
    static constexpr XMath::XColor4ub kDimmedCountColour = {128, 100, 0, 255};
    // The help box: a 17-piece frame from the "WindowBox" picture, and its description's width.
    static constexpr int32_t kHelpBoxPieces = 17;
    static constexpr float kHelpWrapWidth = 375.0f;
    // "pellumlanding" as the help opens, "pellumpop" as it closes (the "Misc" bank).
    static constexpr int32_t kHelpOpenSample = 71, kHelpCloseSample = 72;

    WeaponPanel();

    // Builds the layout for the match.
    void Init() override;
    // Restores the drawn scene range.
    void Shutdown() override;

    // Makes every instance; the help screen's panel sits 10 units higher.
    void BuildLayout(bool forHelpScreen);
    // Opens with the turn owner's layout (1 the tablet); a kind to show of -1 scrolls nowhere.
    void Open(int32_t kindToShow, int32_t layout);
    // Lightens the screen (unless paused) and begins closing.
    void Close();
    // One 20 ms tick of the panel at the game time.
    void UpdatePanel(uint32_t timeMs);
    // Takes the kind as the selected kind, applies the pad and gives the chosen kind or -1.
    int32_t HandleTouch(const PadState& pad, int32_t kind);

    // The finger's place from the pad's analogue bytes 4 and 5: (b + 127) x 1.875 and
    // (b + 127) x 1.0625, truncated to whole units; a byte of -128 gives 0.
    static XMath::XVector2f FingerPosition(const PadState& pad);

    // Opens the help of button 0 to 48 of the layout: state 4 on every device; on this device,
    // when the box exists, the counts hidden, the box, the title and the description shown and
    // "pellumlanding" played.
    void ShowHelp(int32_t button);
    // Back to choosing (state 2) on every device, box or not; on this device the box emptied and
    // hidden, "pellumpop" played, the choosing title and the counts back. Closing runs it too.
    void HideHelp();
    // Makes the help box once, every piece disabled; later calls do nothing.
    void CreateHelpBox();

    int32_t GetState() const { return m_nState; }
    int32_t GetSelectedKind() const { return m_nSelectedKind; }
    int32_t GetLayout() const { return m_nLayout; }
    int32_t GetDeviceLayout() const { return m_nDeviceLayout; }
    bool IsLocal() const { return m_bLocal; }
    bool IsStealMode() const { return m_bSteal; }
    float GetStripX() const { return m_StripPos.x; }
    float GetStripTargetX() const { return m_StripTarget.x; }
    float GetStripMin() const { return m_fStripMin; }
    float GetZoom() const { return m_fZoom; }
    bool IsWaitingForRelease() const { return m_bWaitRelease; }
    // The panel's copy of button i (0 to 48) of a layout.
    const WeaponButton& GetButton(int32_t layout, int32_t i) const { return m_aButtons[layout][i]; }
    // The first button of the layout in use with that kind, or null.
    const WeaponButton* FindButton(int32_t kind) const;
    XMeshInstance* GetPage(int32_t n) const { return n >= 0 && n < kPages ? m_apPages[n].get() : nullptr; }
    LimitedSizeText* GetTitleLine() const { return m_pTitleLine.get(); }
    XSpriteSetInstance* GetSlider() const { return m_pSlider.get(); }
    XSpriteSetInstance* GetEdgeShadow() const { return m_pEdgeShadow.get(); }
    XSpriteSetInstance* GetHelpBox() const { return m_pHelpBox.get(); }
    const TextLayout& GetHelpText() const { return m_HelpText; }
    LimitedSizeText* GetHelpTitle() const { return m_pHelpTitle.get(); }

private:
    WeaponButton* ButtonOfKind(int32_t layout, int32_t kind);
    // Selectable and shown of every available button of the layout in use, and on the device's
    // layout the unavailable overlays; opening: shown also needs ammunition.
    void EvaluateButtons(bool opening);
    void RefreshAvailability();
    void ShowContents();
    void BeginClose();
    void FinishClose();
    void StepScroll(bool snap, bool jump);
    void PlayTick(float oldX, float newX);
    // The first button of the layout in use whose box holds the point, or -1.
    int32_t HitTest(float x, float y) const;
    void ApplyDrag(float x, float y);
    // The help box, its description and title, then the title line.
    void CreateTexts();
    // The title line's choosing text; its visibility set to this device's only when asked.
    void SetTitle(bool setVisibility);
    // A title text on a limited line: the marquee's start when too wide, else centred.
    static void PlaceTitle(LimitedSizeText* pLine);
    // The count and delay texts of the layout's buttons shown as the choice stands, refilled
    // when asked, in their colours.
    void ShowCounts(int32_t layout, bool refill);
    void SetHelpBoxEnabled(bool enabled);
    void SetPagesScale(float x, float y);
    void SetPagesVisible(bool visible);
    void SetClip(XMeshInstance* pPage, int32_t clip, float time, float weight);
    int32_t FindPageClip(XMeshInstance* pPage, const char* pName);
    void CreateButtonTexts(WeaponButton& b);
    void CreateEdgeShadow();
    void PlaceEdgeShadow();
    void CreateSlider();
    void UpdateSlider();
    void SetSliderColour(bool held);
    void LimitDrawnScenes();
    void RestoreDrawnScenes();
    XMath::XColor4ub StealTeamColour() const;

    int32_t m_nState = kClosed;
    int32_t m_nSelectedKind = -1;
    WeaponButton m_aButtons[kWeaponButtonLayouts][kWeaponButtonsPerLayout];
    float m_fStripYOffset = 0.0f;
    QimPtr<XMeshInstance> m_apPages[kPages];
    float m_fZoom = 0.7f;
    int32_t m_nDeviceLayout = kWeaponLayoutPhone;
    int32_t m_nLayout = kWeaponLayoutPhone;
    int32_t m_nBaseClip = -1;
    bool m_bLocal = true;
    // The steal mode and its victim team, fixed by Open.
    bool m_bSteal = false;
    uint32_t m_uVictim = 0;
    QimPtr<IXResourceInstance> m_pStripRoot;
    QimPtr<IXResourceInstance> m_pTextRoot;
    QimPtr<XSpriteSetInstance> m_pEdgeShadow;
    XMath::XVector3f m_TouchStart = {0.0f, 0.0f, 0.0f};
    XMath::XVector3f m_StripPos = {-30.0f, -23.0f, 0.0f};
    XMath::XVector3f m_StripTarget = {-30.0f, -23.0f, 0.0f};
    bool m_bTouchDown = false;
    bool m_bDragging = false;
    bool m_bWaitRelease = false;
    uint8_t m_uSavedFirstScene = 0, m_uSavedLastScene = 0;
    QimPtr<BaseSound> m_apTickSounds[kTickVoices];
    uint32_t m_uClock = 0;
    uint32_t m_uHoldDeadline = 0;
    QimPtr<XSpriteSetInstance> m_pSlider;
    QimPtr<LimitedSizeText> m_pTitleLine;
    QimPtr<XSpriteSetInstance> m_pHelpBox;
    TextLayout m_HelpText;
    QimPtr<LimitedSizeText> m_pHelpTitle;
    XMath::XVector2f m_LastTouch = {0.0f, 0.0f};
    float m_fStripMin = kStripMinBasic;
    float m_fStripMax = kStripMax;
    bool m_bSliderGrabbed = false;
};
