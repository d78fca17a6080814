/*
 * Takes one match from landscape generation to play, as a state machine that Update moves on one
 * step at a time. CreateWorld adds the world's managers, the waiting states hold until landscape
 * and network are ready, the teams are built, an intro message may wait for an answer, and
 * StartMatch adds the tasks that play the match. After that the children do the work and the state
 * rests at kGameLogicRunning. A restart ends the network match, removes the children and goes
 * through the same steps again in the same object. The state and the network player records sit in
 * m_State, which is saved and loaded as one block.
 */
#include "game/app/GameLogic.h"

#include <cstdio>

#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/app/GameFlow.h"
#include "game/app/PellumsPSPApp.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/save/SaveData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/LoadMan.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "game/framework/TrackedObjectRegistry.h"
#include "game/hud/BaseTutorial.h"
#include "game/hud/Tutorial1.h"
#include "game/hud/Tutorial2.h"
#include "game/hud/Tutorial3.h"
#include "game/hud/HudMan.h"
#include "game/match/MiscLogicData.h"
#include "game/match/StatsMan.h"
#include "game/match/input/ReplayMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "game/screens/match/GenericScreen.h"
#include "game/screens/match/LandscapeScreen.h"
#include "game/world/CameraMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "game/world/background/BackgroundMan.h"
#include "net/async/AsyncMatchMan.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"
#include "src/app/input/XJoystickDeviceIPhone.h"
#include "src/app/particles/ParticleService.h"
#include "src/core/object/QimDebug.h"
#include "src/core/storage/QimClock.h"

QIM_DEFINE_GUID(CLSID_GameLogic, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x04, 0x21);

QIM_BEGIN_INTERFACE_MAP(GameLogic)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(GameLogic, BaseEntity, &CLSID_GameLogic)

GameLogic* g_pGameLogic = nullptr;

namespace {

// Network manager flags the match start and the restart wait on.
// The soak test runs unattended: no message waits for a player.
constexpr uint32_t kCheatSoakTest = 13;
// The landscape flag of a scheme without destructible land.
constexpr uint32_t kLandscapeIndestructible = 1u << 0;
// Adding, answering and removing a message must all use this id to reach the same message.
constexpr const char* kMessageId = "GameLogic";

GameData* CurrentGameData() { return g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr; }
uint32_t CurrentLogicType()
{
    const GameData* game = CurrentGameData();
    return game ? game->GetLogicType() : kLogicTypeTurn;
}
// CreateWorld and StartMatch both ask this, so the answer must not change between them: the
// landscape seed, the game data and the replay all have to come from the same match. Values other
// than 1 count as a new match.
bool IsResuming() { return g_pGameDataMan && g_pGameDataMan->GetDebug().nLoadReplay == 1; }

// Without a text manager the key itself is shown.
std::string Text(const char* pKey) { return g_pTextMan ? g_pTextMan->GetText(pKey).c_str() : pKey; }

}  // namespace

// The guard word marks fields before they are set up. Init clears the placement salt and the
// players' ids and words; the reserved fields of the block and the players' reserved floats keep
// the guard word.
GameLogic::GameLogic()
{
    m_State.uReserved = kStateGuardWord;
    m_State.m_eState = kGameLogicIdle;
    m_State.m_uPlacementSalt = kStateGuardWord;
    for (uint32_t& w : m_State.aReserved) w = kStateGuardWord;
    for (GameLogicNetPlayer& p : m_State.m_NetPlayers) p.aReservedFloats[0] = p.aReservedFloats[1] = kStateGuardWord;
    g_pGameLogic = this;
    // The first landscape of the match is always generated anew.
    LandscapeScreen::s_nLastGeneration = -1;
}

GameLogic::~GameLogic()
{
    // The global is cleared only if it still points here, so destroying an old object does not
    // drop a newer one.
    if (g_pGameLogic == this) g_pGameLogic = nullptr;
}

