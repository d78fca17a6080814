/*
 * Runs the front end on three pieces of shared state: a stack of screen records, a queue of
 * waiting callbacks and a ring of recently released buttons. PushScreen only stores a record;
 * ShowTopScreen runs waiting callbacks and then has the top record create its screen.
 * ClearCurrentScreen removes the manager's child tasks but leaves the record, so closing a screen
 * for good takes PopScreen as well. HandleInput passes input to the first child, then looks after
 * pausing and the hidden button sequences. Much of the rest decides which screen to push after a
 * match, a menu choice or a pause.
 */
#include "frontend/framework/FrontendMan.h"

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendGame.h"
#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/popups/SaveGameUI.h"
#include "frontend/screens/StackedScreens.h"
#include "game/framework/AppLink.h"
#include "game/framework/FadeMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/TaskMan.h"
#include "game/framework/services/Analytics.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_FrontendMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x33);

QIM_BEGIN_INTERFACE_MAP(FrontendMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(FrontendMan, BaseManager, &CLSID_FrontendMan)

FrontendMan* g_pFrontendMan = nullptr;

namespace {

// The return screens (the set-up's UIScreen values) and the logic types the manager tells apart.
enum : uint32_t {
    // These must agree with the values TakeReturnScreen gives. 8 has no name here, so it ends in
    // the default case of ShowReturnFlow, as kMainMenu does.
    kSplashScreen = 0,
    kMainMenu = 1,
    kQuickGame = 2,
    kPlayGame = 3,
    kWifi = 4,
    kChallenge = 5,
    kTutorialReturn = 6,
    kPlayerReview = 7,
    kSurvival = 9,
    kWarZone = 10,
};
constexpr uint32_t kLogicTypeChallenge = 2, kLogicTypeSurvival = 4, kLogicTypeWarZone = 5;
constexpr int32_t kAdvertAfterMultiplayer = 4, kAdvertAfterLevel = 5;
// HUD elements the pause screen hides, in order, and the weapon panel's.
constexpr uint32_t kPauseHiddenElements[] = {12, 11, 15, 13, 14, 16, 19};
constexpr uint32_t kWeaponPanelElement = 11;
constexpr uint32_t kSaveBusyBit = 7;
constexpr uint32_t kChallengeTestCheat = 13;
// The "Misc" bank's menu samples.
constexpr int32_t kPopSample = 72, kHighlightSample = 88, kCursorSelectSample = 14, kCrowdSample = 8,
                  kCrowd2Sample = 9, kMineDudSample = 34, kDonkeyBraySample = 74, kSheepSample = 45;

// The flow's requests the manager makes: back to the front end, into a match.
constexpr uint32_t kRequestToFrontEnd = 1, kRequestToMatch = 2;

// Without a flow link the request is dropped, not kept for later.
void RequestTransition(uint32_t request)
{
    if (g_pFlowLink) g_pFlowLink->RequestTransition(request);
}

}  // namespace

// Button codes of the hidden sequences are pad bit numbers: the direction, shoulder and face
// buttons, never the bits every touch sets (1, 13, 17). The twelve level codes share seven
// codes and differ in their eighth; "Level 009" has nine, its first eight those of no other.
#define FRONTEND_LEVEL(n, last) {{27, 27, 29, 29, 22, 24, 22, last}, 8, &FrontendMan::OnLevelSequence<n>, "Level 00" #n}
// EnterCode takes the first match and then empties the ring, so a sequence that was the beginning
// of a longer one would keep the longer one from ever completing. A new entry must respect that:
// "Level 009" works because no eight-code entry ends in 24.
const FrontendMan::Sequence FrontendMan::s_Sequences[kSequenceCount] = {
    FRONTEND_LEVEL(1, 0),
    FRONTEND_LEVEL(2, 2),
    FRONTEND_LEVEL(3, 3),
    FRONTEND_LEVEL(4, 4),
    FRONTEND_LEVEL(5, 5),
    FRONTEND_LEVEL(6, 6),
    FRONTEND_LEVEL(7, 7),
    FRONTEND_LEVEL(8, 8),
    {{27, 27, 29, 29, 22, 24, 22, 24, 28}, 9, &FrontendMan::OnLevelSequence<9>, "Level 009"},
    {{27, 27, 29, 29, 22, 24, 22, 9}, 8, &FrontendMan::OnLevelSequence<10>, "Level 010"},
    {{27, 27, 29, 29, 22, 24, 22, 10}, 8, &FrontendMan::OnLevelSequence<11>, "Level 011"},
    {{27, 27, 29, 29, 22, 24, 22, 11}, 8, &FrontendMan::OnLevelSequence<12>, "Level 012"},
    {{25, 23, 25, 23, 26, 26, 28, 28}, 8, &FrontendMan::OnChallengeTestSequence, "Challenge Test"},
};
#undef FRONTEND_LEVEL

FrontendMan::FrontendMan() : m_Queue(kQueueSlots)
{
    g_pFrontendMan = this;
    m_uGroups = 0;
}

FrontendMan::~FrontendMan()
{
    // Released last slot first.
    for (size_t i = m_Queue.size(); i-- > 0;) m_Queue[i] = nullptr;
    if (g_pFrontendMan == this) g_pFrontendMan = nullptr;
}

FrontendMan* FrontendMan::GetInstance() { return g_pFrontendMan; }

void FrontendMan::Init()
{
    // Equal indices mean an empty ring, so buttons released before this call cannot help complete
    // a sequence.
    m_uOldestCode = m_uNextCode = 0;
    m_bInMatch = 0;
    m_bPaused = 0;
}

void FrontendMan::Shutdown()
{
    // Unlike ClearScreenStack, this releases the records from the bottom up.
    for (uint32_t i = 0; i < m_uScreenCount; ++i) m_pScreens[i].reset();
    m_uScreenCount = 0;
}

void FrontendMan::QueueCallback(const QimPtr<FrontEndCallback>& pCallback)
{
    // Refusing null here is what lets Update and DropCallbacksAimedAt call through every entry
    // they take without a test.
    if (!pCallback) return;
    const uint32_t slots = static_cast<uint32_t>(m_Queue.size());
    if (m_uQueued == slots) {
        // Full: the waiting ones move, in order, to the front of a ring twice the size.
        std::vector<QimPtr<FrontEndCallback>> grown(slots * 2);
        // In a full ring of 4 with m_uRead at 3, the entries in slots 3, 0, 1 and 2 move to 0, 1,
        // 2 and 3, and the new callback then goes to slot 4.
        for (uint32_t i = 0; i < m_uQueued; ++i) grown[i] = std::move(m_Queue[(m_uRead + i) % slots]);
        m_Queue.swap(grown);
        m_uRead = 0;
    }
    // The size is read again because the ring may just have doubled; slots still holds the old
    // size.
    m_Queue[(m_uRead + m_uQueued) % m_Queue.size()] = pCallback;
    ++m_uQueued;
}

// Callers must check m_uQueued first: on an empty queue the unsigned count would wrap below zero.
QimPtr<FrontEndCallback> FrontendMan::TakeCallback()
{
    QimPtr<FrontEndCallback> callback = std::move(m_Queue[m_uRead]);
    m_uRead = (m_uRead + 1) % static_cast<uint32_t>(m_Queue.size());
    --m_uQueued;
    return callback;
}

// The limit per pass stops callbacks that keep queueing others from holding up the frame; what is
// left waits for the next pass. A callback queued by a running one can still run in the same pass.
uint32_t FrontendMan::Update(uint32_t)
{
    // Each leaves the queue before it runs: one that clears the screen drops only those after it.
    for (uint32_t run = 0; run < kMaxCallbacksPerPass && m_uQueued; ++run) TakeCallback()->execute();
    return 20;
}

void FrontendMan::DropCallbacks()
{
    while (m_uQueued) TakeCallback();
    m_uRead = 0;
}

void FrontendMan::DropCallbacksAimedAt(const TaskObject* pTask)
{
    // The count is fixed before the loop because kept callbacks go back to the end of the same
    // ring. One full turn preserves their order: from A, B, C with B aimed at the task, A is
    // requeued, B is dropped and C is requeued, leaving A, C. The ring cannot grow here, as each
    // requeue follows a take.
    const uint32_t waiting = m_uQueued;
    for (uint32_t i = 0; i < waiting; ++i) {
        QimPtr<FrontEndCallback> callback = TakeCallback();
        if (!callback->IsAimedAt(pTask)) QueueCallback(callback);
    }
}

// Takes ownership either way: a record refused because the stack is full is destroyed on return.
// Success puts nothing on show until ShowTopScreen runs.
bool FrontendMan::PushScreen(std::unique_ptr<ScreenStack> pRecord)
{
    if (!pRecord) return false;
    if (m_uScreenCount == kMaxScreens) {
        WriteDebugOutputF("FrontendMan::PushScreen: the screen stack holds %u records; \"%s\" is refused\n", kMaxScreens,
                          pRecord->name.c_str());
        return false;
    }
    m_pScreens[m_uScreenCount++] = std::move(pRecord);
    return true;
}

// Only the record goes. The screen's tasks stay until ClearCurrentScreen, and the record beneath
// is not created here.
void FrontendMan::PopScreen()
{
    if (m_uScreenCount == 0) return;
    m_pScreens[--m_uScreenCount].reset();
}

void FrontendMan::ShowTopScreen()
{
    if (m_uScreenCount == 0) return;
    // Waiting callbacks run before the new screen exists, so what they push or pop decides which
    // record is on top when Create is called.
    Update(g_pTaskMan ? g_pTaskMan->m_uGameTime : 0);
    // A callback run just now may have emptied the stack.
    if (m_uScreenCount) m_pScreens[m_uScreenCount - 1]->Create();
}

void FrontendMan::ClearScreenStack()
{
    while (m_uScreenCount) PopScreen();
}

void FrontendMan::ClearCurrentScreen()
{
    // The waiting callbacks go first, so none is left to run after the tasks it may be aimed at
    // have been removed. A callback that itself calls this has already left the queue.
    DropCallbacks();
    if (g_pTaskMan) g_pTaskMan->RemoveChildTasks(this);
}

BaseScreen* FrontendMan::GetCurrentScreen() const
{
    // Only the first child is looked at; when it is not a BaseScreen the answer is null, even if a
    // later child is one.
    TaskObject* child = GetFirstChild();
    return child && ClassDerivesFrom(child->GetClass(), BaseScreen::GetClassObject()) ? static_cast<BaseScreen*>(child)
                                                                                      : nullptr;
}

void FrontendMan::HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra)
{
    // While that save bit is busy nothing below runs: no screen input, no pause and no code entry.
    if (SaveGameUI::IsBusy(kSaveBusyBit)) return;
    const FrontendGame& game = FrontendGame::Get();
    const uint32_t player = game.GetFrontEndPlayer();
    // The message screen has first claim on the input, and the first child gets it only when that
    // declines. The pad is read afterwards in both cases, so pausing and codes do not depend on
    // who took the input.
    if (!game.ForwardToMessageScreen(gameTime, flags, extra, player))
        if (TaskObject* screen = GetFirstChild()) screen->HandleInput(gameTime, flags, player);
    game.ReadMenuPad(&m_MenuPad, kPadReadNormal, player);
    const uint32_t released = m_MenuPad.uReleased;
    // Tested ahead of the in-match return below, since pausing is wanted exactly while a match
    // runs.
    if ((released & (1u << kPauseButton)) && MayPause()) PauseForInterruption();
    if (m_bInMatch) {
        // In a demo match the release of any button asks for the front end; in either kind of
        // match the hidden sequences are not read.
        if (game.IsDemoMatch() && released) RequestTransition(kRequestToFrontEnd);
        return;
    }
    // Buttons released in the same pass enter in bit order: a mask of 0x5 enters code 0 and then
    // code 2. Bit 31 is not looked at.
    for (int32_t code = 0; code <= 30; ++code) {
        if (!(released & (1u << code))) continue;
        EnterCode(code);
        // Any button keeps the attract demo away.
        if (g_pFlowLink) g_pFlowLink->m_uDeadline = g_pFlowLink->m_uTime + GameFlowLink::kAttractIdleMs;
    }
}

