/*
 * Plays a whole turn-based match with no person at the controls and returns checksums of its state
 * along the way. The constructor builds the managers, match data, ground and creatures; Play then
 * calls Tick until the results come up or the tick limit is reached. Each Tick first lets Script
 * act on the turn logic's current state, through pad input, the held weapon's fire state and
 * pending damage, and then updates the task tree. The script's choices come from the configured
 * seed, so a match can be repeated.
 */
#include "tests/game/logic/ScriptedTurnMatch.h"

#include "tests/game/InputRoot.h"
#include "tests/game/logic/TestShapeSets.h"

#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/HeldFireState.h"
#include "tests/game/world/TestLandscape.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/save/SaveData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TaskMan.h"
#include "game/hud/HudMan.h"
#include "game/match/GameSnapshot.h"
#include "game/match/StatsMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/world/Camera.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "src/app/AppRandom.h"
#include "src/app/BaseTask.h"
#include "src/core/object/QimPtr.h"

namespace {

// The task is returned with a reference of its own, taken before Init and AddTask so that it stays
// alive through both. The caller stores it in a QimPtr and then calls Release, which leaves the
// pointer's reference.
template <class T>
T* Make(const GUID& clsid, TaskObject* pParent)
{
    T* task = static_cast<T*>(CreateTaskObject(clsid));
    task->AddRef();
    task->Init();
    g_pTaskMan->AddTask(pParent, task);
    return task;
}

}  // namespace

QimClass* ScriptedTurnMatch::RootClass() { return InputRoot::GetClassObject(); }

struct ScriptedTurnMatch::World {
    QimPtr<BaseTask> taskMan;
    GameDataMan store;
    PellumMan pellums;
    WeaponMan weapons;
    HudMan hud;
    Camera camera;
    QimPtr<TaskObject> root;
    QimPtr<ActivityMan> activities;
    QimPtr<WaterMan> water;
    QimPtr<PlayerMan> players;
    QimPtr<StatsMan> stats;
    // Crates drop on the level ground and sink into the water.
    TestLandscape land;
    std::unique_ptr<LandscapeMan> landMan;
    QimPtr<CrateMan> crates;
    bool abInPlay[kCrateBarrel][CrateMan::kSlots] = {};
    uint32_t uCratesDropped = 0;
    QimPtr<TurnLogic> turn;
    GameSnapshot snapshot;
    uint32_t uTarget = 0;
};

// The script's generator starts from the same seed as the game's logic random but is separate, so
// a draw by the script does not shift the game's own sequence.
ScriptedTurnMatch::ScriptedTurnMatch(const ScriptedTurnMatchConfig& config)
    : m_pWorld(new World), m_uScript(config.uSeed), m_uMaxTicks(config.uMaxTicks)
{
    World& w = *m_pWorld;
    if (!g_pTaskMan) w.taskMan = CreateTask(CLSID_TaskMan);
    SeedLogicRandom(config.uSeed);
    g_pTaskMan->SetGameTime(0);
    TaskObject* root = CreateTaskObject(CLSID_InputRoot);
    w.root = root;
    g_pTaskMan->SetRoot(root);
    w.activities = Make<ActivityMan>(CLSID_ActivityMan, root);
    w.activities->Release();
    w.water = Make<WaterMan>(CLSID_WaterMan, root);
    w.water->Release();
    w.players = Make<PlayerMan>(CLSID_PlayerMan, root);
    w.players->Release();
    w.stats = Make<StatsMan>(CLSID_StatsMan, root);
    w.stats->Release();

    w.store.CreateDefaultData();
    GameData* data = w.store.GetGameData();
    QimPtr<SchemeData> scheme = CreateDataObject<SchemeData>();
    QimPtr<StringName> name = CreateDataObject<StringName>();
    name->SetName("FEText.Scripted");
    scheme->SetSchemeName(name);
    GameDataMan::AddNormalWeapons(scheme);
    scheme->SetHotSeatTime(1.0f);
    scheme->SetTurnTime(8.0f);
    scheme->SetRetreatTime(2.0f);
    scheme->SetRoundTime(config.fRoundMinutes);
    scheme->SetHealthPerPellum(100);
    scheme->SetCratesPerTurn(2);
    scheme->SetHealthCrateChancePC(40);
    scheme->SetWeaponCrateChancePC(40);
    scheme->SetUtilityCrateChancePC(40);
    scheme->SetRoundsToWin(1);
    data->SetScheme(scheme);
    data->SetLogicType(kLogicTypeTurn);
    data->SetNumLandscapeMines(2);
    data->SetCurrentTeam(0xFFFFFFFFu);
    FillShapeSet(w.store.GetGirderShapes(), 4);
    for (uint32_t t = 0; t < config.uTeams && t < 4; ++t) {
        QimPtr<TeamData> team = CreateDataObject<TeamData>();
        team->SetTeamName("Team");
        team->SetNumPellums(config.uPellumsPerTeam);
        Player* player = w.players->GetMatchPlayer(t);
        team->SetPlayerID(player->m_uSerial);
        if (t == config.uComputerTeam) {
            player->SetControlKind(kPlayerComputer);
        } else {
            // A person's team listens to pad 0, the one pad Script writes to, so the same tap
            // serves whichever of them is up.
            player->m_nPadId = 0;
        }
        data->m_Team.Append(team.get());
    }
    const uint32_t creatures = config.uTeams * config.uPellumsPerTeam;
    // Creatures are numbered team by team: with four in a team, creature 5 goes to team 1 and
    // stands at x = 200. A team size of zero gives no creatures, so the division is not reached.
    for (uint32_t i = 0; i < creatures && i < 16; ++i) {
        Pellum& p = AddTestPellum(w.pellums, int32_t(i / config.uPellumsPerTeam));
        p.GetPosition()[0] = 40.0f * static_cast<float>(i);
        p.GetPosition()[1] = 100.0f;
    }
    w.weapons.m_pWeapon = static_cast<Weapon*>(CreateTaskObject(CLSID_Weapon));
    SetHeldFireState(w.weapons, 0);
    w.land.SetUnitsPerPixel(0.5f);
    w.land.NewLandscape(512, 256, false);
    w.land.Paint(0, 100, 512, 156, 255);
    w.land.FlushCellChanges();
    w.landMan = std::make_unique<LandscapeMan>(&w.land);
    w.crates = Make<CrateMan>(CLSID_CrateMan, root);
    w.crates->Release();

    w.turn = Make<TurnLogic>(CLSID_TurnLogic, root);
    w.turn->Release();
}

