/*
 * Runs the game's top-level state machine: boot, front end, match and leaving, with a timed wait
 * before each of the front end and the match. Update stores the tick's time, acts on the current
 * state and then handles at most one pending request, so a state set by a request is first acted
 * on in the next tick. The waits, the idle time before a demo and the demo's length share the one
 * deadline m_uDeadline. Bundles are tracked as bits of one mask, and the screens and managers of a
 * state are child tasks, removed before that state's bundles are unloaded.
 */
#include "game/app/GameFlow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/framework/FrontEndParserMan.h"
#include "frontend/framework/FrontendMan.h"
#include "game/ai/AIMan.h"
#include "game/app/GameLogic.h"
#include "game/app/PellumsPSPApp.h"
#include "game/app/StartUp.h"
#include "game/data/GameData.h"
#include "game/data/TeamData.h"
#include "game/data/save/SaveData.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/FadeMan.h"
#include "game/framework/LoadMan.h"
#include "game/framework/ParserMan.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "game/framework/TrackedObjectRegistry.h"
#include "game/framework/services/StudioAdServerClient.h"
#include "game/hud/HudMan.h"
#include "game/hud/ScreenDarken.h"
#include "game/match/input/PlayerMan.h"
#include "game/match/input/ReplayMan.h"
#include "game/world/audio/OpenALSoundPlayer.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/audio/TrackMan.h"
#include "game/world/background/FrontendBackground.h"
#include "game/world/generator/RandomLandscape.h"
#include "net/async/AsyncMatchMan.h"
#include "net/service/GoldenDonkeyTimer.h"
#include "net/transport/NetiPhoneAbstract.h"
#include "game/match/NetiPhoneTrophies.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"
#include "src/app/TaskManager.h"
#include "src/app/particles/ParticleService.h"
#include "src/core/object/XViewGlobals.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_GameFlow, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x01, 0x20);

QIM_BEGIN_INTERFACE_MAP(GameFlow)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(GameFlow, BaseManager, &CLSID_GameFlow)

GameFlow* g_pGameFlow = nullptr;

// The bits of this table and of the theme table go into the same mask, m_uLoadedBundles, so no two
// rows of either may share one. The themes hold 0x80 to 0x100000.
const GameFlow::BundleEntry GameFlow::s_Bundles[kBundleRows] = {
    {"bundles:/GameBundle.bdl", 0x00400000u},    {"bundles:/IPadGame.bdl", 0x00800000u},
    {"bundles:/NormalGame.bdl", 0x04000000u},    {"bundles:/IPadFrontend.bdl", 0x01000000u},
    {"bundles:/NormalFrontend.bdl", 0x08000000u}, {"bundles:/FrontEndBundle.bdl", 0x00200000u},
    {"bundles:/SuperBundle.bdl", 0x00000002u},   {"bundles:/IPadSuper.bdl", 0x02000000u},
    {"bundles:/NormalSuper.bdl", 0x10000000u},   {"bundles:/Temp.bdl", 0x00000020u},
    {"bundles:/HiFi.bdl", 0x00000040u},          {"bundles:/HiFiIphone4.bdl", 0x20000000u},
};

// Row order matters: LoadAllLandscapeBundles loads rows 0 to 5 or 0 to 13. Themes are looked up by
// the first column, which need not match the file name, as the last row shows.
const ThemeBundleEntry GameFlow::s_Themes[kNumThemes] = {
    {"Manhattan", "bundles:/ManhattanTheme.bdl", 0x00000080u},
    {"Medieval", "bundles:/MedievalTheme.bdl", 0x00000100u},
    {"Sport", "bundles:/SportTheme.bdl", 0x00000200u},
    {"Construction", "bundles:/ConstructionTheme.bdl", 0x00000400u},
    {"Cheese", "bundles:/CheeseTheme.bdl", 0x00000800u},
    {"England", "bundles:/EnglandTheme.bdl", 0x00001000u},
    {"Warzone", "bundles:/WarzoneTheme.bdl", 0x00002000u},
    {"Arctic", "bundles:/ArcticTheme.bdl", 0x00004000u},
    {"London", "bundles:/LondonTheme.bdl", 0x00008000u},
    {"Hawaii", "bundles:/HawaiiTheme.bdl", 0x00010000u},
    {"Space", "bundles:/SpaceTheme.bdl", 0x00020000u},
    {"Hell", "bundles:/HellTheme.bdl", 0x00040000u},
    {"Jungle", "bundles:/JungleTheme.bdl", 0x00080000u},
    {"Vidar", "bundles:/FortsTheme.bdl", 0x00100000u},
};