void GameLogic::Init()
{
    m_State.m_uPlacementSalt = 0;
    // A zero id in the first record is what later tells SettleNetPlayers that this is a first
    // match and not a restart.
    for (GameLogicNetPlayer& p : m_State.m_NetPlayers) {
        p.uId = 0;
        for (uint32_t& w : p.aReserved) w = 0;
    }
    CreateWorld();
}

// Init runs before the task joins the tree, and hold keeps the object alive across both calls. The
// returned pointer is a plain one that carries no reference; it is null when the class could not
// be made.
TaskObject* GameLogic::AddChild(const GUID& clsid)
{
    TaskObject* task = CreateTaskObject(clsid);
    if (!task) return nullptr;
    QimPtr<TaskObject> hold(task);
    task->Init();
    if (g_pTaskMan) g_pTaskMan->AddTask(this, task);
    return task;
}

// Runs from Init and again after a restart, so it sets the generating flag afresh each time and
// not just in the constructor.
void GameLogic::CreateWorld()
{
    m_bGeneratingLandscape = 0;
    GameData* game = CurrentGameData();
    // A level file named in the debug settings replaces the chosen level. A resumed match
    // overrides this again below, because its level type is set later.
    if (game && !g_pGameDataMan->GetDebug().sLoadLevel.IsEmpty()) {
        game->SetLevelType(kLevelTypeImageFile);
        game->SetLevelFile(g_pGameDataMan->GetDebug().sLoadLevel.c_str());
    }
    for (const GUID* clsid : {&CLSID_ActivityMan, &CLSID_CollisionMan, &CLSID_BackgroundMan, &CLSID_LandscapeMan,
                              &CLSID_ExplosionMan, &CLSID_CameraMan})
        AddChild(*clsid);
    if (CameraMan* cameras = CameraMan::GetInstance()) cameras->SetSceneCamera(PellumsPSPApp::s_pSceneCamera);
    m_pNetworkMan = NetworkMan::GetInstance();
    m_State.m_eState = kGameLogicWaitLandscape;
    if (!game) return;
    if (IsResuming()) {
        // The interrupted match's landscape is made again from its stored seed.
        game->SetLevelType(kLevelTypeFixedRand);
        // An active turn-based match keeps its seed in its own snapshot folder; otherwise null
        // selects the default place. A seed of 0 means none was found: that is logged and the
        // set-up goes on with 0.
        AsyncMatchMan* async = AsyncMatchMan::GetActive();
        const std::string folder = async ? async->GetSnapshotFolder() : std::string();
        const uint32_t seed = SaveData::LoadSeed(async ? folder.c_str() : nullptr);
        if (seed == 0) WriteDebugOutputF("GameLogic::CreateWorld no landscape seed to resume; seed 0\n");
        game->SetRandLandSeed(seed);
    }
    // Only the quick random type takes a new seed from the clock; the other two random types use
    // the seed already in the game data. Other level types leave the flag at 0, so no landscape
    // screen is made and IsLandscapeReady is true at once. The seed is set before the screen is
    // added, since adding it runs its Init.
    switch (game->GetLevelType()) {
    case kLevelTypeQuickRand:
        game->SetRandLandSeed(static_cast<uint32_t>(GetMilliseconds()));
        m_bGeneratingLandscape = 1;
        break;
    case kLevelTypeElectRand:
    case kLevelTypeFixedRand: m_bGeneratingLandscape = 1; break;
    default: break;
    }
    if (m_bGeneratingLandscape) m_pLandscapeScreen = static_cast<LandscapeScreen*>(AddChild(CLSID_LandscapeScreen));
}

// While a landscape is being generated, a missing screen counts as not ready.
bool GameLogic::IsLandscapeReady() const
{
    return !m_bGeneratingLandscape || (m_pLandscapeScreen && m_pLandscapeScreen->IsReady());
}

