// The heads-up display of a match: one manager that owns every HUD graphic and draws the
// numbered elements the game shows and hides (the weapon panel, the wind bar, the clocks, the
// team bars, the arrow, the aiming cursor and the touch buttons), the creatures' labels and
// damage numbers, the commentary line and the turn boxes. What the game asked for is kept as
// bits in a small state block that goes into every snapshot, and after a restore the drawing is
// rebuilt from it. Buttons of the player whose turn it is are drawn only on that player's
// device; the bits are alike everywhere.
#pragma once
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frontend/framework/windows/WindowBox.h"
#include "game/framework/BaseManager.h"
#include "game/hud/HudCommentaryLine.h"
#include "game/hud/HudSpriteRecord.h"
#include "game/hud/HudWindBar.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/app/resources/text/XTextInstance.h"
#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimPtr.h"

QIM_DECLARE_GUID(CLSID_HudMan);

struct PadState;
class HudTransMan;
class WeaponPanel;
class XSpriteSetInstance;
class Pellum;
class SoundInstance;
class LimitedSizeText;

// The hint values the turn input clears once the player has found the button they point at.
constexpr uint32_t kHudHintWeaponPanel = 0;
constexpr uint32_t kHudHintWeaponSetting = 1;

// Element ids: bit n of the element mask.
enum HudElement : uint32_t {
    kHudElementWeaponPanel = 0,
    kHudElementWindBar = 1,
    kHudElementClocks = 2,
    kHudElementTeamBars = 3,
    kHudElementArrow = 4,
    kHudElementCursor = 5,
    kHudElementWindBarAgain = 6,
    kHudElementWeaponButton = 11,
    kHudElementFireButton = 12,
    kHudElementFuseButton = 13,
    kHudElementMagnetButton = 14,
    kHudElementDropButton = 15,
    kHudElementGirderButton = 16,
    kHudElementRopeDisplay = 17,
    kHudElementJetPackDisplay = 18,
    kHudElementGoldenDonkey = 19,
};
// Per-creature kinds: the label (name and health), the damage number, the name alone.
constexpr uint32_t kHudCreatureLabel = 8, kHudCreatureDamage = 9, kHudCreatureName = 10;

class HudMan : public BaseManager {
    QIM_DECLARE_CLASS(HudMan)
public:
    static constexpr uint32_t kMaxCreatures = 16;
    static constexpr uint32_t kRecords = 137;
    static constexpr uint32_t kCursorRecord = 136;
    static constexpr uint32_t kSlots = 22;
    static constexpr int32_t kKinds = 49;

    // The snapshot block: a spare word, then slots of a value and two spare words; the last
    // slot's second spare word lies past the block. Slot 3 is spare as a whole.
    struct State {
        uint32_t auWords[1 + 3 * kSlots - 1];
    };
    static_assert(sizeof(State) == 264);
    enum Slot : uint32_t {
        kSlotElements = 0,
        kSlotLabels = 1,
        kSlotDamage = 2,
        kSlotSpare = 3,
        kSlotPanelKind = 4,
        kSlotUpdateTime = 5,
        kSlotActivities = 6
    };
    static constexpr uint32_t WordOfSlot(uint32_t slot) { return 1 + 3 * slot; }
    // Whether the word is one of the fixed spare words.
    static constexpr bool IsSpareWord(uint32_t w)
    {
        return w == 0 || (w - 1) % 3 != 0 || w == WordOfSlot(kSlotSpare);
    }

    HudMan();
    ~HudMan();
    static HudMan* GetInstance() { return s_pInstance; }