bool FrontendMan::MayPause() const
{
    // m_bPaused is part of the test so that a second press cannot push another overlay over the
    // one already open.
    if (!g_pFlowLink || g_pFlowLink->m_eState != kGameFlowMatch || m_bPaused) return false;
    // While one of these end-of-match screens exists, a pause would clear it through OpenOverlay.
    if (StatsScreen::GetInstance() || RankScreen::GetInstance() || ResultsScreen::GetInstance() ||
        AutoSaveScreen::GetInstance())
        return false;
    const FrontendGame& game = FrontendGame::Get();
    return !game.IsDemoMatch() && game.MatchAllowsPause();
}

void FrontendMan::EnterCode(int32_t code)
{
    m_Codes[m_uNextCode] = code;
    m_uNextCode = (m_uNextCode + 1) % kCodeRing;
    // Equal indices mean empty, so when the write index catches up the oldest code is given up.
    // The ring thus holds kCodeRing - 1 codes and must have at least 10 slots for the nine codes
    // of "Level 009".
    if (m_uNextCode == m_uOldestCode) m_uOldestCode = (m_uOldestCode + 1) % kCodeRing;
    // Every start still in the ring is tried, so stray presses before a sequence do no harm: 5,
    // 27, 27, 29, 29, 22, 24, 22, 0 fails from the 5 but matches "Level 001" from the first 27.
    for (uint32_t start = m_uOldestCode; start != m_uNextCode; start = (start + 1) % kCodeRing) {
        for (const Sequence& sequence : s_Sequences) {
            if (!MatchesAt(sequence, start)) continue;
            // Emptied before the action runs, so the same presses cannot count towards another
            // match.
            m_uOldestCode = m_uNextCode = 0;
            (this->*sequence.pfnAction)();
            return;
        }
    }
}