// Input is not used up by the first taker: turn logic, tutorial and landscape screen each get it
// if they exist. Only the turn logic is tested for being suspended here.
void GameLogic::HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra)
{
    if (TurnLogic* turn = TurnLogic::GetInstance(); turn && !turn->m_bSuspended) turn->HandleInput(gameTime, flags, extra);
    if (BaseTutorial* tutorial = BaseTutorial::GetInstance()) tutorial->HandleInput(gameTime, flags, extra);
    if (m_pLandscapeScreen) m_pLandscapeScreen->HandleInput(gameTime, flags, extra);
}

// If neither condition holds the state stays as it is, and the next Update comes back here. A
// client in an open network match moves on before its landscape is ready, because
// WaitingNetworkPlay checks that again; the host has to wait here.
void GameLogic::ContinueToPlayers()
{
    NetworkMan* net = NetworkMan::GetInstance();
    if (IsLandscapeReady()) {
        if (net) net->LoadingComplete();
        m_State.m_eState = kGameLogicWaitPlayers;
    }
    if (net && net->TestFlag(kNetworkMatchOpen) && !net->TestFlag(kNetworkHost))
        m_State.m_eState = kGameLogicWaitPlayers;
}

void GameLogic::ShowMessage(const std::string& text)
{
    if (GenericScreen* screen = GenericScreen::GetOrCreate()) screen->AddMessage(kMessageId, text.c_str(), {0.0f, 0.0f, 0.0f}, false);
    m_State.m_eState = kGameLogicMessage;
}

void GameLogic::WaitMessage()
{
    GenericScreen* screen = GenericScreen::GetInstance();
    if (!screen) return;
    // A finger anywhere on the screen answers the message.
    if (g_bTouchActive) screen->RemoveMessage(kMessageId);
    // The answer itself is not looked at, because whatever it is the match goes on once no message
    // shows.
    screen->TakeResult(kMessageId);
    if (screen->IsShowingMessage()) return;
    screen->RemoveMessage(kMessageId);
    // The firing range's text is shown before the landscape wait, so that wait still has to be
    // done. Other messages come after the teams are built, so the match can start directly.
    if (CurrentLogicType() == kLogicTypeFireingRange)
        ContinueToPlayers();
    else
        StartMatch();
}

// Called on each Update in kGameLogicWaitPlayers; an early return for the network or the landscape
// simply tries again next time.
void GameLogic::WaitingNetworkPlay()
{
    NetworkMan* net = NetworkMan::GetInstance();
    if (m_bGeneratingLandscape) {
        if (net && net->TestFlag(kNetworkBusy)) return;
        if (net && !net->TestFlag(kNetworkMatchRunning) && !net->TestFlag(kNetworkIdle)) return;
        if (!IsLandscapeReady()) return;
        WriteDebugOutputF("GameLogic::WaitingNetworkPlay killing landscapescreen\n");
        if (m_pLandscapeScreen && g_pTaskMan) g_pTaskMan->RemoveTask(this, m_pLandscapeScreen);
        // The generating flag stays set, so with the screen gone IsLandscapeReady is now false.
        // The rest of this call must therefore leave kGameLogicWaitPlayers, and it does: to idle,
        // to the message or to running.
        m_pLandscapeScreen = nullptr;
    }
    if (CameraMan* cameras = CameraMan::GetInstance(); cameras && cameras->GetCamera()) cameras->GetCamera()->SetZoomLevel(1);
    // False means the match is being left and the state is already idle.
    if (!BuildMatchTeams()) return;
    // A resumed survival match does not show its intro again.
    if (CurrentLogicType() == kLogicTypeSurvival && SaveData::LoadSeed(nullptr) != 0) s_bSurvivalIntroShown = 1;

    const GameData* game = CurrentGameData();
    const uint32_t logic = CurrentLogicType();
    const char* welcome = logic == kLogicTypeChallenge && game ? GetWelcomeKey(game->GetCurrentChallenge()) : nullptr;
    const bool message = (logic == kLogicTypeSurvival && !s_bSurvivalIntroShown) || welcome;
    // With the soak cheat on, the survival intro and the welcome are skipped and the match starts
    // at once.
    if (!message || (g_pGameDataMan && g_pGameDataMan->IsCheatActive(kCheatSoakTest))) {
        StartMatch();
        return;
    }
    if (logic == kLogicTypeSurvival) {
        s_bSurvivalIntroShown = 1;
        ShowMessage(Text("FEText.SurvivalIntro"));
    } else {
        // welcome is not null here: a message is due and the survival case has been taken above.
        ShowMessage(GetWelcomeText(welcome));
    }
}