    // Builds the HUD for the match (the transition manager and the weapon panel as child tasks,
    // the meshes, texts and sprite sets) and leaves it all hidden.
    void Init() override;
    void Shutdown() override;
    // Ticks the weapon panel, the wind bar and the commentary line; returns 20.
    uint32_t Update(uint32_t gameTime) override;
    // Copies the changed sprite records into their sprite sets; returns 0.
    uint32_t FrameUpdate(uint32_t frameTime) override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    // Refuses changed spare words, label bits past the creature count, a weapon kind outside
    // -1..48 and activity ids that no activity can have.
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t*, const uint8_t*) override {}
    // Redraws from the block: elements 0-6 and the creature labels shown again, the rest of the
    // elements unmarked until the game shows them.
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseManager::GetStateSize(); }

    WeaponPanel* GetWeaponPanel() const { return m_pWeaponPanel.get(); }
    HudTransMan* GetTransMan() const { return m_pTransMan.get(); }
    HudCommentaryLine& GetCommentaryLine() { return m_Commentary; }
    HudWindBar& GetWindBar() { return m_WindBar; }
    const State& GetState() const { return m_State; }
    uint32_t GetElementMask() const { return Word(kSlotElements); }
    uint32_t GetLabelMask() const { return Word(kSlotLabels); }
    uint32_t GetDamageMask() const { return Word(kSlotDamage); }
    int32_t GetActivity(uint32_t n) const { return static_cast<int32_t>(Word(kSlotActivities + n)); }
    HudSpriteRecord& GetRecord(uint32_t i) { return m_aRecords[i]; }
    bool IsRecordChanged(uint32_t i) const { return m_auChanged[i] != 0; }
    // The turn clock's colour and scale with that many seconds left and the clock eased in by
    // that much: white above five seconds, then reddening and shrinking within each second.
    static float ClockLook(float secondsLeft, float eased, XMath::XColor4ub* pColour);
    // The x of digit record i (0-2) of a damage number of that amount for a creature at x: the
    // digits stand centred on the creature.
    static float DamageDigitX(float x, int32_t amount, uint32_t i);
    // The off-screen pointer's angle for the unit direction (dx, dy) from the screen centre to
    // what it points at: pi straight up, turning with the direction.
    static float PointerAngle(float dx, float dy);
    // The icon sheet's cell of the weapon kind as a frame: origin and size in texture units.
    static void IconFrame(int32_t kind, XMath::XCoord2f* pOrigin, XMath::XVector2f* pSize);
    // Dot k of the 26 power dots of a charging shot at that power (0-1), along the aim, spread
    // by the camera's distance: they grow, yellow turning red, from the creature outwards.
    struct PowerDot {
        XMath::XVector2f size;
        XMath::XCoord3f at;
        XMath::XColor4ub colour;
    };
    static PowerDot PowerDotOf(float power, float aimDegrees, bool facingRight, float spread, uint32_t k);
    static constexpr uint32_t kPowerDots = 26;
    XSpriteSetInstance* GetPowerDots() const { return m_pPowerDots.get(); }
    bool IsPointerOn() const { return m_bPointerOn; }
    LimitedSizeText* GetTeamName(uint32_t t) const { return t < 4 ? m_apTeamNames[t].get() : nullptr; }
    // The name shown for a team by its bar or, with bannerLine, in the get-ready banner: the
    // team's name; in a network match its player's display name, failing which nothing by the
    // bar and "Team %2d" of the team's number in the banner.
    static XString TeamDisplayName(uint32_t team, bool bannerLine);
    // A sprite set instance of the named resource on the scene layer, with room for that many
    // sprites and frames, every sprite off; null (logged) when there is no such sprite set.
    static QimPtr<XSpriteSetInstance> MakeSpriteSet(const char* pName, uint8_t scene, uint32_t sprites, uint32_t frames);
    bool IsBannerUp() const { return m_bBannerUp; }
    bool IsBannerShown() const { return m_bBannerShown; }
    float GetPointerAngle() const { return m_fPointerAngle; }
    // The fuse digit's text for the current creature's weapon: the fuse setting of the grenades,
    // else "0".
    static std::string FuseDigitText();
    // The two alphas that all creature names and health numbers share (0-255).
    float GetNameAlpha() const { return m_fNameAlpha; }
    float GetHealthAlpha() const { return m_fHealthAlpha; }
    XTextInstance* GetNameText(uint32_t n) const { return n < kMaxCreatures ? m_aTexts[n].pName.get() : nullptr; }
    XTextInstance* GetHealthText(uint32_t n) const { return n < kMaxCreatures ? m_aTexts[n].pHealth.get() : nullptr; }
    XTextInstance* GetTurnClock() const { return m_pTurnClock.get(); }
    XTextInstance* GetPressStart() const { return m_pPressStart.get(); }
    // Health texts rewritten since the HUD was made (a text changes only with its number).
    uint32_t m_uTextRebuilds = 0;
    // The countdown ticks sounded since the HUD was made.
    int32_t m_nCountdownSounds = 0;
    // The displayed fraction of team t's bar.
    float GetTeamFraction(uint32_t t) const { return t < 4 ? m_afTeamFraction[t] : 0.0f; }
    // The three records of creature n's label, and of its damage number.
    static uint32_t LabelRecord(uint32_t n, uint32_t i) { return 8 + 4 * n + 1 + i; }
    static uint32_t DamageRecord(uint32_t n, uint32_t i) { return 8 + 4 * n + 65 + i; }

    // The aiming cursor's screen position, where the touch translation places its region while
    // the cursor record is drawn.
    float m_fCursorX = 0.0f;
    float m_fCursorY = 0.0f;
    bool IsCursorShown() const { return m_aRecords[kCursorRecord].visible != 0; }
    // Whether the names of remote players' creatures may be shown.
    bool CanShowRemoteNames() const { return m_bShowRemoteNames; }
    bool m_bShowRemoteNames = true;

    // Marks the element shown and draws it; a shown element is left alone, except element 15
    // (the drop button), whose rule is evaluated again. Ids of 32 or more are ignored.
    void ShowElement(uint32_t id);
    void HideElement(uint32_t id);
    bool IsShown(uint32_t id) const { return id < 32 && (GetElementMask() & (1u << id)) != 0; }
    // The whole HUD off (once), and back on from the bits; refused in a demo match.
    void HideAll();
    void ShowAll();
    bool IsHiddenAll() const { return m_bHiddenAll; }
    // Around the in-game options: everything shown hidden and remembered, and shown again.
    void HideElementsForMenu();
    void RestoreElements();
    // The HUD option: while disabled the weapon and fire buttons and the rope and jet pack
    // displays are recorded but not drawn.
    void SetHudDisabled(bool disable);
    bool IsHudDisabled() const { return m_bHudDisabled; }
    // Kinds 8, 9 and 10 of creature slot n; slots past the match's creatures are ignored.
    void ShowCreatureElement(uint32_t kind, uint32_t n);
    void HideCreatureElement(uint32_t kind, uint32_t n);
    // The labels of the other living creatures off, or on again.
    void ToggleCreatureLabels();
    bool AreLabelsHidden() const { return m_bLabelsHidden; }
    void RefreshCreatureLabel(int32_t slot);
    // Writes the creature's name into its label; false when the name is not valid UTF-8.
    bool UpdateCreatureName(int32_t slot);
    // Creature n's damage number: a loss in red, a gain (negative amount) in green, none clear.
    void ShowDamageAmount(int32_t slot, int32_t amount);
    void AnnounceWaterDeath(const char* pName) { m_Commentary.PushWaterDeath(pName, IsCommentaryAllowed()); }
    // How many damage numbers were asked for.
    uint32_t m_uDamageShown = 0;

    // A commentary of the kind (the waiting texts dropped first with flush); its variant is
    // drawn even when it is not shown.
    void ShowCommentary(int32_t kind, int32_t flush)
    {
        m_nLastCommentary = kind;
        ++m_nCommentaries;
        m_Commentary.PushCommentary(kind, flush != 0, IsCommentaryAllowed());
    }
    // Commentaries show unless the HUD is hidden or a turn box stands in front of them.
    bool IsCommentaryAllowed() const
    {
        return !m_bHiddenAll && !m_bTurnPendingBox && !m_bTakingTurnBox && !m_bGetReadyBox;
    }
    // A message by its text key (or a text, which stands for itself) on the commentary line,
    // the waiting texts dropped first with flush; nothing at all when commentaries are not
    // allowed.
    void ShowMessage(const char* pTextKey, uint32_t flush = 0)
    {
        m_LastMessage = pTextKey ? pTextKey : "";
        m_Messages.push_back({m_LastMessage, flush});
        ++m_nMessages;
        if (IsCommentaryAllowed()) m_Commentary.PushText(m_LastMessage.c_str(), flush != 0);
    }
    int32_t m_nLastCommentary = -1, m_nCommentaries = 0;
    std::string m_LastMessage;
    // Every message asked for, with its flush flag.
    std::vector<std::pair<std::string, uint32_t>> m_Messages;
    int32_t m_nMessages = 0;

    // The turn-based boxes: waiting for the opponent's turn, this device taking its turn, and
    // this device's hot seat waiting for the player. Each is made on its first showing, with its
    // texts, and only shown again after; the turn-pending box is never hidden.
    enum TurnBox : uint32_t { kTurnBoxPending = 0, kTurnBoxGetReady = 1, kTurnBoxTaking = 2, kTurnBoxes = 3 };
    static constexpr uint32_t kTurnBoxLines = 3;
    void ShowTurnPendingBox();
    void ShowTakingTurnBox();
    void HideTakingTurnBox();
    void ShowGetReadyBox();
    void HideGetReadyBox();
    WindowBox* GetTurnBox(uint32_t box) const { return box < kTurnBoxes ? m_aTurnBoxes[box].pBox.get() : nullptr; }
    XTextInstance* GetTurnBoxLine(uint32_t box, uint32_t line) const
    {
        return box < kTurnBoxes && line < kTurnBoxLines ? m_aTurnBoxes[box].apLines[line].get() : nullptr;
    }
    bool m_bGetReadyBox = false;
    bool m_bTurnPendingBox = false;
    bool m_bTakingTurnBox = false;
    // The timer button shows the pause symbol instead of the turn clock.
    void ShowPauseButton(bool on);
    bool m_bPauseButton = false;

    // The weapon panel: shows elements 0, 1 and 3 with the layout (1 the tablet one); closed
    // again; a touch gives the kind touched when it is the wanted one (or any with -1), and a
    // test may script the next answer in m_nPanelTouch.
    void ShowWeaponPanel(int32_t layout);
    void DismissWeaponPanel();
    int32_t WeaponPanelTouch(const PadState* pPad, int32_t wanted);
    // Around the pause screen: the panel closed and opened again without the mask, and kept
    // ticking.
    void CloseWeaponPanelForPause();
    void ReopenWeaponPanel();
    void UpdateWeaponPanel(uint32_t gameTime);
    // With the flag the team bars leave at once; then the sprites are synced.
    void PrepareForPause(int32_t flag);
    int32_t m_nPanelTouch = -1;
    int32_t m_nLayout = 0;
    bool m_bWeaponPanelOpen = false;
    bool m_bCursorWanted = false;

    uint32_t m_aHints[2] = {1, 1};
    bool m_bPopup = false;
    // The buttons' click clocks in seconds, 1 at rest; a caller plays a click by setting 0.
    float m_fFireClickTime = 1.0f, m_fFuseClickTime = 1.0f, m_fTimerClickTime = 1.0f;
    float m_fWeaponClickTime = 1.0f, m_fDropClickTime = 1.0f;

    // Whether this device draws the turn player's buttons.
    static bool IsLocalPlayer();

    // The HUD meshes, by their use.
    enum Mesh : uint32_t {
        kMeshFire,
        kMeshFuse,
        kMeshMagnet,
        kMeshTimer,
        kMeshWeapon,
        kMeshDrop,
        kMeshRope,
        kMeshJetPack,
        kMeshDots,
        kMeshGirder,
        kMeshDonkey,
        kMeshes
    };
    XMeshInstance* GetMesh(Mesh m) const { return m_apMeshes[m].get(); }