namespace {

// Carries the extra-weapons unlock across an interrupted match.
constexpr const char* kExtraWeaponsKey = "WDZLvC";
// The front end's title music, one drawn at random each time it opens.
constexpr const char* kTitleTracks[] = {"Manhattan", "Medieval", "Sport", "Construction", "Cheese"};

bool IsTablet() { return GameDataMan::IsIPad(); }
bool IsResuming() { return g_pGameDataMan && g_pGameDataMan->GetDebug().nLoadReplay == 1; }
bool IsSoakRunning() { return g_pGameDataMan && g_pGameDataMan->IsCheatActive(GameFlow::kSoakCheat); }
bool IsNetworkMatch() { return NetworkMan::IsMatchOpen(); }

// Whether a team of the match set-up is played by the computer.
bool HasComputerTeam(GameDataMan* pData)
{
    GameData* game = pData ? pData->GetGameData() : nullptr;
    if (!game) return false;
    // Empty team slots are skipped; a control value other than 0 counts as the computer.
    for (uint32_t i = 0; i < game->m_Team.GetCount(); ++i)
        if (game->m_Team[i] && game->m_Team[i]->GetControl() != 0) return true;
    return false;
}

// The emitters go at once rather than fading out over the next frames.
void KillParticles(uint32_t time)
{
    ParticleService* particles = ParticleService::GetInstance();
    if (!particles) return;
    particles->KillAllEmitters();
    particles->Update(time);
}

uint32_t EngineTime() { return g_pTaskManager ? g_pTaskManager->GetCurrentTime() : 0; }

// The replay manager playing back runs the match slower.
void SetTimeScale(float scale)
{
    if (g_pApp) g_pApp->SetTimeScale(scale);
}

}  // namespace

GameFlow::GameFlow() { g_pGameFlow = this; }

GameFlow::~GameFlow()
{
    // Cleared only if it still points here, so destroying an older object does not unset a newer
    // one.
    if (g_pGameFlow == this) g_pGameFlow = nullptr;
}

// Records the fade in the members before passing it on to the global function of the same name.
// The call needs its leading :: or it would call this method again without end.
void GameFlow::StartFade(int32_t kind, int32_t flags, int32_t arg, float rate)
{
    m_nLastFade = kind;
    m_nLastFadeFlags = flags;
    m_nLastFadeArg = arg;
    m_fLastFadeDuration = rate;
    ++m_nFades;
    ::StartFade(kind, flags, arg, rate);
}

void GameFlow::Init()
{
    m_eState = kGameFlowIdle;
    m_eRequest = kFlowRequestNone;
    m_nPauseCount = 0;
    m_bBusy = 0;
    m_nOverlayCount = 0;
    m_NumDemoGamesPlayed = 0;
    m_pFrontendMan = nullptr;
    // Reset moves the state on from idle to boot, so the members above are set before it runs.
    Reset();
    m_bAttractDemoArmed = 0;
}

void GameFlow::Reset()
{
    m_hMiscBank = g_pSoundBankMan ? g_pSoundBankMan->LoadBank("Misc") : -1;
    if (g_pTrackMan) g_pTrackMan->GetTrack()->SetName("Title", nullptr);
    // Only the record is emptied here. From now on UnloadBundle ignores every bundle until
    // LoadBundle has loaded it again.
    m_uLoadedBundles = 0;
    m_nCurrentTheme = m_nPreviousTheme = -1;
    if (g_pParserMan) g_pParserMan->Reload();
    if (g_pGameDataMan) {
        g_pGameDataMan->Init();
        g_pGameDataMan->LoadExplosionShapes();
        g_pGameDataMan->LoadGirderShapes();
        g_pGameDataMan->LoadBoomerangShapes();
    }
    SetState(kGameFlowBoot);
    g_ResetPromptPending = true;
}

void GameFlow::SetState(uint32_t state)
{
    StateLog();
    m_eState = state;
    std::printf("GameFlow: state %u\n", state);
}