bool FrontendMan::MatchesAt(const Sequence& sequence, uint32_t start) const
{
    uint32_t at = start;
    for (uint32_t i = 0; i < sequence.count; ++i) {
        // Reaching m_uNextCode means the codes ran out before the sequence did, so a half-entered
        // sequence does not match and slots past the write index are not compared.
        if (at == m_uNextCode || m_Codes[at] != sequence.codes[i]) return false;
        at = (at + 1) % kCodeRing;
    }
    return true;
}

// The mask is cleared before the bit is set, so choosing a level replaces an earlier choice
// instead of adding to it: "Level 003" asks for bit 3 alone.
template <uint32_t kLevel>
void FrontendMan::OnLevelSequence()
{
    PlaySheepSound();
    const FrontendGame& game = FrontendGame::Get();
    game.ClearCheatMask();
    game.SetCheatBit(kLevel);
}

void FrontendMan::OnChallengeTestSequence()
{
    PlaySheepSound();
    // A toggle, with no clearing of the mask: entering the sequence a second time takes the bit
    // away again.
    FrontendGame::Get().ToggleCheatBit(kChallengeTestCheat);
}

void FrontendMan::CheckAdvert(int32_t kind)
{
    // The studio's own advert is only a fallback for when the shell showed none, so at most one of
    // the two appears.
    if (FrontendGame::ShowInterstitialAd(kind)) return;
    if (StudioAdServerClient::GetInstance()->IsAdvertReady()) StudioAdScreen::ScreenStackPush();
}

