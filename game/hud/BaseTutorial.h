// The manager that runs a lesson in place of the turn logic: a chain of steps, the current one
// called once a tick, each showing texts in the text panel at the top of the screen, message
// boxes, deciding which buttons and analogue bytes reach the creature and the camera, dropping
// crates, steering the camera and the weapon choice and waiting for its condition before it
// stores the next step. The three lessons derive from it and add only their steps; a bare
// tutorial runs the empty step. The match code finds the running one through GetInstance.
#pragma once
#include <array>
#include <cstdint>

#include "frontend/framework/windows/TextLayout.h"
#include "game/data/logic/TargetMarker.h"
#include "game/framework/BaseManager.h"
#include "game/framework/input/PadState.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XString.h"

class BaseParticleEffect;
class Camera;
class GenericScreen;
class Pellum;

QIM_DECLARE_GUID(CLSID_BaseTutorial);

// Set while the third lesson lives: the creatures keep their active flag and leave the water
// to the lesson's rescue.
extern bool g_bTutorial3Active;

class BaseTutorial : public BaseManager {
    QIM_DECLARE_CLASS(BaseTutorial)
public:
    using Step = void (BaseTutorial::*)();
    static constexpr uint32_t kTextSlots = 38;
    static constexpr float kPanelShown = 244.0f, kPanelHidden = 330.0f;
    // The crate drop's camera wait and settle times and how near the creature may stand.
    static constexpr uint32_t kDropWait = 1000, kDropSettle = 2000;
    static constexpr float kDropClearance = 10.0f;
    static constexpr float kCursorStep = 2.5f;
    // The "Misc" bank's samples the steps play.
    static constexpr int32_t kSampleSelect = 14, kSampleTick = 59;

    BaseTutorial();
    ~BaseTutorial();
    static BaseTutorial* GetInstance() { return s_pInstance; }

    uint32_t Update(uint32_t gameTime) override;
    uint32_t FrameUpdate(uint32_t) override { return 0; }
    // Reads the local player's pad, then (unless the tutorial has the weapon panel open) hands
    // the hook to the creatures (not while the target cursor is up) and to the camera.
    void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra) override;
    uint32_t GetTaskFlags() override { return kTaskFlagsLogic; }
    void Init() override;
    void Shutdown() override;

    // What the step lets through: the allowed buttons of the current and released masks (and
    // of the pressed and latch edges, so that a blocked press starts nothing either) with the
    // forced buttons over the current and pressed masks, and the allowed analogue bytes.
    void FilterPadState(PadState* pPad) const;
    void RecordDamage(int32_t) { m_bDamageTaken = true; }
    float GetWind() const { return m_fWind; }
    void SetWind(float wind) { m_fWind = wind; }
    float GetTurnTimeLeft() const { return m_fTurnTimeLeft; }
    void SetTurnTimeLeft(float seconds) { m_fTurnTimeLeft = seconds; }
    float GetRoundTimeLeft() const { return m_fRoundTimeLeft; }
    static bool IsThirdTutorialRunning() { return g_bTutorial3Active; }

    // For the steps.
    void LoadTexts(int32_t tutorial);
    int32_t GetTextCount() const { return m_nTextCount; }
    const XString& GetText(uint32_t slot) const { return m_aTexts[slot < kTextSlots ? slot : kTextSlots - 1]; }
    void ShowText(int32_t slot);
    uint32_t GetTimeSinceText() const { return GetClock() - m_uRequestTime; }
    void ShowMessage(const char* pKey);
    int32_t TakeMessageResult();
    void RemoveMessage();
    void SetAllowedButtons(uint32_t mask) { m_uAllowedButtons = mask & 0xFFFFu; }
    uint32_t GetAllowedButtons() const { return m_uAllowedButtons; }
    void SetAllowedAnalog(uint32_t mask) { m_uAllowedAnalogue = mask & 0xFFFFu; }
    void SetForcedButton(uint32_t bit, bool on);
    uint32_t GetForcedButtons() const { return m_uForcedButtons; }
    const PadState& GetPad() const { return m_Pad; }
    static uint32_t GetClock();
    static void PlaySound(const char* pBank, int32_t sample);
    void FocusPellum(int32_t n, bool force);
    bool IsSettled() const;
    void SelectWeapon(int32_t kind);
    int32_t WeaponPanelStep(int32_t kind);
    bool IsWeaponPanelOpen() const { return m_bWeaponPanelOpen; }
    void SetTargeting(bool on);
    bool IsTargeting() const { return m_bTargeting; }
    int32_t UpdateTargetCursor(bool circleCancels);
    void SetBombsMarker(bool on);
    void UpdateBombsMarker();
    void ApplyTarget();
    int32_t DropCrate(int32_t kind, float x, float y);
    void NoStep() {}

    // The step that runs from the next tick on.
    template <class T>
    void SetStep(void (T::*step)())
    {
        m_pStep = static_cast<Step>(step);
    }
    Step GetStep() const { return m_pStep; }

    // The text panel: its easing value and goal, the slot laid out and the one asked for.
    float m_fPanel = kPanelHidden, m_fPanelGoal = kPanelShown;
    int32_t m_nShownText = -1, m_nRequestedText = -1;
    uint32_t m_uRequestTime = 0;
    TextLayout m_Layout;
    bool m_bMessageUp = false;
    // Match values the turn logic would otherwise give.
    float m_fTurnTimeLeft = 0.0f;
    float m_fWind = 0.0f;
    float m_fRoundTimeLeft = 0.0f;
    // All 32 pad bits can be forced, so the demonstration presses of the direction and cross
    // bits reach the filtered pad; the allowed masks keep 16 bits.
    uint32_t m_uForcedButtons = 0;
    uint32_t m_uAllowedButtons = 0;
    uint32_t m_uAllowedAnalogue = 0;
    int32_t m_nSelectedPellum = -1;
    bool m_bWeaponPanelOpen = false;
    bool m_bTargeting = false;
    float m_vTargetPoint[3] = {};
    TargetMarker m_Target{"Target"};
    bool m_bBombsMarkerUp = false;
    TargetMarker m_Bombs{"BombsDropping"};
    bool m_bBombsClipMissing = false;  // logged once
    // The crate drop: its state (0-4), deadline, the zoom it gives back and its two effects.
    uint32_t m_uDropState = 0;
    uint32_t m_uDropDeadline = 0;
    uint32_t m_uSavedZoom = 0;
    uint32_t m_uDropEffect = 0;
    QimPtr<BaseParticleEffect> m_apDropEffects[2];
    bool m_bDamageTaken = false;
    // The tutorial's own reading of the local player's pad, refreshed by its input hook.
    PadState m_Pad = {};

protected:
    static Pellum* CurrentPellum();
    static Camera* GetCamera();

private:
    void UpdatePanel(uint32_t gameTime);
    void PlaceMarker(TargetMarker& marker, float dy);
    void EndTargeting();
    void PlayBombsClip(const char* pClip);

    Step m_pStep = &BaseTutorial::NoStep;
    int32_t m_nTextCount = 0;
    std::array<XString, kTextSlots> m_aTexts;
    QimPtr<GenericScreen> m_pMessageScreen;
    static inline BaseTutorial* s_pInstance = nullptr;
};