// The turn logic goes before the managers it works with, and the tree is cleared while the task
// manager still exists. The landscape manager was built on the address of w.land, so it is
// destroyed before the land is released.
ScriptedTurnMatch::~ScriptedTurnMatch()
{
    World& w = *m_pWorld;
    w.snapshot.Free();
    // The hand-overs' turn snapshot goes with the match.
    SaveData::GetTurnSnapshot().Free();
    SaveData::GetTurnSnapshot().m_uFlags = 0;
    w.turn = nullptr;
    w.crates = nullptr;
    w.stats = nullptr;
    w.players = nullptr;
    w.activities = nullptr;
    w.water = nullptr;
    g_pTaskMan->ClearRoot();
    w.root = nullptr;
    w.landMan.reset();
    w.land.ReleaseLandscape();
    w.taskMan = nullptr;
}

TurnLogic* ScriptedTurnMatch::Turn() const { return m_pWorld->turn.get(); }

uint32_t ScriptedTurnMatch::Deaths() const
{
    uint32_t n = 0;
    const PellumMan& pellums = m_pWorld->pellums;
    for (uint32_t i = 0; i < pellums.GetNumPellums(); ++i)
        if (!(pellums.GetPellum(i)->GetFlags() & PF_ACTIVE)) ++n;
    return n;
}

uint32_t ScriptedTurnMatch::CratesDropped() const { return m_pWorld->uCratesDropped; }
float ScriptedTurnMatch::WaterRise() const { return m_pWorld->water->m_State.m_vLevel.y - WaterMan::kStartLevel; }