bool GameLogic::BuildMatchTeams()
{
    NetworkMan* net = NetworkMan::GetInstance();
    // The network teams come first because they install the session's data as the current game,
    // which the lines below then fetch and work on.
    if (net && net->TestFlag(kNetworkMatchOpen) && !BuildNetworkTeams(*net)) return false;
    if (GameData* game = CurrentGameData()) {
        if (const SchemeData* scheme = game->GetScheme()) {
            game->SetNumLandscapeGuns(scheme->GetSentryGunsOnLand());
            game->SetNumLandscapeMagnets(scheme->GetMagnetsOnLand());
        }
        // A game without teams gets a quick set-up, so a match never starts empty for lack of a
        // front-end choice.
        if (game->m_Team.GetCount() == 0) {
            g_pGameDataMan->SetupQuickGame(kGameBeginner, 0);
            g_pGameDataMan->AssignTeamsToPlayers();
        }
    }
    if (g_pTaskMan) g_pTaskMan->SetGameTime(0);
    // Seeding comes after the team set-up and before StartMatch, so the match starts its random
    // sequence from the game data's own seed.
    if (const GameData* game = CurrentGameData()) SeedLogicRandom(game->GetRandomSeed());
    return true;
}

bool GameLogic::BuildNetworkTeams(NetworkMan& net)
{
    const QimPtr<GameData> mirror = net.GetMirrorGameData<GameData>();
    // A session that never sent its set-up, or sent one no match can be played from, cannot be
    // played; the match is left.
    auto leave = [this](const char* pWhy) {
        WriteDebugOutputF("GameLogic: the network session %s; leaving the match\n", pWhy);
        // 1 is kFlowRequestToFrontEnd. The idle state set next stops Update from trying the set-up
        // again while the request is pending.
        if (g_pGameFlow) g_pGameFlow->RequestTransition(1);
        m_State.m_eState = kGameLogicIdle;
        return false;
    };
    if (!mirror || !g_pGameDataMan) return leave("has no game data");
    if (mirror->GetWarzoneGame()) g_pGameDataMan->SetLockFlag(GameDataMan::kLockFlagExtraWeapons);
    const std::vector<tNetPlayer*> players = SettleNetPlayers(net);
    for (size_t k = 0; k < players.size(); ++k) {
        tNetPlayer* player = players[k];
        // A player without a slot takes its place in the sorted list: ids 9 and 5, both at -1, get
        // slots 0 and 1. A player who has no team data keeps the slot but adds no team.
        if (player->m_nTeamSlot == -1) player->m_nTeamSlot = static_cast<int32_t>(k);
        const QimPtr<TeamData> team = net.GetPlayerGameData<TeamData>(player->GetPlayerKey());
        if (!team) continue;
        team->SetPlayerID(player->GetId());
        team->SetTeamName(GetNetTeamName(*player).c_str());
        mirror->m_Team.Append(team);
    }
    // If no player brought a team, one is created so that the game data has a current team.
    if (mirror->m_Team.GetCount() == 0) {
        QimPtr<TeamData> team = g_pGameDataMan->CreateTeamData(0, 0, false, 0);
        if (team) mirror->m_Team.Append(team.get());
        mirror->SetCurrentTeam(0);
    }
    // The total is counted again from the teams actually added: teams of 4 and 3 give 7. It must
    // be set before SetGameData, which may refuse the data, and teams are assigned only once it is
    // accepted.
    uint32_t pellums = 0;
    for (uint32_t t = 0; t < mirror->m_Team.GetCount(); ++t) pellums += mirror->m_Team[t]->GetNumPellums();
    mirror->SetNumPellums(pellums);
    if (!g_pGameDataMan->SetGameData(mirror)) return leave("game data cannot be played");
    g_pGameDataMan->AssignTeamsToPlayers();
    return true;
}

