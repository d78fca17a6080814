/*
 * Builds a small match as a task tree over the caller's landscape, plays it tick by tick from a
 * pad script and takes it apart again. The constructor seeds the logic random stream, makes the
 * basic managers, fills the set-up store with scheme and teams, and then adds creatures, weapons,
 * crates and turn logic over that data. Play feeds the pad, asks for a snapshot and runs the tick
 * that completes it, so a run becomes a list of checksums. The destructor lets go roughly in
 * reverse, clearing the task root before the managers the world made for itself.
 */
#include "tests/game/actors/ActorWorld.h"

#include "game/data/logic/TurnLogic.h"
#include "game/data/save/SaveData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TrackedObjectRegistry.h"
#include "game/match/GameSnapshot.h"
#include "game/match/StatsMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/InputRoot.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/physics/RecordingBody.h"
#include "tests/game/world/RoundExplosionShape.h"
#include "tests/game/world/TestLandscape.h"

namespace {

// Made by class id, initialised and added under the parent; the world keeps the reference.
template <class T>
QimPtr<T> Add(const GUID& clsid, TaskObject* pParent)
{
    // The cast is unchecked, so clsid must name a class that is a T. A failed creation is handed
    // back as an empty pointer before Init or the tree can touch it.
    QimPtr<T> task(static_cast<T*>(CreateTaskObject(clsid)));
    if (!task) return task;
    task->Init();
    g_pTaskMan->AddTask(pParent, task.get());
    return task;
}

}  // namespace

ActorWorld::ActorWorld(const ActorWorldConfig& config, TestLandscape& land, GameDataMan& store)
{
    // Seeding comes before anything is built, so that draws made during construction already
    // follow the configured seed.
    SeedLogicRandom(config.uSeed);
    // Every run numbers its bodies alike, so that their blocks match.
    TrackedObjectRegistry::Reset();
    ActivityMan::ResetIds();
    g_pTaskMan->SetGameTime(0);
    m_pRoot = CreateTaskObject(CLSID_InputRoot);
    g_pTaskMan->SetRoot(m_pRoot.get());
    land.FlushCellChanges();
    // A landscape or collision manager that already exists is used as it stands. One made here is
    // owned by the world and released at the very end of the destructor.
    if (!g_pLandscapeMan) m_pOwnLandMan = std::make_unique<LandscapeMan>(&land);
    if (!g_pCollisionMan) {
        m_pOwnCollisions = static_cast<CollisionMan*>(CreateTaskObject(CLSID_CollisionMan));
        m_pOwnCollisions->Init();
    }
    m_pActivities = Add<ActivityMan>(CLSID_ActivityMan, m_pRoot.get());
    m_pExplosions = Add<ExplosionMan>(CLSID_ExplosionMan, m_pRoot.get());
    if (config.bWater) m_pWater = Add<WaterMan>(CLSID_WaterMan, m_pRoot.get());  // with its bubbles
    m_pPlayers = Add<PlayerMan>(CLSID_PlayerMan, m_pRoot.get());
    m_pStats = Add<StatsMan>(CLSID_StatsMan, m_pRoot.get());

    store.CreateDefaultData();
    store.GetDebug().fWind = config.fWind;
    LoadRoundExplosionShape(store);
    GameData* data = store.GetGameData();
    // The short scheme replaces the one CreateDefaultData made; with bDefaultScheme set that one
    // stays in force.
    if (!config.bDefaultScheme) {
        QimPtr<SchemeData> scheme = CreateDataObject<SchemeData>();
        QimPtr<StringName> name = CreateDataObject<StringName>();
        name->SetName("Actors");
        scheme->SetSchemeName(name);
        GameDataMan::AddNormalWeapons(scheme);
        scheme->SetHotSeatTime(1.0f);
        scheme->SetTurnTime(10.0f);
        scheme->SetRetreatTime(2.0f);
        scheme->SetRoundTime(5.0f);
        scheme->SetCratesPerTurn(0);
        data->SetScheme(scheme);
    }
    data->SetLogicType(kLogicTypeTurn);
    data->SetCurrentTeam(0xFFFFFFFFu);
    uint32_t creatures = 0;
    for (uint32_t t = 0; t < config.teams.size() && t < PlayerMan::kPlayers; ++t) {
        QimPtr<TeamData> team = CreateDataObject<TeamData>();
        team->SetTeamName("Team");
        team->SetNumPellums(config.teams[t]);
        // Numbered alike in every run (new players count on from the last).
        Player* player = m_pPlayers->GetMatchPlayer(t);
        // The team refers to its player by this serial, so the number is fixed before SetPlayerID
        // copies it.
        player->m_uSerial = PlayerMan::kPlayers + t;
        team->SetPlayerID(player->m_uSerial);
        player->SetControlKind(config.bComputer ? kPlayerComputer : kPlayerLocal);
        if (config.bComputer) team->SetControl(1);
        player->m_nPadId = 0;
        data->m_Team.Append(team.get());
        for (uint32_t j = 0; j < config.teams[t] && creatures < 16 && !config.bRealPellums; ++j) {
            // Out of the physics: only their places and teams count here.
            Pellum& p = AddTestPellum(m_pellums, int32_t(t));
            p.SetCollisionEnabled(false);
            p.GetPosition()[0] = 20.0f + 30.0f * float(++creatures);
            p.GetPosition()[1] = 40.0f;
        }
    }
    if (config.bRealPellums) {
        // The total must be in the store before the creature manager is added, because Add runs
        // its Init, which reads the number of creatures to make.
        uint32_t all = 0;
        for (uint32_t n : config.teams) all += n;
        data->SetNumPellums(all);
        m_pRealPellums = Add<PellumMan>(CLSID_PellumMan, m_pRoot.get());
    }
    m_weapons.m_pWeapon = static_cast<Weapon*>(CreateTaskObject(CLSID_Weapon));
    if (config.bWeapons) m_pRealWeapons = Add<WeaponMan>(CLSID_WeaponMan, m_pRoot.get());
    m_pCrates = Add<CrateMan>(CLSID_CrateMan, m_pRoot.get());
    m_pTurn = Add<TurnLogic>(CLSID_TurnLogic, m_pRoot.get());
}

