/*
 * Lets the player choose a random landscape, or follows a given seed or a network host, until a
 * landscape is both accepted and finished. Init picks one of three routes: button input in the
 * idle state, waiting for the generator, or waiting for the host's set-up. They meet in ApplySeed,
 * which hands the seed and theme to the generator and, on a host, publishes them. HandleInput
 * drives the button route, Update polls generator and network and moves the state on, and
 * FrameUpdate animates buttons and texts. The generator's state is the shared signal for showing
 * the buttons and for m_bFinished.
 */
#include "game/screens/match/LandscapeScreen.h"

#include <cmath>
#include <cstdio>

#include "frontend/framework/FrontendGame.h"
#include "frontend/framework/FrontendMan.h"
#include "game/data/GameData.h"
#include "game/data/SaveGameData.h"
#include "game/data/SchemeData.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/screens/match/GenericScreen.h"
#include "game/world/BaseMesh.h"
#include "game/world/Camera.h"
#include "game/world/CameraMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/background/BackgroundMan.h"
#include "game/world/generator/RandomLandscape.h"
#include "net/async/AsyncMatchMan.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"

QIM_DEFINE_GUID(CLSID_LandscapeScreen, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x2A);

QIM_BEGIN_INTERFACE_MAP(LandscapeScreen)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(LandscapeScreen, BaseEntity, &CLSID_LandscapeScreen)

namespace {

// Screen-space x of each button at 30a; the theme's in a forts game.
constexpr float kButtonX[LandscapeScreen::kButtonCount] = {30.0f, 120.0f, 180.0f, 240.0f, 300.0f, 360.0f, 450.0f};
// A forts game has no style or objects button, and the theme button moves into the free style
// slot: 180 here and -60 for touch repeat the style entries of the two tables.
constexpr float kFortsThemeX = 180.0f;
constexpr float kButtonY = 30.0f;
// Touch rectangles in the centred touch space: centre x and width (all at y -115, 70 high).
constexpr float kTouchX[LandscapeScreen::kButtonCount] = {-200.0f, -119.0f, -60.0f, 0.0f, 60.0f, 120.0f, 211.0f};
constexpr float kTouchWidth[LandscapeScreen::kButtonCount] = {60.0f, 55.0f, 55.0f, 55.0f, 55.0f, 55.0f, 60.0f};
constexpr float kFortsThemeTouchX = -60.0f;
// A touch counts from y -150 to -80.
constexpr float kTouchY = -115.0f, kTouchHeight = 70.0f;
constexpr float kButtonScale = 0.75f, kPressedScale = 0.65f;
constexpr float kWrapWidth = 400.0f;
// The press timers by button: theme, style, mines, objects.
constexpr uint32_t kTimedButtons[4] = {LandscapeScreen::kButtonTheme, LandscapeScreen::kButtonStyle,
                                       LandscapeScreen::kButtonMines, LandscapeScreen::kButtonObjects};
// Shared index of m_anPressMs, m_abChanged and kTimedButtons, whose orders must stay the same.
// These are not Button values: mines is 2 here but 4 as a button, since back, question and start
// have no entry.
enum Changed : uint32_t { kChangedTheme = 0, kChangedStyle, kChangedMines, kChangedObjects };

RandomLandscape* Generator() { return RandomLandscape::GetInstance(); }
// With no generator the state reads as idle, so GeneratorFinished is false and a screen waiting
// for a landscape goes on waiting.
uint32_t GeneratorState()
{
    const RandomLandscape* gen = Generator();
    return gen ? gen->m_State : uint32_t{RandomLandscape::kIdle};
}
bool GeneratorFinished() { return GeneratorState() == RandomLandscape::kFinished; }
GameData* Game() { return g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr; }
// Zero without a data manager, so a caller has to test it before using it as a divisor; an index
// compared with it then counts as no theme.
uint32_t ThemeCount() { return g_pGameDataMan ? static_cast<uint32_t>(g_pGameDataMan->GetThemes().size()) : 0; }
bool NetFlag(uint32_t bit)
{
    const NetworkMan* net = NetworkMan::GetInstance();
    return net && net->TestFlag(bit);
}

}  // namespace