// The order is the point here: managers first, then the turn logic or tutorial, then the HUD, then
// the first snapshot, and only after that stored data and the replay. PushLoadingPhase and
// BeginLoading are paired with the calls at the end, so an early return would leave loading open.
void GameLogic::StartMatch()
{
    PushLoadingPhase();
    if (g_pLoadMan) g_pLoadMan->BeginLoading(LoadMan::kMatch);
    for (const GUID* clsid : {&CLSID_PellumMan, &CLSID_WeaponMan, &CLSID_StatsMan, &CLSID_MiscLogicData, &CLSID_CrateMan})
        AddChild(*clsid);
    const GameData* game = CurrentGameData();
    switch (CurrentLogicType()) {
    case kLogicTypeTurn:
    case kLogicTypeChallenge:
    case kLogicTypeFireingRange:
    case kLogicTypeSurvival:
    case kLogicTypeWarZone: AddChild(CLSID_TurnLogic); break;
    case kLogicTypeTutorial: {
        static const GUID* const lessons[] = {&CLSID_Tutorial1, &CLSID_Tutorial2, &CLSID_Tutorial3};
        const uint32_t code = game ? game->GetLevelCode() : 0;
        // Level codes 0 to 2 pick a lesson of their own and 3 or more the base tutorial. Without
        // game data the code is 0.
        AddChild(code < 3 ? *lessons[code] : CLSID_BaseTutorial);
        break;
    }
    default: break;
    }
    AddChild(CLSID_HudMan);
    if (g_pReplayMan) g_pReplayMan->CaptureSnapshot(0);
    if (g_pGameDataMan) {
        // A resumed match reads the stored game data; a new one overwrites it.
        if (IsResuming())
            g_pGameDataMan->LoadGameData();
        else
            g_pGameDataMan->StoreGameData();
    }
    if (const SchemeData* scheme = g_pGameDataMan ? g_pGameDataMan->GetCurrentScheme() : nullptr;
        scheme && !scheme->GetDestructibleLand() && g_pLandscapeMan && g_pLandscapeMan->GetLandscape()) {
        BaseLandscape* land = g_pLandscapeMan->GetLandscape();
        // The bit is added with OR so that other flags survive: 6 becomes 7.
        land->SetFlags(land->GetFlags() | kLandscapeIndestructible);
    }
    // A resumed match plays its stored replay in place of starting a new recording.
    if (g_pReplayMan) {
        if (IsResuming())
            g_pReplayMan->StartReplay();
        else
            g_pReplayMan->StartRecording();
    }
    m_State.m_eState = kGameLogicRunning;
    if (g_pLoadMan) g_pLoadMan->EndLoading();
    PopLoadingPhase();
}

// All direct children are suspended first and a few are then woken, so a child added later is
// paused by default unless it is listed here.
void GameLogic::SuspendMatch()
{
    for (TaskObject* c = GetFirstChild(); c; c = c->GetNextSibling()) c->m_bSuspended = 1;
    // The view stays alive behind the pause screen.
    TaskObject* const awake[] = {CameraMan::GetInstance(), WaterMan::GetInstance(), BackgroundMan::GetInstance(), HudMan::GetInstance()};
    for (TaskObject* t : awake)
        if (t) t->m_bSuspended = 0;
}