void GameFlow::StateLog()
{
    char line[64];
    // The date and time are those of compilation, so the text is the same at each call and does
    // not tell when the state changed.
    std::snprintf(line, sizeof(line), "%s %s %c%c", __DATE__, __TIME__, 's', 'e');
    m_StateText = line;
}

uint32_t GameFlow::Update(uint32_t gameTime)
{
    // Stored before anything else, because the deadlines below are compared with it and new ones
    // are counted from it.
    m_uTime = gameTime;
    NetiPhoneTrophies::Update();
    NetiPhoneAbstract* transport = NetiPhoneAbstract::GetInstance();
    transport->Update();
    AdServerTick();
    AsyncMatchMan::GetInstance()->Update();
    BaseManager::Update(gameTime);
    switch (m_eState) {
    case kGameFlowBoot: Boot(); break;
    case kGameFlowToFrontEnd:
        if (m_uTime >= m_uDeadline) {
            // At the first start the legal text stays its full time before the front end.
            if (g_pStartUp && !g_pStartUp->m_bLegalDone) break;
            if (g_pStartUp) g_pStartUp->RemoveLogos();
            m_bBusy = 0;
            EnterFrontEnd();
        }
        break;
    case kGameFlowFrontEnd: UpdateFrontEnd(); break;
    case kGameFlowToMatch:
        if (m_uTime >= m_uDeadline) {
            m_bBusy = 0;
            EnterMatch();
        }
        break;
    case kGameFlowMatch: UpdateMatch(); break;
    case kGameFlowQuitting:
        if (m_uTime >= m_uDeadline) {
            SetState(kGameFlowLeave);
        }
        break;
    case kGameFlowLeave: UpdateLeave(); break;
    default: break;
    }
    // Comes after the state's own step, so a request made by UpdateFrontEnd or UpdateMatch is
    // handled in the same tick.
    if (m_eRequest != kFlowRequestNone) ProcessRequest();

    static uint32_t s_uTicks = 0;
    char line[128];
    std::snprintf(line, sizeof(line), "%u %f %d:%d %s ver %0.3f", s_uTicks++, static_cast<double>(GetBatteryLevel()),
                  transport->GetNumPacketsReceivedLost(), transport->GetNumPacketsSendLost(),
                  transport->GetSessionState(), static_cast<double>(GetBuildVersion()));
    TakeDebugText(line);
    return kGameTickMs;
}

// Leaves a text for the next tick to show in place of the flow's own line. The lock lets another
// thread call it. Null counts as an empty text and still replaces the line.
void GameFlow::SetDebugText(const char* pText)
{
    std::lock_guard<std::mutex> lock(m_TextLock);
    m_PendingDebugText = pText ? pText : "";
    m_bDebugTextPending = true;
}

void GameFlow::TakeDebugText(const char* pOwnLine)
{
    std::lock_guard<std::mutex> lock(m_TextLock);
    m_DebugText = pOwnLine;
    // A pending text is shown for one tick: the flag is dropped below, and the next tick puts the
    // flow's own line back unless a new text has come in.
    if (!m_bDebugTextPending) return;
    m_DebugText = m_PendingDebugText;
    m_bDebugTextPending = false;
}

std::string GameFlow::GetDebugText() const
{
    std::lock_guard<std::mutex> lock(m_TextLock);
    return m_DebugText;
}

void GameFlow::RequestTransition(uint32_t request)
{
    // Leaving is final: once requested, no other request can replace it. Otherwise the latest
    // request wins over one still waiting.
    if (m_eRequest == kFlowRequestLeave) return;
    switch (request) {
    case kFlowRequestNone:
    case kFlowRequestToMatch:
    case kFlowRequestQuit:
    case kFlowRequestLeave: break;
    // The seed file goes and the screen lightens when the request is made, not when it is
    // honoured, so this happens even if the request has to wait.
    case kFlowRequestToFrontEnd:
        SaveData::DeleteSeedFile(nullptr);
        ScreenDarken::Get().Lighten(true);
        break;
    default:
        // 4 names no request and could never be honoured; it would block every later one.
        std::printf("GameFlow::RequestTransition: request %u ignored\n", request);
        return;
    }
    m_eRequest = request;
}