ActorWorld::~ActorWorld()
{
    // The turn snapshot belongs to SaveData, not to this world, and would outlive it; a later
    // world must not start with its memory or flags.
    SaveData::GetTurnSnapshot().Free();
    SaveData::GetTurnSnapshot().m_uFlags = 0;
    for (auto& b : m_bodies) b->Shutdown();
    RemoveTestPellums(m_pellums);
    m_bodies.clear();
    m_pTurn = nullptr;
    // Needs the crate manager still held and every slot of its table filled, since neither is
    // tested for null.
    for (auto& row : m_pCrates->m_apCrates)
        for (QimPtr<Crate>& c : row) c->Shutdown();
    m_pCrates = nullptr;
    m_pRealPellums = nullptr;
    m_pRealWeapons = nullptr;
    m_pStats = nullptr;
    m_pPlayers = nullptr;
    m_pWater = nullptr;
    m_pExplosions = nullptr;
    m_pActivities = nullptr;
    g_pTaskMan->ClearRoot();
    m_pRoot = nullptr;
    m_pOwnCollisions = nullptr;
    m_pOwnLandMan.reset();
}

RecordingBody* ActorWorld::AddBody(uint32_t type, uint32_t flags, float x, float y, float hw, float hh)
{
    // The returned pointer is borrowed: m_bodies holds the reference until the destructor shuts
    // the body down. When no body can be made, nothing is added and the caller gets null.
    QimPtr<RecordingBody> b = RecordingBody::Make(type, flags, x, y, hw, hh);
    if (!b) return nullptr;
    g_pTaskMan->AddTask(m_pRoot.get(), b.get());
    m_bodies.push_back(b);
    return b.get();
}

std::vector<uint32_t> ActorWorld::Play(const PadScript& script, uint32_t ticks)
{
    std::vector<uint32_t> crcs;
    GameSnapshot snapshot;
    for (uint32_t tick = 0; tick < ticks; ++tick) {
        m_pPlayers->InjectPadState(0, script(tick));
        // The state is tested first, so during a hand-over Capture is not even called and the task
        // service's request stays free. Capture only places the request; the update below fulfils
        // it, which is why IsComplete is asked afterwards.
        const bool capturing = m_pTurn->GetState() != kTurnHandingOver &&
                               snapshot.Capture(kSnapshotChecksums | kSnapshotGroup2, 0) == S_OK;
        g_pTaskMan->TimedUpdate(0);
        crcs.push_back(capturing && snapshot.IsComplete() ? snapshot.m_uTaskStateCrc : 0);
    }
    snapshot.Free();
    return crcs;
}