// No record is kept of which children were suspended before the pause, so all of them run
// afterwards.
void GameLogic::ResumeMatch()
{
    for (TaskObject* c = GetFirstChild(); c; c = c->GetNextSibling()) c->m_bSuspended = 0;
}

// A state set in one call is acted on in the next. Idle and running fall through to the default
// and do nothing; the return value is the same for every state.
uint32_t GameLogic::Update(uint32_t)
{
    NetworkMan* net = NetworkMan::GetInstance();
    switch (m_State.m_eState) {
    case kGameLogicWaitLandscape:
        if (CurrentLogicType() == kLogicTypeFireingRange && !s_bPracticeShown) {
            ShowMessage(Text("FEText.PracticeText"));
            s_bPracticeShown = 1;
        } else {
            ContinueToPlayers();
        }
        break;
    case kGameLogicRestartWait:
        // The end of the old match was requested in RestartMatch; the new start is asked for only
        // when the network is no longer busy.
        if (!net || !net->TestFlag(kNetworkBusy)) {
            m_State.m_eState = kGameLogicRestartClear;
            if (net) net->RequestStartGame();
        }
        break;
    case kGameLogicRestartClear:
        // In an open network match the old world stays until the loading flag is up. Without a
        // network the clearing goes ahead at once.
        if (net && net->TestFlag(kNetworkMatchOpen) && !net->TestFlag(kNetworkLoading)) break;
        if (g_pTaskMan) g_pTaskMan->RemoveChildTasks(this);
        // The screen was one of the children just removed, so the pointer must not outlive it.
        m_pLandscapeScreen = nullptr;
        m_State.m_eState = kGameLogicCreateWorld;
        // The old match's effects go at once rather than play on over the new one.
        if (ParticleService* particles = ParticleService::GetInstance()) {
            particles->KillAllEmitters();
            particles->Update(0);
        }
        break;
    case kGameLogicWaitPlayers: WaitingNetworkPlay(); break;
    case kGameLogicCreateWorld: CreateWorld(); break;
    case kGameLogicMessage: WaitMessage(); break;
    default:
        break;
    }
    return 20;
}

// Returns at once; Update does the work over the next calls. This object survives the restart, and
// with it the network player records that SettleNetPlayers then matches up.
void GameLogic::RestartMatch()
{
    TrackedObjectRegistry::Reset();
    m_State.m_eState = kGameLogicRestartWait;
    if (NetworkMan* net = NetworkMan::GetInstance()) net->RequestEndMatch();
}

// The own block comes first and the base class's data right after it. LoadState and CheckState
// must keep the same layout, and the returned size covers both.
uint32_t GameLogic::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseEntity::SaveState(pBuffer + sizeof(State));
}

uint32_t GameLogic::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseEntity::LoadState(pBuffer + sizeof(State));
}

bool GameLogic::CheckState(const uint8_t* pBuffer)
{
    // Checks without changing the object. The test relies on kGameLogicRunning being the highest
    // state value, so a state added after it would be rejected.
    if (ReadStateBlock<State>(pBuffer).m_eState > kGameLogicRunning) return false;
    return BaseEntity::CheckState(pBuffer + sizeof(State));
}

// The turn logic is asked first, then the tutorial; with neither, the time is 0. GetElapsedTime
// has no tutorial fallback.
float GameLogic::GetTurnTimeLeft()
{
    if (TurnLogic* turn = TurnLogic::GetInstance()) return turn->GetTurnTimeSeconds();
    if (BaseTutorial* tutorial = BaseTutorial::GetInstance()) return tutorial->GetTurnTimeLeft();
    return 0.0f;
}