void FrontendMan::ShowReturnScreen()
{
    const FrontendGame& game = FrontendGame::Get();
    // Taking the value also resets it, so it is read once and handed on to ShowReturnFlow. With
    // the neutral answers it is 0, which leads to the attract screen.
    const uint32_t screen = game.TakeReturnScreen();
    if (screen == kSplashScreen) {
        AttractScreen::ScreenStackPush();
        return;
    }
    // Pushed first so that the start screen lies beneath whatever ShowReturnFlow adds, ready when
    // that is popped.
    StartScreen::ScreenStackPush();
    ShowReturnFlow(screen);
    StatsScreen::ResetPlayAgainCount();
}

void FrontendMan::ShowReturnFlow(uint32_t screen)
{
    const FrontendGame& game = FrontendGame::Get();
    // This case returns before ClearTeams, so the set-up screen opens with the teams of the last
    // match; every other return clears them.
    if (screen == kPlayGame) {
        game.ShowBackgroundModels();
        GameSetUp::ScreenStackPush();
        CheckAdvert(kAdvertAfterMultiplayer);
        return;
    }
    game.ClearTeams();
    game.ShowBackgroundModels();
    switch (screen) {
    case kQuickGame:
        game.SetUIScreen(kMainMenu);
        QuickStartScreen::ScreenStackPush();
        break;
    case kWifi: CheckAdvert(kAdvertAfterMultiplayer); break;
    case kChallenge:
        CampaignScreen::ScreenStackPush();
        CheckAdvert(kAdvertAfterLevel);
        break;
    case kTutorialReturn:
        // Practice goes straight back into a match, so no screen is pushed here; the set-up has to
        // be done before the request.
        game.SetupPracticeGame();
        RequestTransition(kRequestToMatch);
        break;
    case kPlayerReview:
        PlayerReview::ScreenStackPush();
        CheckAdvert(kAdvertAfterMultiplayer);
        break;
    case kSurvival: SurvivalScreen::ScreenStackPush(); break;
    case kWarZone: WarzoneScreen::ScreenStackPush(); break;
    default: break;
    }
}