// Honours the pending request if the current state allows it. One that does not fit stays pending
// and is tried again each tick: a request for the match made during boot waits until the front end
// is up.
void GameFlow::ProcessRequest()
{
    bool honoured = false;
    switch (m_eRequest) {
    case kFlowRequestToFrontEnd:
        if (m_eState != kGameFlowMatch) break;
        KillParticles(EngineTime());
        if (g_pLoadMan) g_pLoadMan->EndLoading();
        StartFade(1, 1, 0, kFadeRate);
        // The match's tasks must go before LeaveMatch unloads the bundles they were using.
        EndMatch();
        StartFade(2, 1, 0, kFadeRate);
        LeaveMatch();
        honoured = true;
        break;
    case kFlowRequestToMatch:
        if (m_eState != kGameFlowFrontEnd) break;
        KillParticles(EngineTime());
        StartFade(1, 1, 0, kFadeRate);
        if (g_pLoadMan) g_pLoadMan->BeginLoading(LoadMan::kFrontEndToMatch);
        TearDownFrontEnd();
        LeaveFrontEnd();
        if (g_pLoadMan) g_pLoadMan->EndLoading();
        StartFade(2, 1, 0, kFadeRate);
        honoured = true;
        break;
    case kFlowRequestQuit:
        if (m_eState != kGameFlowMatch && m_eState != kGameFlowFrontEnd) break;
        KillParticles(EngineTime());
        if (m_eState == kGameFlowMatch) EndMatch();
        else TearDownFrontEnd();
        // The quitting state gives the emptied scene time to be drawn before UpdateLeave ends the
        // app.
        m_uDeadline = m_uTime + kQuitWaitMs;
        SetState(kGameFlowQuitting);
        // Drawing belongs to the main thread: it draws the emptied scene at its next frame.
        if (g_pApp) g_pApp->RequestRender();
        honoured = true;
        break;
    case kFlowRequestLeave:
        KillParticles(EngineTime());
        SetState(kGameFlowLeave);
        honoured = true;
        break;
    default: break;
    }
    if (!honoured) StateLog();
    SetTimeScale(1.0f);
    // The leave request is kept on purpose of the test in RequestTransition and SetBusy, which
    // refuse new requests and new busy marks while it stands.
    if (honoured && m_eRequest != kFlowRequestLeave) m_eRequest = kFlowRequestNone;
}

void GameFlow::TearDownFrontEnd()
{
    if (g_pTrackMan) g_pTrackMan->StopTrack(g_pTrackMan->GetTrack());
    if (g_pTaskMan) g_pTaskMan->RemoveChildTasks(this);
    // Cleared together with the removal of the child tasks, so that HandleInput stops passing
    // input to the removed front end.
    m_pFrontendMan = nullptr;
    // Comes after the tasks are gone, since banks they still used would not count as unused.
    if (g_pSoundBankMan) g_pSoundBankMan->UnloadUnusedBanks();
}

void GameFlow::LoadBundle(const char* pPath, uint32_t bit)
{
    if (m_uLoadedBundles & bit) return;
    // A bundle that fails is logged and dropped by the loader; its bit stays clear so that a
    // later load tries the file again.
    if (LoadGameBundle(pPath)) m_uLoadedBundles |= bit;
}

void GameFlow::UnloadBundle(const char* pPath, uint32_t bit)
{
    // A bundle whose bit is clear was never loaded or is already gone, so callers may unload
    // without checking first.
    if (!(m_uLoadedBundles & bit)) return;
    QimHelp::UnloadBundle(pPath);
    m_uLoadedBundles &= ~bit;
}

TaskObject* GameFlow::AddChild(const GUID& clsid, const char* pName)
{
    TaskObject* task = CreateTaskObject(clsid);
    if (!task) {
        std::printf("GameFlow: %s could not be created\n", pName);
        return nullptr;
    }
    QimPtr<TaskObject> hold(task);
    // The task is initialised before the task manager gets it. Init therefore runs inside
    // AddChild, and the order of AddChild calls is the order in which the managers start.
    task->Init();
    if (g_pTaskMan) g_pTaskMan->AddTask(this, task);
    return task;
}

// Null when the task could not be created, so callers test the result. The member is what
// HandleInput sends input to, in the front end and in the match alike.
FrontendMan* GameFlow::AddFrontendMan()
{
    TaskObject* task = AddChild(CLSID_FrontendMan, "FrontendMan");
    m_pFrontendMan = task;
    return static_cast<FrontendMan*>(task);
}