float GameLogic::GetRoundTimeLeft()
{
    if (TurnLogic* turn = TurnLogic::GetInstance()) return turn->GetRoundTime();
    if (BaseTutorial* tutorial = BaseTutorial::GetInstance()) return tutorial->GetRoundTimeLeft();
    return 0.0f;
}

float GameLogic::GetElapsedTime()
{
    TurnLogic* turn = TurnLogic::GetInstance();
    return turn ? turn->GetElapsedTime() : 0.0f;
}

// Returns the joined players by falling id: 3, 9, 5 become 9, 5, 3. The list order decides team
// slots and the order of teams.
std::vector<tNetPlayer*> GameLogic::SettleNetPlayers(const NetworkMan& net)
{
    std::vector<tNetPlayer*> players;
    // Counts down with the test before the decrement, which is safe for unsigned: 3 players give
    // 2, 1, 0 and none gives no pass.
    for (uint32_t i = net.GetNumPlayers(); i-- > 0;)
        if (tNetPlayer* p = net.GetPlayer(i); p && p->GetFlag(kNetPlayerJoined)) players.push_back(p);
    // Exchanges of neighbours only, so equal ids keep their order.
    for (size_t pass = 0; pass < players.size(); ++pass)
        for (size_t j = 0; j + 1 < players.size(); ++j)
            if (players[j]->GetId() < players[j + 1]->GetId()) std::swap(players[j], players[j + 1]);
    // The match has room for four players; the records would be overrun by more.
    if (players.size() > kMaxNetPlayers) {
        WriteDebugOutputF("GameLogic: %zu network players, only the first %u play\n", players.size(), kMaxNetPlayers);
        // The sort has put high ids first, so the lowest are dropped: of ids 1 to 5, player 1 does
        // not play.
        players.resize(kMaxNetPlayers);
    }

    GameLogicNetPlayer* records = m_State.m_NetPlayers;
    if (records[0].uId != 0) {
        // A restarted match: the records of players still in the session move up; the floats
        // stay where they are and the records behind keep their stale contents.
        uint32_t kept = 0;
        for (uint32_t r = 0; r < kMaxNetPlayers; ++r) {
            // Only the low byte of the record's id is used for the lookup: 0x0103 looks for player
            // 3.
            if (!net.GetPlayerById(records[r].uId & 0xFF, false)) continue;
            // With 9, 5 and 3 recorded and 5 gone, record 1 takes over 3 while record 2 still
            // holds it. The test also keeps memcpy from copying a record onto itself, which is
            // undefined.
            if (kept != r) {
                records[kept].uId = records[r].uId;
                std::memcpy(records[kept].aReserved, records[r].aReserved, sizeof records[r].aReserved);
            }
            ++kept;
        }
    } else {
        // The list was cut to kMaxNetPlayers above, so k stays within the records.
        for (size_t k = 0; k < players.size(); ++k) records[k].uId = players[k]->GetId();
    }
    return players;
}

std::string GameLogic::GetNetTeamName(const tNetPlayer& player)
{
    char name[32];
    // The team is named by player id, so id 7 gives "Team 7".
    std::snprintf(name, sizeof name, "Team %u", player.GetId());
    return name;
}

// Only the challenges listed have a welcome. Challenge 6 shows one; challenge 7 returns null and
// starts without a message.
const char* GameLogic::GetWelcomeKey(uint32_t challenge)
{
    switch (challenge) {
    case 0: return "FEText.ManhattanWelcome";
    case 6: return "FEText.MedievalWelcome";
    case 12: return "FEText.SportsWelcome";
    case 18: return "FEText.ConstructionWelcome";
    case 24: return "FEText.CheeseWelcome";
    default: return nullptr;
    }
}

// The key must not be null, so callers test GetWelcomeKey's answer first.
std::string GameLogic::GetWelcomeText(const char* pWelcomeKey)
{
    // The text layout turns the two characters backslash and n into a line break.
    return Text(pWelcomeKey) + "\\n\\n" + Text("FEText.BeginGame");
}