// The check matters when a newer screen has already put itself in s_pInstance: destroying the
// older one must not clear that pointer.
LandscapeScreen::~LandscapeScreen()
{
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool LandscapeScreen::IsStable() const { return m_eState != kStateWaitingForLandscape && GeneratorFinished(); }

// A count between two entries goes up to the next one: with the mine table 0, 3, 8, 13, a count of
// 5 passes 0 and 3 and gives index 2, which stands for 8. A count of 20 stops at index 3, so the
// result can index the table directly.
uint8_t LandscapeScreen::CountIndex(const uint8_t (&table)[4], uint32_t count)
{
    uint8_t n = 0;
    while (n < 3 && table[n] < count) ++n;
    return n;
}

// The clip numbers do not follow the record order: record 0 shows "Theme10" and record 7 shows
// "Theme1". An index past the list shows the clip of record 0.
const char* LandscapeScreen::ThemeClipName(uint32_t theme)
{
    static const char* const kClips[] = {"Theme10", "Theme9", "Theme8", "Theme11", "Theme12", "Theme13", "Theme7",
                                         "Theme1",  "Theme2", "Theme3", "Theme4",  "Theme5",  "Theme6",  "Theme14"};
    return theme < std::size(kClips) ? kClips[theme] : kClips[0];
}

// Reads the match's set-up, then settles the route. An interactive screen stays idle and makes its
// first landscape from IdleInput; the others leave the idle state here, so their taps are not
// handled. The theme, seed and count indexes must be in place before ApplySeed, which uses them.
void LandscapeScreen::Init()
{
    GameData* game = Game();
    m_bFortsGame = g_pGameDataMan && g_pGameDataMan->GetSchemeGameType() == 1;
    // A name that is no theme keeps the first.
    const uint32_t named = game && g_pGameDataMan ? g_pGameDataMan->GetThemeIndex(game->GetThemeName().c_str()) : 0;
    // Loaded and current theme start equal, so the first ApplySeed leaves the theme name and
    // background as they are unless the theme has changed in between.
    m_uTheme = m_uLoadedTheme = m_uPreviousTheme = named < ThemeCount() ? named : 0;
    m_uObjectsIndex = CountIndex(kObjectCounts, game ? game->GetNumLandscapeObjects() : 0);
    m_uMinesIndex = CountIndex(kMineCounts, game ? game->GetNumLandscapeMines() : 0);
    // m_fAspect has to be known before CreateButtons, which multiplies the buttons' y position and
    // height by it.
    float unused = 1.0f;
    GetAspectScale(&m_fAspect, &unused);

    m_HintText.Init(240.0f, 250.0f, kSceneLayer, 0, 1, 0xFFFFFFFFu, 0xFF000000u, 0, 20.0f, 2.0f, 250.0f);
    m_uStyle = m_uPreviousStyle = 0;
    m_nClip = kMeshNoAnim;
    m_eState = kStateIdle;
    m_bAccepted = m_bFinished = false;
    m_bInteractive = true;

    const bool network = NetFlag(kNetworkMatchOpen);
    if (network) {
        m_bInteractive = NetFlag(kNetworkHost);
        // One less than the current version, so that the first Update of a waiting client sees a
        // difference and reads a set-up the host may have published before this screen was made.
        m_uDataVersion = NetworkMan::GetInstance()->GetDataVersion() - 1;
    }
    // A level type other than this one brings its own seed, so nobody chooses, not even a host,
    // and the landscape counts as accepted from the start. Only its generation is then waited for.
    if (game && game->GetLevelType() != kLevelTypeElectRand) {
        m_bInteractive = false;
        m_bAccepted = true;
    }

    m_pWipe = CreateMeshInstance("MenuWipes", 255);

    if (!m_bInteractive) {
        // A host with a seed given in advance has no host to wait for.
        if (network && !NetFlag(kNetworkHost)) {
            m_eState = kStateWaitingForHost;
        } else {
            m_eState = kStateWaitingForLandscape;
            const uint32_t logic = game ? game->GetLogicType() : kLogicTypeTurn;
            // These matches must keep the seed exactly as given. In others, unless an async match
            // is active, the seed's low three bits are replaced by style 1 or 2, which changes the
            // landscape but keeps the rest of the seed.
            const bool fixedSeed = logic == kLogicTypeChallenge || logic == kLogicTypeSurvival ||
                                   logic == kLogicTypeWarZone ||
                                   (g_pGameDataMan && g_pGameDataMan->GetDebug().nLoadReplay == 1);
            m_uSeed = game ? game->GetRandLandSeed() : 0;
            if (!fixedSeed && !AsyncMatchMan::GetActive()) {
                m_uStyle = static_cast<uint8_t>((LocalRandomU32("LandscapeScreen") & 1) + 1);
                EncodeStyle();
            }
            ApplySeed(m_uSeed);
        }
    }

    if (CameraMan* cameras = CameraMan::GetInstance(); cameras && cameras->GetCamera()) {
        Camera* camera = cameras->GetCamera();
        const float centre[3] = {camera->m_vLevelCentre.x, camera->m_vLevelCentre.y, 0.0f};
        camera->SetTarget(centre);
        camera->m_fDistance = 300.0f;
        camera->SetMode(2);
        camera->m_bSnap = 1;
    }

    if (m_pWipe) {
        const uint32_t clips = m_pWipe->GetAnimCount();
        // m_nClip receives the clip started here, and HandleInput ignores input while it plays.
        // The test on the clip count avoids a modulo by zero.
        const uint32_t r = LocalRandomU32("LandscapeScreen") / 16;
        m_pWipe->PlayAnim(clips ? r % clips : r, 0, 1.0f, &m_nClip);
    }

    m_WaitText.Init(250.0f, 160.0f, kSceneLayer, 0, 1, 0xFFFFFFFFu, 0xFF000000u, 0, 20.0f, 2.0f, 100.0f);
    m_WaitText.SetVisible(false);
    CreateButtons();
    for (bool& c : m_abChanged) c = false;
    // The buttons wait for the first finished landscape; m_bFirstTick keeps a finished state left
    // in the generator from showing them before this screen has asked for one.
    m_bButtonsHidden = m_bFirstTick = true;
    const SaveGameData* profile = g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr;
    m_bHintsOff = !profile || !profile->GetbShowHints();
    // Marking a hint as already up makes the ShowHint call below return without drawing a tip.
    m_bHintShown = game && game->GetLogicType() == kLogicTypeFireingRange;
    HideButtons();
    ShowHint();
}

// The buttons a forts game lacks keep a null pointer, which is why the code that walks m_apButtons
// tests each one. The clips set here are starting pictures; ShowButtons replaces them with those
// of the current settings.
void LandscapeScreen::CreateButtons()
{
    static const char* const kClips[kButtonCount] = {"Arrow", "Theme1", "Landscape0", "Question",
                                                     "Mine2", "Objects2", "Start"};
    for (uint32_t b = 0; b < kButtonCount; ++b) {
        m_anPressMs[b < 4 ? b : 0] = 0;
        if (m_bFortsGame && (b == kButtonStyle || b == kButtonObjects)) continue;
        m_apButtons[b] = CreateMeshInstance("MenuButtons", kSceneLayer);
        XMeshInstance* button = m_apButtons[b].get();
        if (!button) continue;
        const float x = m_bFortsGame && b == kButtonTheme ? kFortsThemeX : kButtonX[b];
        const XMath::XVector3f at = {x, kButtonY * m_fAspect, 0.0f};
        const XMath::XVector3f scale = {kButtonScale, kButtonScale * m_fAspect, 1.0f};
        button->SetPosition(&at, 0);
        button->SetScale(&scale, 0);
        button->PlayAnimByName("Base", kMeshPlayIndependent, 1.0f, nullptr);
        SetClip(b, kClips[b]);
    }
}

bool LandscapeScreen::IsButtonShown(uint32_t button) const
{
    return !(m_bFortsGame && (button == kButtonStyle || button == kButtonObjects));
}

// The name is stored even when the button has no mesh, so GetButtonClip still tells what was asked
// for. Only the theme button has a substitute: if its clip is not found, "Test" is stored and
// played instead.
void LandscapeScreen::SetClip(uint32_t button, const char* pName)
{
    m_aClipNames[button] = pName;
    XMeshInstance* mesh = m_apButtons[button].get();
    if (!mesh) return;
    uint32_t index = 0;
    if (QIM_FAILED(mesh->FindAnimClip(pName, &index)) && button == kButtonTheme) m_aClipNames[button] = "Test";
    mesh->PlayAnimByName(m_aClipNames[button].c_str(), kMeshPlayIndependent, 1.0f, nullptr);
}

// Index 0, no mines, is drawn by clip "Mine4", while indexes 1 to 3 use the clip of their own
// number. The objects button follows the same rule.
void LandscapeScreen::SetMinesClip()
{
    char name[16];
    std::snprintf(name, sizeof name, "Mine%u", m_uMinesIndex ? unsigned{m_uMinesIndex} : 4u);
    SetClip(kButtonMines, name);
}

void LandscapeScreen::SetObjectsClip()
{
    char name[16];
    std::snprintf(name, sizeof name, "Objects%u", m_uObjectsIndex ? unsigned{m_uObjectsIndex} : 4u);
    SetClip(kButtonObjects, name);
}

void LandscapeScreen::SetStyleClip()
{
    char name[16];
    std::snprintf(name, sizeof name, "Landscape%u", unsigned{m_uStyle});
    SetClip(kButtonStyle, name);
}

// Sets the pictures again from the current settings, since a theme, count or style may have
// changed since the clips were last set. The hint goes first, as tips and buttons take turns on
// the screen.
void LandscapeScreen::ShowButtons()
{
    HideHint();
    for (QimPtr<XMeshInstance>& b : m_apButtons)
        if (b) b->SetVisible(true);
    SetClip(kButtonTheme, ThemeClipName(m_uTheme));
    if (IsButtonShown(kButtonStyle)) SetStyleClip();
    SetMinesClip();
    if (IsButtonShown(kButtonObjects)) SetObjectsClip();
    SetClip(kButtonQuestion, "Question");
    SetClip(kButtonBack, "Arrow");
    SetClip(kButtonStart, "Start");
}

void LandscapeScreen::HideButtons()
{
    for (QimPtr<XMeshInstance>& b : m_apButtons)
        if (b) b->SetVisible(false);
}

// Does nothing while a tip is up, so IdleInput can call it on every tick of a generation without
// moving on to another tip.
void LandscapeScreen::ShowHint()
{
    if (m_bHintsOff || AsyncMatchMan::GetActive() || m_bHintShown) return;
    m_bHintShown = true;
    // Zero means no tip has been picked yet. After a random start the tips go in order, and the
    // number wraps: 26 gives 27, and 27 gives 27 % 27 + 1 = 1. Being static, it carries on from
    // one screen to the next.
    if (s_uHint == 0) s_uHint = 1 + LocalRandomU32("LandscapeScreen") % kHintCount;
    char key[24];
    std::snprintf(key, sizeof key, "FEText.Hint%u", s_uHint);
    XString text(key);
    m_HintText.SetText(text, m_uLastClock, kWrapWidth);
    s_uHint = s_uHint % kHintCount + 1;
}

void LandscapeScreen::HideHint()
{
    if (m_bHintsOff || !m_bHintShown) return;
    m_bHintShown = false;
    XString blank(" ");
    m_HintText.SetText(blank, m_uLastClock, kWrapWidth);
}

uint32_t LandscapeScreen::NewSeed() const
{
    RandomLandscape* gen = Generator();
    // Two statements keep the draws in order. Inside one expression the compiler could make the
    // calls either way round, and the same generator stream would then give different seeds.
    const uint32_t high = gen ? gen->NewSeed() : LocalRandomU32("LandscapeScreen");
    const uint32_t low = gen ? gen->NewSeed() : LocalRandomU32("LandscapeScreen");
    return high << 16 | low;
}

// Styles 1 to 5 are stored as 0 to 4. With style 3, seed 1000 stays 1000 in its upper bits and
// gets 2 in the low three, giving 1002. A picked style stays in m_uStyle, so a caller that wants
// to keep the random setting must put 0 back.
bool LandscapeScreen::EncodeStyle()
{
    const bool picked = m_uStyle == 0;
    if (picked) {
        // Four times in five the pick is style 1 or 2; otherwise it is drawn from all five, so
        // styles 3 to 5 come up rarely.
        if (LocalRandomU32("LandscapeScreen") % 5 != 0) {
            m_uStyle = static_cast<uint8_t>(1 + (LocalRandomU32("LandscapeScreen") & 1));
        } else {
            RandomLandscape* gen = Generator();
            m_uStyle = static_cast<uint8_t>(1 + (gen ? gen->NewSeed() : LocalRandomU32("LandscapeScreen")) % 5);
        }
    }
    // The coded seed stays within the applied range, so that applying it keeps its low bits.
    if (m_uSeed > kMaxSeed - 8) {
        // Seed 1000000005 becomes 6 here, then 0 to 4 once the style is in. Without this step
        // ApplySeed would take the remainder after coding and so change the style bits.
        m_uSeed %= kMaxSeed;
        if (m_uSeed > kMaxSeed - 8) m_uSeed -= 8;
    }
    m_uSeed = (m_uSeed & ~7u) | static_cast<uint32_t>(m_uStyle - 1);
    return picked;
}

// Works for the player's choice, a given seed and a client's copy of the host's alike. A changed
// theme is written to the match data and the background refreshed before the generator is started.
// On anything but a host the method ends before the publishing part, so a client never raises the
// landscape counter itself.
void LandscapeScreen::ApplySeed(uint32_t value)
{
    m_uSeed = value <= kMaxSeed ? value : value % kMaxSeed;
    GameData* game = Game();
    const ThemeRecord* theme = g_pGameDataMan ? g_pGameDataMan->GetTheme(m_uTheme) : nullptr;
    if (m_uTheme != m_uLoadedTheme) {
        m_uPreviousTheme = m_uTheme;
        if (game && theme) game->SetThemeName(XString(theme->Name));
        if (BackgroundMan* background = BackgroundMan::GetInstance()) background->RefreshTheme();
        m_uLoadedTheme = m_uTheme;
    }
    if (RandomLandscape* gen = Generator()) gen->Regenerate(m_uSeed, 1);
    // The ground's contact friction by theme: the first theme's -1 takes away any body's own
    // (a contact clamps the sum at 0, so bodies slide on it); every other theme adds 0.02.
    if (g_pLandscapeMan) g_pLandscapeMan->m_fFriction = m_uTheme == 0 ? -1.0f : 0.02f;
    // The host's set-up, with this landscape in it, goes to the joined devices.
    NetworkMan* net = NetworkMan::GetInstance();
    if (!net || !net->TestFlag(kNetworkHost) || !game) return;
    game->SetRandLandSeed(m_uSeed);
    // The new counter value is what tells clients that this is another landscape, even if its seed
    // is the same as before. From the initial -1 the first one published is 0.
    game->SetRandLandUpdateHack(static_cast<uint32_t>(++s_nLastGeneration));
    // The mask keeps the index inside the four-entry tables.
    game->SetNumLandscapeMines(kMineCounts[m_uMinesIndex & 3]);
    game->SetNumLandscapeObjects(kObjectCounts[m_uObjectsIndex & 3]);
    net->PublishGameData(game);
}

// The lock flag and the game type are taken over on every reading, before the counter test; the
// landscape itself only when the counter differs from the last one seen. A set-up published again
// for other reasons therefore does not restart the generator.
void LandscapeScreen::ReadHostSetUp(const GameData& mirror)
{
    if (mirror.GetWarzoneGame() && g_pGameDataMan) g_pGameDataMan->SetLockFlag(GameDataMan::kLockFlagExtraWeapons);
    const SchemeData* hostScheme = mirror.GetScheme();
    SchemeData* scheme = g_pGameDataMan ? g_pGameDataMan->GetCurrentScheme() : nullptr;
    if (hostScheme && scheme) scheme->SetGameType(hostScheme->GetGameType());
    if (mirror.GetRandLandUpdateHack() == static_cast<uint32_t>(s_nLastGeneration)) return;
    s_nLastGeneration = static_cast<int32_t>(mirror.GetRandLandUpdateHack());
    m_bAccepted = true;
    // Update has just copied the generator's state, which may belong to the previous landscape.
    // Clearing it here keeps IsReady false until a later Update has looked at the generator again.
    m_bFinished = false;
    // A name that is no theme keeps the current one.
    const uint32_t named = g_pGameDataMan ? g_pGameDataMan->GetThemeIndex(mirror.GetThemeName().c_str()) : 0;
    if (named < ThemeCount()) m_uTheme = named;
    // The host's counts go through the table index and back, so the match data ends up with table
    // values: 8 mines give index 2 and again 8.
    m_uObjectsIndex = CountIndex(kObjectCounts, mirror.GetNumLandscapeObjects());
    m_uMinesIndex = CountIndex(kMineCounts, mirror.GetNumLandscapeMines());
    if (GameData* game = Game()) {
        game->SetNumLandscapeObjects(kObjectCounts[m_uObjectsIndex]);
        game->SetNumLandscapeMines(kMineCounts[m_uMinesIndex]);
        game->SetNumLandscapeBarrels(mirror.GetNumLandscapeBarrels());
    }
    ApplySeed(mirror.GetRandLandSeed());
}

// The generator is read once at the top, so a landscape asked for during this call is judged on
// the next one. Acceptance comes from a finished landscape in the waiting state, or from the
// host's set-up, or was already given in Init.
uint32_t LandscapeScreen::Update(uint32_t)
{
    if (g_pFlowLink && g_pFlowLink->m_eState == kGameFlowLeave) {
        g_pFlowLink->SetBusy(false);
        return 1;
    }
    if (NetFlag(kNetworkLastFailed) && g_pFlowLink) g_pFlowLink->RequestTransition(1);
    if (g_pGameDataMan && g_pGameDataMan->m_bDemoMatch && m_eState != kStateWaitingForLandscape)
        m_eState = kStateWaitingForLandscape;

    const bool finished = GeneratorFinished();
    if (m_eState == kStateWaitingForLandscape) {
        if (finished) m_bAccepted = true;
        m_bFinished = finished;
    } else {
        m_bFinished = finished;
        const NetworkMan* net = NetworkMan::GetInstance();
        if (m_eState == kStateWaitingForHost && net && net->GetDataVersion() != m_uDataVersion) {
            m_uDataVersion = net->GetDataVersion();
            if (const QimPtr<GameData> mirror = net->GetMirrorGameData<GameData>()) ReadHostSetUp(*mirror);
        }
    }
    UpdateWaitText();
    // The start tap's state lasts until the end of one Update. The next Update then finds the
    // waiting state and accepts the landscape if it is finished, so the match begins no sooner
    // than the second Update after the tap.
    if (m_eState == kStateWaitingToStartLandscape) m_eState = kStateWaitingForLandscape;
    return 20;
}

// Once shown to a client, the text outlasts the generation and goes only when the network match is
// running. The visibility test keeps the text from being set again on each Update while the
// generator works.
void LandscapeScreen::UpdateWaitText()
{
    const uint32_t state = GeneratorState();
    if (state == RandomLandscape::kIdle || state == RandomLandscape::kFinished) {
        if (!m_bWaitShown) {
            m_WaitText.SetVisible(false);
        } else if (NetFlag(kNetworkMatchRunning)) {
            m_WaitText.SetVisible(false);
            m_bWaitShown = false;
        }
    } else if (!m_WaitText.IsVisible() && NetFlag(kNetworkMatchOpen) && !NetFlag(kNetworkHost)) {
        XString text("Text.ClientWait");
        m_WaitText.SetText(text, m_uLastClock, kWrapWidth);
        m_WaitText.SetVisible(true);
        m_bWaitShown = true;
    }
}

uint32_t LandscapeScreen::FrameUpdate(uint32_t clock)
{
    // The pulse swings by 8 percent, so the 0.75 scale runs between 0.69 and 0.81. One swing takes
    // 2 pi * 75, about 471 clock units.
    const float c = 1.0f + 0.08f * std::cos(static_cast<float>(clock) / 75.0f);
    const XMath::XVector3f pulse = {kButtonScale * c, kButtonScale * c * m_fAspect, 1.0f};
    const XMath::XVector3f pressed = {kPressedScale, kPressedScale * m_fAspect, 1.0f};
    // The unsigned difference stays right when the clock wraps past its maximum.
    const int32_t elapsed = static_cast<int32_t>(clock - m_uLastClock);
    m_uLastClock = clock;
    for (uint32_t t = 0; t < 4; ++t) {
        // A tap sets the timer to 200. With steps of 16 it is 8 after twelve frames, still drawn
        // pressed, and -8 after the thirteenth, when the pulse returns. Resetting to 0 stops an
        // idle timer from running ever further below zero.
        m_anPressMs[t] -= elapsed;
        const bool held = m_anPressMs[t] >= 0;
        if (!held) m_anPressMs[t] = 0;
        if (XMeshInstance* b = m_apButtons[kTimedButtons[t]].get()) b->SetScale(held ? &pressed : &pulse, 0);
    }
    for (uint32_t b : {kButtonStart, kButtonBack, kButtonQuestion})
        if (m_apButtons[b]) m_apButtons[b]->SetScale(&pulse, 0);
    m_HintText.Update(clock, false);
    m_WaitText.Update(clock, false);
    return 0;
}

// While the opening wipe plays the pad is not read at all, and outside the idle state taps do
// nothing.
void LandscapeScreen::HandleInput(uint32_t, uint32_t, uint32_t extra)
{
    if (m_pWipe && m_nClip != kMeshNoAnim && m_pWipe->IsAnimPlaying(m_nClip)) return;
    if (m_eState == kStateIdle) IdleInput(extra);
}

// The first tick shows no buttons and asks for the first landscape. Later ticks return early with
// a tip up until the generator has finished; then the buttons appear, and a tap is handled from
// that same tick on.
void LandscapeScreen::IdleInput(uint32_t serial)
{
    FrontendGame::Get().ReadMenuPad(&m_Pad, kPadReadNormal, serial);
    if (!m_bInteractive) return;
    const bool finished = GeneratorFinished();
    if (m_bButtonsHidden) {
        // Until the first landscape is asked for the generator has nothing to finish.
        if (!finished && m_bFirstLandscapeMade) {
            HideButtons();
            ShowHint();
            return;
        }
        if (finished && !m_bFirstTick) {
            ShowButtons();
            m_bButtonsHidden = false;
        }
    } else if (!m_bFirstTick) {
        HideHint();
    }
    m_bFirstTick = false;
    if (!m_bButtonsHidden && (m_Pad.uReleased & kTapReleased)) {
        // The factors are 240 / 128 and 136 / 128, which bring the raw touch into a space centred
        // on 0. Raw x -64 becomes -120 and raw y -108 becomes -114.75, inside the theme rectangle
        // from -146.5 to -91.5. In a forts game that point hits nothing, as the theme's rectangle
        // there runs from -87.5 to -32.5.
        const float x = static_cast<float>(m_Pad.aAnalogue[4]) * 1.875f;
        const float y = static_cast<float>(m_Pad.aAnalogue[5]) * 1.0625f;
        for (uint32_t b = 0; b < kButtonCount; ++b) {
            if (!IsButtonShown(b)) continue;
            const float cx = m_bFortsGame && b == kButtonTheme ? kFortsThemeTouchX : kTouchX[b];
            if (std::fabs(x - cx) <= kTouchWidth[b] / 2.0f && std::fabs(y - kTouchY) <= kTouchHeight / 2.0f) {
                OnTap(b);
                break;
            }
        }
    }
    if (!m_bFirstLandscapeMade) {
        m_bFirstLandscapeMade = true;
        m_uSeed = NewSeed();
        m_uStyle = static_cast<uint8_t>(1 + (LocalRandomU32("LandscapeScreen") & 1));
        EncodeStyle();
        ApplySeed(m_uSeed);
        // The first landscape is drawn with style 1 or 2, but the style setting goes back to 0, so
        // the button shows the random choice and the next new landscape picks again.
        m_uStyle = 0;
    }
}

// Theme and style taps change the setting, its picture and its changed flag; the landscape follows
// when the question button calls Regenerate. Mines and objects also write their count to the match
// data at once.
void LandscapeScreen::OnTap(uint32_t button)
{
    if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->PlayPopSound();
    GameData* game = Game();
    switch (button) {
    case kButtonBack:
        SetClip(kButtonBack, "Arrow");
        if (GenericScreen* messages = GenericScreen::GetOrCreate()) messages->ShowQuitPrompt();
        break;
    case kButtonTheme:
        m_anPressMs[kChangedTheme] = kPressMs;
        if (const uint32_t count = ThemeCount()) m_uTheme = (m_uTheme + 1) % count;
        SetClip(kButtonTheme, ThemeClipName(m_uTheme));
        m_abChanged[kChangedTheme] = true;
        if (m_uTheme == 5 && !GameDataMan::HasSeenEnglandTheme()) GameDataMan::SetSeenEnglandTheme();
        break;
    case kButtonStyle:
        m_anPressMs[kChangedStyle] = kPressMs;
        m_uStyle = static_cast<uint8_t>((m_uStyle + 1) % 6);
        // Style 4 is skipped, so taps go 0, 1, 2, 3, 5 and back to 0. EncodeStyle can still pick
        // it at random.
        if (m_uStyle == 4) m_uStyle = 5;
        SetStyleClip();
        m_abChanged[kChangedStyle] = true;
        break;
    case kButtonQuestion: Regenerate(); break;
    case kButtonMines:
        m_anPressMs[kChangedMines] = kPressMs;
        m_uMinesIndex = static_cast<uint8_t>((m_uMinesIndex + 1) & 3);
        if (game) game->SetNumLandscapeMines(kMineCounts[m_uMinesIndex]);
        SetMinesClip();
        m_abChanged[kChangedMines] = true;
        break;
    case kButtonObjects:
        m_anPressMs[kChangedObjects] = kPressMs;
        m_uObjectsIndex = static_cast<uint8_t>((m_uObjectsIndex + 1) & 3);
        if (game) game->SetNumLandscapeObjects(kObjectCounts[m_uObjectsIndex]);
        SetObjectsClip();
        m_abChanged[kChangedObjects] = true;
        break;
    case kButtonStart:
        HideButtons();
        ShowHint();
        m_eState = kStateWaitingToStartLandscape;
        break;
    default: break;
    }
}

// The changed flags decide whether the seed is kept. New theme, mines or objects alone reuse it; a
// changed style, or no change at all, draws a new one. The flags are cleared afterwards, so a
// second press without changes gives a new landscape.
void LandscapeScreen::Regenerate()
{
    SetClip(kButtonQuestion, "Question");
    const bool settingsOnly = (m_abChanged[kChangedTheme] || m_abChanged[kChangedMines] || m_abChanged[kChangedObjects]) &&
                              !m_abChanged[kChangedStyle];
    if (settingsOnly) {
        // The same landscape with the new settings.
        m_uPreviousStyle = m_uStyle;
    } else {
        m_uSeed = NewSeed();
        const bool picked = EncodeStyle();
        m_uPreviousStyle = m_uStyle;
        // Putting 0 back keeps the setting random for the next press, while m_uPreviousStyle holds
        // the style really used. A style the player chose is left alone.
        if (picked) m_uStyle = 0;
    }
    ApplySeed(m_uSeed);
    for (bool& c : m_abChanged) c = false;
    // Hands the buttons back to IdleInput, which shows them once the generator has finished.
    m_bButtonsHidden = true;
    HideButtons();
    ShowHint();
}

// The buttons are hidden before they are released. Later calls that walk the buttons find null
// pointers and skip them.
void LandscapeScreen::Shutdown()
{
    if (g_pFlowLink) g_pFlowLink->SetBusy(false);
    HideButtons();
    ShowHint();
    HideHint();
    for (QimPtr<XMeshInstance>& b : m_apButtons) b = nullptr;
}