void GameFlow::Boot()
{
    if (g_pLoadMan) g_pLoadMan->m_bLocked = 1;
    const bool tablet = IsTablet();
    LoadRow(tablet ? kRowIPadSuper : kRowNormalSuper);
    LoadRow(kRowSuper);
    if (IsHiFiDevice()) LoadRow(tablet ? kRowHiFi : kRowHiFiPhone);
    if (g_pRandomLandscape) g_pRandomLandscape->SetStartupFlag();
    // Both calls are used here for the state they lead to: LeaveMatch heads for the front end,
    // LeaveFrontEnd for the match. The debug setting thus decides where the game starts.
    if (g_pGameDataMan && g_pGameDataMan->GetDebug().uFrontend != 0) LeaveMatch();
    else LeaveFrontEnd();
    if (g_pLoadMan) {
        g_pLoadMan->m_bLocked = 0;
        g_pLoadMan->EndLoading();
    }
}

void GameFlow::LeaveMatch()
{
    UnloadRow(kRowGame);
    UnloadRow(IsTablet() ? kRowIPadGame : kRowNormalGame);
    SetState(kGameFlowToFrontEnd);
    // Update enters the front end only once this time has passed. LeaveFrontEnd does the same for
    // the match.
    m_uDeadline = m_uTime + kStateWaitMs;
}

void GameFlow::LeaveFrontEnd()
{
    UnloadRow(kRowFrontEnd);
    UnloadRow(IsTablet() ? kRowIPadFrontend : kRowNormalFrontend);
    SetState(kGameFlowToMatch);
    if (g_pGameDataMan) g_pGameDataMan->CopyUIScreenToFeedback();
    m_uDeadline = m_uTime + kStateWaitMs;
}

void GameFlow::EnterFrontEnd()
{
    // The bundles come first, so that the tasks added below find their resources loaded.
    LoadRow(IsTablet() ? kRowIPadFrontend : kRowNormalFrontend);
    LoadRow(kRowFrontEnd);
    PushLoadingPhase();
    SetState(kGameFlowFrontEnd);
    GoldenDonkeyTimer::GetInstance()->StartLookup();
    AsyncMatchMan* async = AsyncMatchMan::GetInstance();
    async->SetActive(false);
    async->ProcessCurrentMatches();
    AddChild(CLSID_PlayerMan, "PlayerMan");
    AddChild(CLSID_FrontendBackground, "FrontendBackground");
    AddChild(CLSID_FrontEndParserMan, "FrontEndParserMan");
    FrontendMan* frontend = AddFrontendMan();
    if (frontend) frontend->ShowReturnScreen();
    if (g_pGameDataMan) {
        // The player's sound settings are applied before the title track is set, so the music
        // starts under the right setting.
        if (const SaveGameData* profile = g_pGameDataMan->GetSaveGameData()) {
            SetOpenALSoundPlayerMusicFlag(profile->GetbMusic());
            SetOpenALSoundPlayerSfxEnabled(profile->GetbSFX());
        }
    }
    if (g_pTrackMan) {
        MusicTrackStudio* track = g_pTrackMan->GetTrack();
        // The remainder gives 0 to 4, one for each title track, and must change with the table.
        // The draw uses the C library's generator and so leaves the match's logic random sequence
        // alone.
        track->SetName(kTitleTracks[std::rand() % 5], nullptr);
        g_pTrackMan->SetTrack(track);
    }
    // After a match the world camera is wherever the match camera left it.
    if (frontend) frontend->ResetCamera();
    PopLoadingPhase();
    if (g_pGameDataMan) {
        // The count survives only a return from a demo or a soak run; after any other match it
        // starts again at 0. The demo flag is read here before it is cleared below.
        if (g_pGameDataMan->m_bDemoMatch == 0 && !IsSoakRunning()) m_NumDemoGamesPlayed = 0;
        g_pGameDataMan->m_bDemoMatch = 0;
    }
    // From here on the deadline is the moment at which an idle front end may start a demo match.
    m_uDeadline = m_uTime + kAttractIdleMs;
}