void FrontendMan::EndTheMatch() { FrontendGame::Get().EndMatch(); }

void FrontendMan::ShowMatchResults(const Stat* pRows, uint32_t count)
{
    // Must precede the pushes below: LeaveOverlay removes the pause screen only while it is on top
    // of the stack.
    ClosePauseScreen();
    const auto twin = [this] {
        return GenericCallback::TwinCallback::Make(
            GenericCallback::ZeroParam<FrontendMan>::Make(this, &FrontendMan::EndTheMatch),
            GenericCallback::ZeroParam<FrontendMan>::Make(this, &FrontendMan::ClearCurrentScreen));
    };
    const QimPtr<FrontEndCallback> save = GenericCallback::ZeroParam<FrontendMan>::Make(this, &FrontendMan::RequestAutoSave);
    const QimPtr<FrontEndCallback> first = twin(), second = twin();
    const uint32_t logic = FrontendGame::Get().GetLogicType();
    // Logic types 2, 4 and 5 end on the statistics screen, all others on the results screen; both
    // receive the same three callbacks.
    if (logic == kLogicTypeChallenge || logic == kLogicTypeSurvival || logic == kLogicTypeWarZone)
        StatsScreen::ScreenStackPush(pRows, count, first, second, save);
    else
        ResultsScreen::ScreenStackPush(pRows, count, first, second, save);
}

void FrontendMan::OpenOverlay(void (*pfnPush)(bool))
{
    const FrontendGame& game = FrontendGame::Get();
    for (uint32_t element : kPauseHiddenElements) game.HideHudElement(element);
    // Set before the push so that MayPause already refuses while the overlay is being opened;
    // LeaveOverlay clears it.
    m_bPaused = 1;
    if (g_pFadeMan) g_pFadeMan->Stop();
    ClearCurrentScreen();
    pfnPush(true);
}

// Pauses without asking MayPause; HandleInput makes that check itself, and any other caller has to
// decide for itself.
void FrontendMan::PauseForInterruption() { OpenOverlay(&PauseScreen::ScreenStackPush); }

void FrontendMan::OpenGoldenDonkeyUseScreen() { OpenOverlay(&GoldenDonkeyUseScreen::ScreenStackPush); }

// With always false, the tasks and the top record go only if the pause screen is on top, so a call
// without one merely clears the paused state. With always true the top record goes whatever it is.
void FrontendMan::LeaveOverlay(bool always)
{
    if (FrontendGame::Get().IsWeaponPanelOpen()) FrontendGame::Get().ShowHudElement(kWeaponPanelElement);
    m_bPaused = 0;
    if (!always && !PauseScreen::IsOnStackTop()) return;
    ClearCurrentScreen();
    PopScreen();
}

// Pops without looking, so it must be called only while the overlay's record is on top; otherwise
// another screen's record would be lost.
void FrontendMan::CloseGoldenDonkeyUseScreen() { LeaveOverlay(true); }

void FrontendMan::ClosePauseScreen()
{
    // Also without a pause screen: a match left with the menu (or a screen opened from it)
    // still up leaves the next pause darkening as usual.
    PauseScreen::ClearDarkenedByPause();
    LeaveOverlay(false);
}

void FrontendMan::ReturnToFrontEnd() { RequestTransition(kRequestToFrontEnd); }

void FrontendMan::RequestAutoSave() { AutoSaveScreen::ScreenStackPush(); }

void FrontendMan::ResetCamera()
{
    // The target lies one unit in front of the eye, so the view runs along negative z with y up.
    AppLink::SetCameraEye(0.0f, 0.0f, 59.0f);
    AppLink::SetCameraTarget(0.0f, 0.0f, 58.0f);
    AppLink::SetCameraUp(0.0f, 1.0f, 0.0f);
}

void FrontendMan::PlayMisc(int32_t sample)
{
    // Without a flow link there is no bank handle, and -1 is passed in its place.
    AppLink::PlaySample(g_pFlowLink ? g_pFlowLink->m_hMiscBank : -1, sample);
}

void FrontendMan::PlayPopSound() { PlayMisc(kPopSample); }
void FrontendMan::PlayHighlightSound() { PlayMisc(kHighlightSample); }
void FrontendMan::PlayCursorSelectSound() { PlayMisc(kCursorSelectSample); }
void FrontendMan::PlayCrowdSound() { PlayMisc(kCrowdSample); }
void FrontendMan::PlayCrowd2Sound() { PlayMisc(kCrowd2Sample); }
void FrontendMan::PlayMineDudSound() { PlayMisc(kMineDudSample); }
void FrontendMan::PlayDonkeyBraySound() { PlayMisc(kDonkeyBraySample); }
void FrontendMan::PlaySheepSound() { PlayMisc(kSheepSample); }

