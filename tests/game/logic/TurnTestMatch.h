// A small match for the turn and team logic tests: the game-setup store with the teams asked
// for, stub creatures, weapons, crates, display, camera and water, players, and the turn logic
// (with its team logic) in a task tree, all on the fixture's task service; the hand-overs
// save into the fixture's own folders.
#pragma once
#include <optional>
#include <vector>

#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/save/SaveData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveLocationTable.h"
#include "game/hud/HudMan.h"
#include "game/match/GameSnapshot.h"
#include "game/match/input/PlayerMan.h"
#include "game/world/Camera.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/HeldFireState.h"
#include "tests/game/world/TestLandscape.h"
#include "game/match/NetiPhoneTrophies.h"
#include "tests/game/GameTestTasks.h"
#include "tests/support/StorageTestFolders.h"

struct TestTeam {
    uint32_t uPellums = 2;
    uint32_t uAlliedGroup = 0;
    bool bComputer = false;
    uint32_t uVictoryDance = 255;
    uint32_t uHealth = 100;  // the team's PellumsHealth
};

class TurnTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The hand-overs save the match's turn files into the test's own folder.
        SaveLocationTable::Reset();
        NetiPhoneTrophies::ClearRecorded();
        m_players = static_cast<PlayerMan*>(CreateTaskObject(CLSID_PlayerMan));
        m_players->Init();
        m_store.CreateDefaultData();
        m_scheme = CreateDataObject<SchemeData>();
        QimPtr<StringName> name = CreateDataObject<StringName>();
        name->SetName("Test");
        m_scheme->SetSchemeName(name);
        GameDataMan::AddNormalWeapons(m_scheme);
        m_scheme->SetHotSeatTime(2.0f);
        m_scheme->SetTurnTime(30.0f);
        m_scheme->SetRetreatTime(3.0f);
        m_scheme->SetRoundTime(10.0f);
        m_scheme->SetCratesPerTurn(0);
        Data().SetScheme(m_scheme);
        Data().SetCurrentTeam(0xFFFFFFFFu);
        m_weapons.Init();
        SetHeldFireState(m_weapons, 0);
        m_crates.Init();
    }
    void TearDown() override
    {
        // The HUD's boxes of a turn-based match hang in its task list.
        if (g_pTaskMan) g_pTaskMan->RemoveChildTasks(&m_hud);
        m_hud.Shutdown();
        m_turn = nullptr;
        m_pellums.reset();
        m_weaponsHolder.reset();
        m_cratesHolder.reset();
        m_landMan.reset();
        m_land.ReleaseLandscape();
        SaveData::GetTurnSnapshot().Free();
        SaveData::GetTurnSnapshot().m_uFlags = 0;
        if (g_pTaskMan) g_pTaskMan->ClearRoot();
        m_players = nullptr;
        m_scheme = nullptr;
        m_storeHolder.reset();  // before the fixture counts the live objects
        SaveLocationTable::Reset();
        GameTest::TearDown();
    }

    GameData& Data() { return *m_store.GetGameData(); }
    SchemeData& Scheme() { return *m_scheme; }

    // The set-up's teams and as many stub creatures; then the turn logic is made and Init runs.
    void Start(const std::vector<TestTeam>& teams, LogicType type = kLogicTypeTurn)
    {
        Data().SetLogicType(type);
        uint32_t creatures = 0;
        for (uint32_t t = 0; t < teams.size(); ++t) {
            QimPtr<TeamData> team = CreateDataObject<TeamData>();
            team->SetNumPellums(teams[t].uPellums);
            team->SetAlliedGroup(teams[t].uAlliedGroup);
            team->SetVictoryDance(teams[t].uVictoryDance);
            team->SetPellumsHealth(teams[t].uHealth);
            Player* player = m_players->GetMatchPlayer(t % PlayerMan::kPlayers);
            team->SetPlayerID(player->m_uSerial);
            player->SetControlKind(teams[t].bComputer ? kPlayerComputer : kPlayerLocal);
            player->m_nPadId = 0;
            Data().m_Team.Append(team.get());
            for (uint32_t j = 0; j < teams[t].uPellums && creatures < 16; ++j, ++creatures)
                AddTestPellum(*m_pellums, int32_t(t));
        }
        m_turn = static_cast<TurnLogic*>(CreateTaskObject(CLSID_TurnLogic));
        g_pTaskMan->SetRoot(m_turn.get());  // SetRoot runs Init
    }
    // Forgets the set-up's teams and the creatures, for a second Start in one test.
    void Restart()
    {
        Data().m_Team.Remove(0, Data().m_Team.GetCount());
        Data().SetCurrentTeam(0xFFFFFFFFu);
        m_pellums.emplace();
        SetHeldFireState(m_weapons, 0);
    }
    TurnLogic& Turn() { return *m_turn; }
    TeamLogic& Teams() { return *TeamLogic::GetInstance(); }
    TurnLogic::State& S() { return m_turn->m_State; }
    Pellum& Creature(uint32_t i) { return *m_pellums->GetPellum(i); }
    // The current creature's weapon choice, and what it holds now (-1 without one).
    // The panel offers only what the current creature's team may use: a kind it has none of is
    // given one, and the kind's turn delay is lifted.
    void MakeAvailable(int32_t kind)
    {
        const Pellum* p = PellumMan::GetCurrentPellum();
        TeamLogic* teams = TeamLogic::GetInstance();
        if (!p || kind < 0 || kind >= WeaponKind::kKinds) return;
        const uint32_t team = uint32_t(p->GetTeam());
        if (teams && teams->GetAmmo(team, uint32_t(kind)) == 0) teams->AddAmmo(team, uint32_t(kind), 1);
        m_weapons.m_anTurnDelay[kind] = 0;
    }
    // The player's choice from the panel.
    void ChooseWeapon(int32_t kind)
    {
        MakeAvailable(kind);
        if (Pellum* p = PellumMan::GetCurrentPellum()) p->SelectWeapon(kind);
    }
    int32_t ChosenWeapon() const { return m_pellums->GetCurrentWeaponKind(); }
    void Ticks(int n) { Tick(n); }
    // Ticks until the state is reached (at most n ticks); whether it was.
    bool TickUntil(uint32_t state, int n = 5000)
    {
        for (int i = 0; i < n; ++i) {
            if (S().uState == state) return true;
            Tick();
        }
        return S().uState == state;
    }

    StorageTestFolders m_folders;
    std::optional<GameDataMan> m_storeHolder{std::in_place};
    GameDataMan& m_store = *m_storeHolder;
    QimPtr<SchemeData> m_scheme;
    QimPtr<PlayerMan> m_players;
    std::optional<PellumMan> m_pellums{std::in_place};
    // Made whole, with its pools, and let go before the fixture counts the live objects.
    std::optional<WeaponMan> m_weaponsHolder{std::in_place};
    WeaponMan& m_weapons = *m_weaponsHolder;
    Weapon& Held() { return *m_weapons.m_pWeapon; }
    // Made whole, with its pool, and let go before the fixture counts the live objects.
    std::optional<CrateMan> m_cratesHolder{std::in_place};
    CrateMan& m_crates = *m_cratesHolder;
    // Crates drop on level ground: 256 x 128 world units, the ground at 77.5, above the water.
    void MakeGround()
    {
        m_land.SetUnitsPerPixel(0.5f);
        m_land.NewLandscape(512, 256, false);
        m_land.Paint(0, 100, 512, 156, 255);
        m_land.FlushCellChanges();
        m_landMan.emplace(&m_land);
    }
    // The crates of a kind in play.
    std::vector<const Crate*> CratesInPlay(int32_t kind) const
    {
        std::vector<const Crate*> crates;
        for (const QimPtr<Crate>& c : m_crates.m_apCrates[kind])
            if (c->GetCrateFlags() & CF_IN_PLAY) crates.push_back(c.get());
        return crates;
    }
    TestLandscape m_land;
    std::optional<LandscapeMan> m_landMan;
    HudMan m_hud;
    Camera m_camera;
    WaterMan m_water;
    QimPtr<TurnLogic> m_turn;
};