// Acts on the state left by the last tick. m_uStateTicks is 1 in the first tick that finds a new
// state, so a comparison with a fixed tick below holds once per stay in that state.
void ScriptedTurnMatch::Script()
{
    World& w = *m_pWorld;
    TurnLogic& turn = *w.turn;
    const uint32_t state = turn.GetState();
    if (state != m_uLastState) m_uStateTicks = 0;
    m_uLastState = state;
    ++m_uStateTicks;
    // A linear congruential step; the low eight bits are dropped because they repeat after short
    // periods in such a generator. The result is 0 to n - 1, so n must not be zero, and each call
    // shifts what later calls get.
    auto next = [this](uint32_t n) {
        m_uScript = m_uScript * 1664525u + 1013904223u;
        return (m_uScript >> 8) % n;
    };
    Pellum* p = PellumMan::GetCurrentPellum();
    RawPadState pad;
    pad.uSource = kPadSourceLocal;
    switch (state) {
    case kTurnHotSeat:
        // The weapon the creature took up (this manager has no records) waits for its shot.
        SetHeldFireState(w.weapons, 0);
        // A person taps after a short look; the computer signals it is ready.
        if (p && p->IsAIControlled() && m_uStateTicks == 12) p->SetFlags(PF_INPUT_USED);
        if (m_uStateTicks == 8) pad.uButtons = kPadTap;
        break;
    case kTurnInTurn:
        if (m_uStateTicks == 5 && p && next(3) == 0) p->SetFlags(PF_INPUT_USED);
        // The shot comes at tick 30, 40 or 50 in rotation: m_uShot 0, 1, 2 and 3 give 30, 40, 50
        // and 30.
        if (m_uStateTicks == 30 + 10 * (m_uShot % 3)) SetHeldFireState(w.weapons, kWeaponFireBusy);
        break;
    case kTurnWeaponFired:
        // The round flies for half a second. (No activity stands for it: activity ids count on
        // across matches, so a second match in one process would save other bytes.)
        if (m_uStateTicks == 1) SetHeldFireState(w.weapons, 0);
        if (m_uStateTicks == 25) {
            ++m_uShot;
            // Two shots in three land on some creature (perhaps the shooter's own team).
            if (next(3) != 0) {
                const uint32_t n = w.pellums.GetNumPellums();
                // Each of the n tries makes a fresh draw, so a creature can come up twice. If no
                // try finds a living creature other than the shooter, the shot does no damage.
                for (uint32_t k = 0; k < n; ++k) {
                    Pellum* target = w.pellums.GetPellum((next(n) + k) % n);
                    if (target->GetHealth() > 0 && target != p) {
                        const int32_t damage = 5 + static_cast<int32_t>(next(20));
                        target->GetState().pendingDamage.v += damage;
                        turn.AddTurnHealthChange(-damage, false);
                        break;
                    }
                }
            }
            // Shots 1, 5, 9 and so on queue a girder, at 10, 50 and 90; the remainder passed first
            // is 1 each time.
            if (m_uShot % 4 == 1) turn.QueueGirder(static_cast<uint8_t>(m_uShot % 4), 10.0f * static_cast<float>(m_uShot), 50.0f);
            SetHeldFireState(w.weapons, kWeaponFireApplying);
        }
        break;
    case kTurnApplyingWeapon:
        if (turn.GetSubState() == 7) SetHeldFireState(w.weapons, kWeaponFireRetreat);
        break;
    case kTurnRetreatTime:
        SetHeldFireState(w.weapons, 0);
        if (m_uStateTicks == 10 && p) p->SetFlags(PF_INPUT_USED);
        // Now and then a creature is hit while it retreats.
        if (m_uStateTicks == 20 && p && m_uShot % 5 == 2) p->GetState().pendingDamage.v += 10;
        break;
    case kTurnResults:
        w.stats->m_uFlags |= StatsMan::kFlagDismissed;
        break;
    default: break;
    }
    // The pad is built anew and sent in every tick, mostly empty, so a tap lasts one tick and is
    // then released.
    w.players->InjectPadState(0, pad);
}

// False means there is nothing left to play. The tick that reaches the limit still returns true,
// unless it brings the results, and the next call returns false without an update.
bool ScriptedTurnMatch::Tick()
{
    World& w = *m_pWorld;
    if (w.turn->GetState() == kTurnResults || m_uTick >= m_uMaxTicks) return false;
    Script();
    g_pTaskMan->TimedUpdate(0);
    // The stub creatures stand out of the tree; a dying one ticks to its explosion, and one
    // holding an activity (the time-out's) until it lets it go.
    for (uint32_t i = 0; i < w.pellums.GetNumPellums(); ++i)
        if (Pellum* p = w.pellums.GetPellum(i); p->GetStateWord() == PELLUM_STATE_DYING || p->m_Rec.m_nActivity.v != -1)
            p->Update(g_pTaskMan->m_uGameTime);
    ++m_uTick;
    // A crate that came into play since the last tick was dropped.
    for (int32_t row = 0; row < kCrateBarrel; ++row) {
        for (uint32_t slot = 0; slot < CrateMan::kSlots; ++slot) {
            const bool inPlay = (w.crates->m_apCrates[row][slot]->GetCrateFlags() & CF_IN_PLAY) != 0;
            // Only the change from out of play to in play counts, so a crate lying for many ticks
            // is one drop. The rows end before kCrateBarrel, which leaves barrels out.
            if (inPlay && !w.abInPlay[row][slot]) ++w.uCratesDropped;
            w.abInPlay[row][slot] = inPlay;
        }
    }
    // One bit for each state found at the end of a tick; a state entered and left within one
    // update leaves none. The mask keeps the shift below 32.
    m_uStatesSeen |= 1u << (w.turn->GetState() & 31);
    return w.turn->GetState() != kTurnResults;
}

std::vector<uint32_t> ScriptedTurnMatch::Play()
{
    World& w = *m_pWorld;
    std::vector<uint32_t> crcs;
    bool capturing = false;
    while (true) {
        // A capture is asked for at ticks 0, 25, 50 and so on, unless an earlier one is still
        // pending. A refused one waits for the next multiple of 25, so the list can be shorter
        // than the match length suggests.
        if (m_uTick % 25 == 0 && !capturing) capturing = w.snapshot.Capture(kSnapshotChecksums | kSnapshotGroup2, 0) == S_OK;
        const bool more = Tick();
        if (capturing && w.snapshot.IsComplete()) {
            crcs.push_back(w.snapshot.m_uTaskStateCrc);
            capturing = false;
        }
        if (!more) break;
    }
    return crcs;
}