void GameFlow::UpdateFrontEnd()
{
    if (!g_pGameDataMan) return;
    GameDataMan& data = *g_pGameDataMan;
    if (IsSoakRunning()) {
        QimPtr<TeamData> team = data.CreateTeamData(0, 0, false, 0);
        // The count is also the challenge to play. With kSoakChallenges = N the runs go 0, 1, up
        // to N - 1, and then start over at 0. It rises once per visit, since the request below
        // ends the front end in this same tick.
        if (m_NumDemoGamesPlayed >= kSoakChallenges) m_NumDemoGamesPlayed = 0;
        data.SetupChallenge(team, m_NumDemoGamesPlayed);
        ++m_NumDemoGamesPlayed;
        std::printf("m_NumDemoGamesPlayed %d\n", static_cast<int>(m_NumDemoGamesPlayed));
        if (m_eRequest != kFlowRequestLeave) RequestTransition(kFlowRequestToMatch);
        return;
    }
    if (data.IsAttractDemoEnabled() && m_bAttractDemoArmed && m_uTime >= m_uDeadline && m_NumDemoGamesPlayed <= kMaxAttractDemos) {
        const uint32_t computers = 2 + LogicRandomBelow(3);
        data.ReadDebugParameters();
        data.SetupComputerTeams(0, computers, GameDataMan::kRandomControl);
        // Makes EnterMatch set a time limit for the match and tells EnterFrontEnd afterwards that
        // it was a demo.
        data.m_bDemoMatch = 1;
        if (GameData* game = data.GetGameData()) game->SetUIScreen(kMainMenu);
        if (m_eRequest != kFlowRequestLeave) RequestTransition(kFlowRequestToMatch);
    }
}

void GameFlow::EnterMatch()
{
    LoadRow(IsTablet() ? kRowIPadGame : kRowNormalGame);
    LoadRow(kRowGame);
    GameDataMan* data = g_pGameDataMan;
    // A network match neither loads a saved game nor touches the stored weapons unlock.
    if (!IsNetworkMatch() && data) {
        SaveStore* store = SaveStore::GetInstance();
        store->SetBool(kExtraWeaponsKey, false, true);
        if (IsResuming()) {
            data->LoadGameData();
            // A turn-based match resumes with the weapons its record says, a local one with
            // what it was interrupted with.
            const bool extraWeapons =
                AsyncMatchMan::IsActive() ? AsyncMatchMan::GetInstance()->GetExtraWeaponsFlag() != 0 : store->GetBool(kExtraWeaponsKey);
            if (extraWeapons)
                data->SetLockFlag(GameDataMan::kLockFlagExtraWeapons);
            else if (AsyncMatchMan::IsActive())
                data->ClearExtraWeaponsFlag();
        } else {
            store->SetBool(kExtraWeaponsKey, data->GetLockFlag(GameDataMan::kLockFlagExtraWeapons), false);
        }
    }
    SetState(kGameFlowMatch);
    // Done before the match's tasks are added, so that what they register is not wiped.
    TrackedObjectRegistry::Reset();
    PushLoadingPhase();
    AddChild(CLSID_ReplayMan, "ReplayMan");
    // A network match gets no computer player, even if a team is set up for one.
    if (IsNetworkMatch()) SaveData::DeleteSeedFile(nullptr);
    else if (HasComputerTeam(data)) AddChild(CLSID_AIMan, "AIMan");
    AddChild(CLSID_PlayerMan, "PlayerMan");
    // Needs the player manager, so it follows its creation; the game logic is added after it and
    // finds the teams assigned.
    if (data) data->AssignTeamsToPlayers();
    AddChild(CLSID_GameLogic, "GameLogic");
    if (FrontendMan* frontend = AddFrontendMan()) frontend->SetInMatch();
    PopLoadingPhase();
    ScreenDarken::Get().Load();
    ScreenDarken::Get().Update();
    // The match clock starts at 0. The demo deadline below is therefore a plain length and not an
    // offset from the current time.
    m_uTime = 0;
    if (g_pTaskMan) g_pTaskMan->SetGameTime(0);
    if (data && data->m_bDemoMatch) m_uDeadline = kDemoMatchMs;
    if (data) {
        // Seeded after the tasks are made, so random numbers drawn while they start up do not
        // shift the sequence the match begins with.
        if (const GameData* game = data->GetGameData()) SeedLogicRandom(game->GetRandomSeed());
        data->DetermineRankType();
        std::printf("\n\n***** RANK TYPE: %u *****\n\n", data->GetRankType());
    }
}