void FrontendMan::GotoQuickStart()
{
    FrontendGame::Get().SetUIScreen(kMainMenu);
    QuickStartScreen::ScreenStackPush();
}

void FrontendMan::StartPractice()
{
    FrontendGame::Get().SetupPracticeGame();
    RequestTransition(kRequestToMatch);
}

void FrontendMan::GotoSinglePlayer() { SinglePlayerScreen::ScreenStackPush(); }
void FrontendMan::GotoGameSetUp() { GameSetUp::ScreenStackPush(); }
void FrontendMan::GotoOptions() { OptionsScreen::ScreenStackPush(); }
void FrontendMan::GotoGameOptions() { GameOptionsScreen::ScreenStackPush(); }

void FrontendMan::GotoHowToPlay()
{
    HelpScreen::ScreenStackPush();
    Analytics::LogEventWithParameter("Frontend", "Help", "HowToPlay", true);
}

void FrontendMan::GotoCredits() { CreditsScreen::ScreenStackPush(); }

void FrontendMan::GotoGameStyle()
{
    ManageStyleScreen::ScreenStackPush();
    Analytics::LogEventWithParameter("Frontend", "Custom", "GameStyle", true);
}

void FrontendMan::GotoTeamSettings()
{
    ManageTeamsScreen::ScreenStackPush(true);
    Analytics::LogEventWithParameter("Frontend", "Custom", "TeamSettings", true);
}

// The shop on show, then the advert client asked for the shop's advert and an interstitial.
void FrontendMan::GotoShop()
{
    ShopScreen::ScreenStackPush();
    if (StudioAdServerClient* client = StudioAdServerClient::GetInstance()) client->SetRequestLocation(kShopAdvertLocation);
    FrontendGame::ShowInterstitialAd(kShopInterstitialKind);
}
// The statistics screen is the game's: pushed by its name.
void FrontendMan::GotoOfflineStats() { BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "OfflineStatsScreen", true); }

void FrontendMan::CreateHumanTeam()
{
    // Reset before the push so that the new screen does not start from the personality of an
    // earlier team.
    m_nNewTeamPersonality = 0;
    CreateTeam::ScreenStackPush();
}

// Without a human team the selection is not passed on to the prompt, so it has to be made again
// once a team exists. The neutral game answers false and so leads to the prompt as well.
void FrontendMan::SelectGame(int32_t selection, BaseScreen* pScreen)
{
    if (FrontendGame::Get().HasUserHumanTeam()) LaunchGameSelection(selection);
    else PromptCreateTeam(pScreen);
}

void FrontendMan::LaunchGameSelection(int32_t selection)
{
    // Selection 1 requests a match directly; the others open a screen, and a value outside 0 to 7
    // does nothing.
    switch (selection) {
    case 0: GotoQuickStart(); break;
    case 1: StartPractice(); break;
    case 2: SurvivalScreen::ScreenStackPush(); break;
    case 3: CampaignScreen::ScreenStackPush(); break;
    case 4: WarzoneScreen::ScreenStackPush(); break;
    case 5: GameSetUp::ScreenStackPush(); break;
    case 6: CreateGameName::ScreenStackPush(); break;
    case 7: WifiBluetoothJoin::ScreenStackPush(); break;
    default: break;
    }
}

void FrontendMan::PromptCreateTeam(BaseScreen* pScreen)
{
    PopupConfirmWindow::ShowQuestion("CreateUserTeam", "FEText.CreateUserTeamNow", 0, pScreen,
                                     GenericCallback::ZeroParam<FrontendMan>::Make(this, &FrontendMan::AcceptCreateTeam),
                                     GenericCallback::ZeroParam<FrontendMan>::Make(this, &FrontendMan::DeclineCreateTeam),
                                     1);
}

void FrontendMan::AcceptCreateTeam()
{
    // The flag is what sets this route apart from CreateHumanTeam, and it is set before the push
    // so that the screen can already see it.
    g_bCreateTeamFromPrompt = 1;
    m_nNewTeamPersonality = 0;
    CreateTeam::ScreenStackPush();
}