private:
    struct CreatureLabel {
        float x = -1.0f, y = -1.0f;
        float displayedHealth = 0.0f;
        int32_t damage = 0;
        uint32_t style = 0;
        uint32_t start = 0;
        // The health the last tick saw, and the one the health text shows.
        int32_t tickHealth = 0;
        int32_t healthShown = INT32_MIN;
    };
    struct CreatureTexts {
        QimPtr<XTextInstance> pName, pHealth, pDamage;
    };

    uint32_t Word(uint32_t slot) const { return m_State.auWords[WordOfSlot(slot)]; }
    uint32_t& Word(uint32_t slot) { return m_State.auWords[WordOfSlot(slot)]; }
    void SetBit(uint32_t slot, uint32_t n, bool on);
    static uint32_t CreatureCount();
    static Pellum* CreatureOfSlot(uint32_t n);
    // The bar of team t follows this fraction of the largest starting health.
    float TeamTarget(uint32_t t) const;
    // The largest team health and the fractions, once the teams are known.
    void StartTeamFractions();
    void UpdateTeamBars(uint32_t now);
    // Runs the damage numbers: each holds an activity for 2255 ms from the tick that first sees
    // its creature's health change.
    void UpdateDamageLabels(uint32_t now);
    // Screen units per world unit.
    static float WorldToScreenScale();
    void PlaceCreatureLabels(uint32_t now);
    void PlaceCursor();
    // The turn clock, the countdown, the press-start text and the round clock.
    void UpdateClocks(uint32_t now);
    static bool IsSuddenDeathScheme();
    // A tick of the countdown once per whole second in its last five seconds: the timer tick
    // rising in pitch in the turn, the hot seat's own tick before it.
    void SoundCountdown(int32_t seconds);
    void UpdateFuseDigit();
    // The buttons' click clocks run to 1 and play their clips.
    void UpdateClickClocks(float dt);
    void UpdatePowerBar();
    // The hot seat takes the turn player's buttons away; another participant's turn-based turn
    // takes the wind bar off this device's screen.
    void HideForOtherPlayer();
    // While the results screen is up the team bars slide away where they stand, names hidden.
    void TakeDownTeamBarsForResults();
    static bool IsOtherAsyncTurn();
    // The aim angle lies strictly between -95 and 95 degrees (nothing to aim: true).
    static bool IsAimingForward();
    // The player drags or zooms the view.
    static bool IsViewSteered();
    void SetUpIconSprites();
    void SyncWeaponIcons();
    void MakeArrows();
    void UpdateOffscreenPointer();
    // The arrow's drop: 1 when it starts above the creature, 0 when it stands on it.
    float ArrowFall(uint32_t now);
    void UpdateArrows();
    void MakeBanner();
    // The Dodeda Zaziru display fills as the donkey recharges, pulses and brays once it is
    // ready, and turns gold once it has been used.
    void UpdateGoldenDonkey();
    // The teams' names, right-justified beside their bars.
    void MakeTeamNames();
    // The hot seat's banner: whose turn it is, and for a human on this device the tap that
    // starts it; the banner wipes in with the hot seat and out after it.
    void UpdateGetReadyBanner();
    void PlayBannerWipe(float duration);
    static float CameraDistance();
    // The names fade in close up and out far away, and both alphas fall while the view moves.
    void StepLabelAlphas(uint32_t n, bool labelVisible);
    static XMath::XColor4ub TeamColour(const Pellum* p);
    // A hidden, centred "Font" text in the HUD's white.
    static QimPtr<XTextInstance> MakeText(uint8_t scene, float x, float y, float scale, const char* pText, bool shadows);
    // Draws the element whose bit is set.
    void DrawElement(uint32_t id, bool local);
    void EvaluateDropButton();
    // Takes a button's meshes off this device's screen.
    void UndrawButton(uint32_t id);
    // Redraws the cursor and the buttons from the bits when the turn passes to or from this
    // device or a pause begins or ends.
    void RedrawForThisDevice();
    void SetMeshVisible(Mesh m, bool on);
    void SetFuseDigitVisible(bool on);
    // The record invisible at once, marked changed, any slide on it ended.
    void HideRecordNow(uint32_t i);
    void ShowCursorRecord(bool on);
    // Records begin and begin + 1 ... begin + count - 1 slide to the offset.
    void Slide(uint32_t record, float startY, float endY, float rate, uint8_t endVisible);
    void LayoutTeamBars();
    void SetLabelTextsVisible(uint32_t n, bool on);
    void MakeMeshes();
    void MakeTexts();
    void MakeSpriteSets();
    void SetUpRecords();
    // Copies every changed record into its sprite.
    void SyncSprites();

    QimPtr<WeaponPanel> m_pWeaponPanel;
    QimPtr<HudTransMan> m_pTransMan;
    HudWindBar m_WindBar;
    State m_State;
    HudSpriteRecord m_aRecords[kRecords];
    uint8_t m_auChanged[kRecords] = {};
    CreatureLabel m_aLabels[kMaxCreatures];
    CreatureTexts m_aTexts[kMaxCreatures];
    QimPtr<XMeshInstance> m_apMeshes[kMeshes];
    int32_t m_nPauseClip = -1;
    int32_t m_aClickClips[kMeshes] = {};
    QimPtr<XTextInstance> m_pTurnClock, m_pRoundClock, m_pFuseDigit, m_pPressStart;
    QimPtr<XSpriteSetInstance> m_pBarSprites, m_pCreatureSprites, m_pPowerDots;
    QimPtr<SoundInstance> m_pTickSound;
    int32_t m_nCountdownSecond = 0;
    static constexpr int32_t kCountdownSeconds = 6, kSampleHotSeatTick = 91, kSampleDonkeyBray = 74;
    bool m_bDonkeyCharged = true;
    // The labels stand this many world units above the creature, the name this many screen
    // units above the health; names fade in nearer than the first distance, out beyond the second.
    static constexpr float kLabelLift = 15.0f, kNameAboveHealth = 20.0f;
    static constexpr float kNearLabelDistance = 200.0f, kFarLabelDistance = 270.0f, kMidLabelDistance = 235.0f;
    static constexpr float kPowerDotSize = 0.77f, kPowerDotGrowth = 0.26653847f, kPowerDotSpacing = 1.0192307f,
                           kPowerDotReach = 5.1923075f;
    float m_fNameAlpha = 255.0f, m_fHealthAlpha = 255.0f;
    QimPtr<LimitedSizeText> m_apTeamNames[4];
    struct TurnBoxParts {
        QimPtr<WindowBox> pBox;
        QimPtr<XTextInstance> apLines[kTurnBoxLines];
    };
    TurnBoxParts m_aTurnBoxes[kTurnBoxes];
    void ShowTurnBox(uint32_t box);
    void HideTurnBox(uint32_t box);
    static constexpr uint32_t kBannerLines = 3;
    QimPtr<XMeshInstance> m_pBanner;
    QimPtr<XTextInstance> m_apBannerLines[kBannerLines];
    // The banner is up; its lines are shown (kept apart from the texts, which a device may lack,
    // so that the draw of the computer's line is the same on every device).
    bool m_bBannerUp = false, m_bBannerShown = false;
    QimPtr<XSpriteSetInstance> m_pIconSprites;
    QimPtr<XMeshInstance> m_pArrow, m_pPointer;
    uint32_t m_uArrowDeadline = 0;
    bool m_bPointerOn = false;
    float m_afPointer[3] = {};
    float m_fPointerAngle = 0.0f;
    float m_afArrowAnchor[3] = {};
    float m_afArrowColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    HudCommentaryLine m_Commentary;
    // The element mask kept while the options menu covers the match.
    uint32_t m_uMenuMask = 0;
    // The game time of the previous tick, from which the wind bar's step is measured.
    uint32_t m_uPreviousTick = 0;
    bool m_bTicked = false;
    bool m_bHiddenAll = false;
    bool m_bLabelsHidden = false;
    bool m_bHudDisabled = false;
    bool m_bShadows = true;
    bool m_bTeamBarsShown = true;
    bool m_bArrowWanted = false;
    bool m_bDrawnLocal = true, m_bDrawnPaused = false;
    static constexpr float kFillLeftEdge = 262.0f;
    float m_afTeamFraction[4] = {};
    float m_fLargestHealth = 0.0f;
    bool m_bFractionsStarted = false;
    int32_t m_nHighlightedTeam = 0;
    float m_fScale = 1.0f;
    float m_fTimerTarget = 0.0f;
    float m_fTimerEased = 0.0f;
    int32_t m_nTurnSecondsShown = -1;
    static inline HudMan* s_pInstance = nullptr;
};