void GameFlow::UpdateMatch()
{
    ScreenDarken::Get().Update();
    // The flag must be tested along with the time: in an ordinary match the deadline is still the
    // one that let the match begin, and it has a meaning here only for a demo.
    if (g_pGameDataMan && g_pGameDataMan->m_bDemoMatch && m_uTime >= m_uDeadline)
        RequestTransition(kFlowRequestToFrontEnd);
}

// Takes the match's tasks down but leaves the state and the bundles alone. The caller sets what
// follows: LeaveMatch on the way to the front end, the quitting state on the way out.
void GameFlow::EndMatch()
{
    PushLoadingPhase();
    KillParticles(0);
    if (g_pTaskMan) g_pTaskMan->RemoveChildTasks(this);
    m_pFrontendMan = nullptr;
    if (g_pSoundBankMan) g_pSoundBankMan->UnloadUnusedBanks();
    PopLoadingPhase();
}

void GameFlow::UpdateLeave()
{
    // While something is busy, leaving is put off and tried again at the next tick. SetBusy
    // accepts no new busy mark by then, so the wait ends when the present one is cleared.
    if (m_bBusy) return;
    NetworkMan* net = NetworkMan::GetInstance();
    if (net) {
        net->LeaveGame();
        // The network manager is pumped here, inside the tick; a session that never goes idle
        // must not hold both threads for ever.
        uint32_t updates = 0;
        while (!net->TestFlag(kNetworkIdle) && updates < kLeaveWaitLimit) {
            net->TimedUpdate(0);
            ++updates;
        }
        if (!net->TestFlag(kNetworkIdle))
            std::printf("GameFlow: the network did not go idle after %u updates; leaving anyway\n", updates);
    }
    if (g_pTaskMan) g_pTaskMan->RemoveChildTasks(this);
    m_pFrontendMan = nullptr;
    if (g_pApp) g_pApp->Quit();
}

// The front end gets the flags unchanged, so an open overlay can still be used; only the match's
// copy may be marked as blocked.
void GameFlow::HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra)
{
    if (m_pFrontendMan) m_pFrontendMan->HandleInput(gameTime, flags, extra);
    if (g_pGameLogic) g_pGameLogic->HandleInput(gameTime, InputFlags(flags), extra);
}

uint32_t GameFlow::InputFlags(uint32_t flags) const
{
    if (m_nOverlayCount == 0) return flags;
    const NetworkMan* net = NetworkMan::GetInstance();
    const tNetPlayer* turn = net ? net->GetTurnPlayer() : nullptr;
    // With an overlay open, input to the match is blocked when the player on turn is local or
    // there is none. During a remote player's turn the flags pass through unchanged.
    return !turn || turn->GetFlag(kNetPlayerLocal) ? flags | kInputBlocked : flags;
}

void GameFlow::Pause(bool inputOnly)
{
    // Pauses nest and only the first one acts. After two calls to Pause, one Resume lowers the
    // count to 1 and everything stays paused; the second one resumes.
    if (m_nPauseCount++ != 0) return;
    if (g_pRandomLandscape) ++g_pRandomLandscape->m_nPauseCount;
    if (m_eState != kGameFlowMatch) return;
    if (HudMan* hud = HudMan::GetInstance()) hud->PrepareForPause(1);
    if (g_pGameLogic) {
        // The two kinds differ only here: the full pause also stops the particles. The replay and
        // the game clock are held in both cases.
        if (inputOnly) {
            g_pGameLogic->SuspendMatch();
        } else {
            g_pGameLogic->m_bSuspended = 1;
            if (ParticleService* particles = ParticleService::GetInstance()) particles->SetPaused(true);
        }
    }
    if (g_pReplayMan) {
        if (g_pReplayMan->IsPlaying()) SetTimeScale(1.0f);
        g_pReplayMan->m_bSuspended = 1;
    }
    if (g_pTaskMan) {
        g_pTaskMan->IncPause();
        // Remembers that this pause stopped the clock, since a pause outside a match returns
        // earlier and Resume must not start a clock it did not stop.
        m_bClockPaused = true;
    }
}

void GameFlow::Resume()
{
    // A Resume without a matching Pause is ignored, so the count cannot fall below 0.
    if (m_nPauseCount == 0 || --m_nPauseCount != 0) return;
    if (g_pRandomLandscape && g_pRandomLandscape->m_nPauseCount > 0) --g_pRandomLandscape->m_nPauseCount;
    // The game clock goes on whatever the state now: a match paused and left before its
    // resume would otherwise keep the next match's clock stopped.
    if (m_bClockPaused) {
        m_bClockPaused = false;
        if (g_pTaskMan) g_pTaskMan->DecPause();
    }
    if (m_eState != kGameFlowMatch) return;
    if (g_pGameLogic) {
        g_pGameLogic->m_bSuspended = 0;
        g_pGameLogic->ResumeMatch();
    }
    if (g_pReplayMan) {
        g_pReplayMan->m_bSuspended = 0;
        // Pause set the scale to 1, so a replay that is playing gets its own speed back.
        if (g_pReplayMan->IsPlaying()) SetTimeScale(kReplayTimeScale);
    }
    if (ParticleService* particles = ParticleService::GetInstance()) particles->SetPaused(false);
}

void GameFlow::SetBusy(bool busy)
{
    // Refused while leaving, as UpdateLeave waits for the mark to clear. Clearing it is accepted
    // at any time.
    if (busy && (m_eState == kGameFlowLeave || m_eRequest == kFlowRequestLeave)) return;
    m_bBusy = busy ? 1 : 0;
}

// Unloads the language and the bundles loaded by Boot, choosing the same rows by the same device
// tests, plus the temporary one.
void GameFlow::Shutdown()
{
    if (g_pTextMan) g_pTextMan->UnloadLanguage();
    const bool tablet = IsTablet();
    UnloadRow(tablet ? kRowIPadSuper : kRowNormalSuper);
    UnloadRow(kRowSuper);
    UnloadRow(kRowTemp);
    if (IsHiFiDevice()) UnloadRow(tablet ? kRowHiFi : kRowHiFiPhone);
}

// Gives the row of the theme, or -1 for null or an unknown name.
int32_t GameFlow::FindTheme(const char* pName)
{
    int32_t found = -1;
    for (uint32_t i = 0; pName && i < kNumThemes; ++i)
        if (std::strcmp(s_Themes[i].pName, pName) == 0) found = static_cast<int32_t>(i);
    return found;
}

void GameFlow::LoadThemeBundle(const char* pName)
{
    const int32_t row = FindTheme(pName);
    if (row == m_nCurrentTheme) return;
    // The old theme is only noted here and stays loaded until UnloadPreviousThemeBundle. Going
    // from Manhattan to Hell leaves 0 as previous and 11 as current. An unknown name makes the
    // current theme -1 and loads nothing.
    m_nPreviousTheme = m_nCurrentTheme;
    m_nCurrentTheme = row;
    if (row >= 0) LoadBundle(s_Themes[row].pPath, s_Themes[row].uBit);
}

void GameFlow::UnloadPreviousThemeBundle()
{
    if (m_nPreviousTheme < 0) return;
    UnloadBundle(s_Themes[m_nPreviousTheme].pPath, s_Themes[m_nPreviousTheme].uBit);
    // Makes a second call do nothing until the theme changes again.
    m_nPreviousTheme = -1;
}

void GameFlow::LoadAllLandscapeBundles(bool all)
{
    std::printf("\n\nRunning: LoadAllLandscapeBundles");
    // The last row to load, itself included: 5 gives the first six themes, 13 all fourteen. The
    // number has to follow the table if themes are added.
    const int32_t last = all ? 13 : 5;
    for (int32_t i = 0; i <= last; ++i)
        if (i != m_nCurrentTheme) LoadBundle(s_Themes[i].pPath, s_Themes[i].uBit);
}

void GameFlow::UnloadLandscapeBundlesExceptCurrent()
{
    std::printf("\n\nRunning: UnloadLandscapeBundlesExceptCurrent");
    // Runs over every row, whichever were loaded, since UnloadBundle skips the others. With no
    // current theme, -1 matches no row and all themes go.
    for (int32_t i = 0; i < static_cast<int32_t>(kNumThemes); ++i)
        if (i != m_nCurrentTheme) UnloadBundle(s_Themes[i].pPath, s_Themes[i].uBit);
    // The previous theme was unloaded by the loop too, so nothing is left for
    // UnloadPreviousThemeBundle.
    m_nPreviousTheme = -1;
}
