// The store's life cycle: the fresh profile, the option defaults, the debug parameters of
// "GameOptions.txt", the set-up file and the rank type.
#include <bit>
#include <filesystem>
#include <optional>

#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "game/match/input/PlayerMan.h"
#include "game/world/audio/XAudioMan.h"
#include "tests/net/async/AsyncMatchScope.h"
#include "game/match/NetiPhoneTrophies.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"
#include "src/core/storage/XReplacingFile.h"
#include "tests/game/data/setup/GameDataManTest.h"
#include "tests/support/DebugCapture.h"

namespace {

class GameSetupStoreTest : public GameDataManTest {};

// The five built-in teams sit at profile indices 0 to 4 but are numbered 4 to 8 in their name keys
// and player ids, so index i goes with number i + 4.
TEST_F(GameSetupStoreTest, AFreshProfileHoldsTheBuiltInTeamsSchemesAndTrophyRecord)
{
    MakeStore();
    ASSERT_EQ(g_pGameDataMan, m_pMan);
    ASSERT_EQ(Profile().m_Team.GetCount(), 5u);
    const struct {
        const char* pNameId;
        uint32_t uControl;
        const char* pBank;
    } teams[5] = {{"Team.Name.4", 4, "Scouser"},
                  {"Team.Name.5", 2, "USSports"},
                  {"Team.Name.6", 1, "AngryScots"},
                  {"Team.Name.7", 3, "SoulMan"},
                  {"Team.Name.8", 5, "DrillSergeant"}};
    for (uint32_t i = 0; i < 5; ++i) {
        const TeamData* t = Profile().m_Team[i];
        SCOPED_TRACE(i);
        EXPECT_STREQ(t->GetTeamNameId().c_str(), teams[i].pNameId);
        EXPECT_EQ(t->GetControl(), teams[i].uControl);
        EXPECT_STREQ(t->GetsSpeechBank().c_str(), teams[i].pBank);
        EXPECT_TRUE(t->GetDefaultTeam());
        EXPECT_EQ(t->GetPlayerID(), i + 4);
        EXPECT_EQ(t->GetNumPellums(), 4u);
        EXPECT_EQ(t->GetPellumsHealth(), 100u);
        // Only the range is checked for the gravestone and the dance: 0 to 21 and 0 to 7.
        EXPECT_LT(t->GetGraveStone(), 22u);
        EXPECT_LT(t->GetVictoryDance(), 8u);
        ASSERT_EQ(t->m_PellumNames.GetCount(), 4u);
        // Checks the last of the four names, which are numbered from W0; for i = 2 the key is
        // "Team.T6.W3".
        EXPECT_STREQ(t->m_PellumNames[3].c_str(), ("Team.T" + std::to_string(i + 4) + ".W3").c_str());
        EXPECT_NE(t->GetNetworkRank(), nullptr);
    }
    ASSERT_EQ(Profile().m_Scheme.GetCount(), 15u);
    for (const SchemeData* s : Profile().m_Scheme) {
        EXPECT_TRUE(s->GetReadOnly());
        EXPECT_EQ(s->m_WeaponData.GetCount(), 49u);
    }
    const TrophyData* trophy = Profile().GetCurrentTrophyData();
    ASSERT_NE(trophy, nullptr);
    EXPECT_EQ(trophy->m_ChallengeTimes.GetCount(), 35u);
    EXPECT_EQ(trophy->m_WarZoneTimes.GetCount(), 35u);
    EXPECT_EQ(trophy->m_RankingTableNPID.GetCount(), 4u);
    EXPECT_EQ(trophy->m_RankingTableRefreshGames.GetCount(), 4u);
    EXPECT_EQ(trophy->m_OnlineDamage.GetCount(), 4u);
    EXPECT_EQ(NetiPhoneTrophies::GetCachedTrophyData(), trophy);
    EXPECT_TRUE(Man().GetLockFlag(35));
    EXPECT_TRUE(Man().GetLockFlag(0));
    EXPECT_EQ(std::bit_cast<uint32_t>(Profile().GetMusicVolume()), std::bit_cast<uint32_t>(1.0f));
    // The audio manager's one volume follows the music volume, times 0.8.
    ASSERT_NE(XAudioMan::GetInstance(), nullptr);
    EXPECT_EQ(XAudioMan::GetInstance()->GetVolume(), 0.8f);
    // A changed effects volume must leave the manager's volume alone: it stays at 1.0 * 0.8, not
    // 0.25 * 0.8.
    Profile().SetSfxVolume(0.25f);
    Man().ApplyVolumes();
    EXPECT_EQ(XAudioMan::GetInstance()->GetVolume(), 0.8f);

    // The first set-up: clones of the first two profile teams, 8 creatures, a theme.
    ASSERT_EQ(Game().m_Team.GetCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        // Pointers differ while the name keys agree, which shows a copy. A shared object would
        // carry a match's changes to its teams into the profile.
        EXPECT_NE(Game().m_Team[i], Profile().m_Team[i]);
        EXPECT_STREQ(Game().m_Team[i]->GetTeamNameId().c_str(), Profile().m_Team[i]->GetTeamNameId().c_str());
    }
    EXPECT_EQ(Game().GetNumPellums(), 8u);
    // Unlike the teams, the scheme of this first set-up is the profile's own object, so a change
    // made through one is seen through the other.
    EXPECT_EQ(Game().GetScheme(), Profile().m_Scheme[0]);
    // All bits set stands for no challenge; 0 cannot, because it is the first entry's number.
    EXPECT_EQ(Game().GetCurrentChallenge(), 0xFFFFFFFFu);
    EXPECT_NE(Man().GetThemeIndex(Game().GetThemeName().c_str()), GameDataMan::kNoTheme);
    EXPECT_EQ(Man().GetThemes().size(), 14u);
}

TEST_F(GameSetupStoreTest, SetDefaultsWritesOnlyAbsentOptionKeys)
{
    SetDeviceType(6);
    // Stored before the store exists, so this key is already present when the defaults are written
    // and its false must survive.
    SaveStore::GetInstance()->SetBool("bMusic", false);
    MakeStore();
    SaveStore* store = SaveStore::GetInstance();
    EXPECT_TRUE(store->GetBool("bLowGFX"));
    EXPECT_FALSE(store->GetBool("bMusic"));
    for (const char* key : {"bHudEnabled", "bSfx", "bShowHints", "bVibrate"}) EXPECT_TRUE(store->GetBool(key)) << key;
    EXPECT_EQ(store->GetString("LeagueStartDate"), GetLocalDateString());
    EXPECT_EQ(store->GetString("TeamHistoryStartDate"), GetLocalDateString());
    // Both the singletons in memory and the file on disk must go, otherwise the keys written by
    // the first store would still be present and bLowGFX would keep the true it got from device
    // type 6.
    SaveStore::Reset();
    SaveLocationTable::Reset();
    std::filesystem::remove(m_folders.Writable() + "/SaveData.xml");
    SetDeviceType(5);
    MakeStore();
    EXPECT_FALSE(SaveStore::GetInstance()->GetBool("bLowGFX"));
}

TEST_F(GameSetupStoreTest, DebugParametersComeFromGameOptions)
{
    // Defaults without the file; the zoom distances by device.
    const struct {
        uint32_t uDevice;
        // In each row the middle distance is the mean of the outer two: (160 + 340) / 2 = 250 and
        // (95 + 340) / 2 = 217.5.
        float afZoom[3];
    } zooms[] = {{6, {160.0f, 250.0f, 340.0f}}, {9, {95.0f, 217.5f, 340.0f}}, {2, {95.0f, 217.5f, 340.0f}}};
    for (const auto& z : zooms) {
        SetDeviceType(z.uDevice);
        MakeStore();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Man().GetDebug().afZoomDistances[i], z.afZoom[i]) << z.uDevice;
    }
    const DebugParameters& d = Man().GetDebug();
    EXPECT_EQ(d.uPellums, 8u);
    EXPECT_EQ(d.uTeams, 2u);
    EXPECT_EQ(d.uMines, 8u);
    EXPECT_EQ(d.fWind, -10.0f);
    EXPECT_EQ(d.nUseMask, -1);
    EXPECT_EQ(d.uNumDebugPositions, 0u);

    // One "PellumX" without a "PellumY": one position, its y untouched; the team controls.
    WriteGameOptions("// options\nPellumX = 100\nTeams = 3\nPellums = 6\nTeamControl = 2\nTeamControl = 0\n"
                     "TeamControl = 5\nLoadLevel = Castle\nWind = 0.5\n");
    MakeStore();
    // Taken afresh because MakeStore deleted the store that d refers to; d must not be read from
    // here on.
    const DebugParameters& e = Man().GetDebug();
    EXPECT_EQ(e.uNumDebugPositions, 1u);
    EXPECT_EQ(e.avDebugPositions[0].x, 100.0f);
    EXPECT_EQ(e.avDebugPositions[0].y, 0.0f);
    EXPECT_EQ(e.uTeams, 3u);
    EXPECT_EQ(e.fWind, 0.5f);
    EXPECT_STREQ(e.sLoadLevel.c_str(), "Castle");
    ASSERT_EQ(Game().m_Team.GetCount(), 3u);
    // "Pellums" counts the whole match, not one team: 6 are shared by the 3 teams.
    EXPECT_EQ(Game().GetNumPellums(), 6u);
    // Init reads the file before it copies the teams; a re-read sets their controls.
    EXPECT_EQ(Game().m_Team[0]->GetControl(), 4u);
    Man().ReadDebugParameters();
    // The "TeamControl" lines go to the teams in line order, so 2, 0 and 5 land on teams 0, 1 and
    // 2. Before the re-read team 0 still had the 4 of its built-in original.
    EXPECT_EQ(Game().m_Team[0]->GetControl(), 2u);
    EXPECT_EQ(Game().m_Team[1]->GetControl(), 0u);
    EXPECT_EQ(Game().m_Team[2]->GetControl(), 5u);
}

TEST_F(GameSetupStoreTest, FrontendKeepsTheThemeOnLaterReads)
{
    for (const char* frontend : {"0", "1"}) {
        WriteGameOptions(std::string("Frontend = ") + frontend + "\n");
        MakeStore();
        std::string chosen;
        bool changed = false;
        // One read would not be enough, as a theme drawn at random can happen to be "Hell" again.
        // With "0" at least one of the twenty reads must change the theme; with "1" none may.
        for (int i = 0; i < 20; ++i) {
            Game().SetThemeName(XString("Hell"));
            Man().ReadDebugParameters();
            changed |= std::string(Game().GetThemeName().c_str()) != "Hell";
        }
        EXPECT_EQ(changed, frontend[0] == '0') << frontend;
    }
}

TEST_F(GameSetupStoreTest, WithoutTheOptionsTextTheBootGoesToTheFrontEnd)
{
    // No archive read: the shipped text's "Frontend = 1", not a match nobody chose.
    MakeStore();
    EXPECT_EQ(Man().GetDebug().uFrontend, 1u);
    // An options text without the key keeps the record's start value.
    WriteGameOptions("Teams = 2\n");
    MakeStore();
    EXPECT_EQ(Man().GetDebug().uFrontend, 0u);
}

TEST_F(GameSetupStoreTest, RandomThemesRepeatFromOneSeedAndSkipEnglandAndVidar)
{
    MakeStore();
    // Seeds the logic random, then joins the names of 300 drawn themes with commas, so that two
    // whole sequences can be compared as strings.
    auto draw = [&](uint32_t seed) {
        SeedLogicRandom(seed);
        std::string themes;
        for (int i = 0; i < 300; ++i) {
            Man().ChooseRandomTheme();
            themes += Game().GetThemeName().c_str();
            themes += ",";
        }
        return themes;
    };
    const std::string first = draw(77);
    EXPECT_EQ(draw(77), first);
    EXPECT_NE(draw(78), first);
    EXPECT_EQ(first.find("England"), std::string::npos);
    EXPECT_EQ(first.find("Vidar"), std::string::npos);
    for (uint32_t t = 0; t < 14; ++t) {
        // Indices 5 and 13 are England and Vidar. The other twelve would each come up about 25
        // times in 300 even draws, so a theme that is absent points to a draw that leaves it out.
        if (t == 5 || t == 13) continue;
        // The comma ends the name, so a theme cannot be found merely as the start of a longer one.
        EXPECT_NE(first.find(std::string(Man().GetTheme(t)->Name) + ","), std::string::npos) << t;
    }
}

// Walks through the cases on one store: two teams with control 0 give 1, a computer opponent gives
// 0, a challenge gives 0 even with two such teams, and an open network match gives 2.
TEST_F(GameSetupStoreTest, RankType)
{
    MakeStore();
    Game().m_Team[0]->SetControl(0);
    Game().m_Team[1]->SetControl(0);
    Man().DetermineRankType();
    EXPECT_EQ(Man().GetRankType(), 1u);
    Game().m_Team[1]->SetControl(3);
    Man().DetermineRankType();
    EXPECT_EQ(Man().GetRankType(), 0u);
    Game().m_Team[1]->SetControl(0);
    Game().SetLogicType(kLogicTypeChallenge);
    Man().DetermineRankType();
    EXPECT_EQ(Man().GetRankType(), 0u);
    NetworkMan network;
    network.SetFlagsForTests({kNetworkMatchOpen});
    Man().DetermineRankType();
    // The logic type is still a challenge, which gave 0 a moment ago, so the open network match
    // takes precedence over it.
    EXPECT_EQ(Man().GetRankType(), 2u);
}

TEST_F(GameSetupStoreTest, TheSetUpFileRoundTripsInTheSaveFolderAndTheMatchFolder)
{
    MakeStore();
    const std::string saves = SaveLocationTable::GetInstance()->GetSavePath();
    for (bool async : {false, true}) {
        SCOPED_TRACE(async);
        // Filled only in the second pass; its destructor ends the asynchronous match when the
        // iteration ends, so the first pass runs without one.
        std::optional<AsyncMatchScope> matches;
        if (async) {
            matches.emplace().PlayAsActive(true, true, "M42");
            std::filesystem::create_directories(saves + "/AsyncSnapshots/M42");
        }
        const std::string file = saves + (async ? "/AsyncSnapshots/M42" : "") + "/GameData.qim";
        Game().SetRandLandSeed(0xC0FFEE);
        Game().SetThemeName(XString("Arctic"));
        ASSERT_TRUE(Man().StoreGameData());
        EXPECT_TRUE(std::filesystem::exists(file));
        // A finished store must leave no temporary file beside the real one.
        EXPECT_FALSE(std::filesystem::exists(file + XReplacingFile::kSuffix));
        // Loading puts a new object in place of the current set-up, so a GameData pointer taken
        // before a load must not be used after it.
        GameData* before = &Game();
        // Changes the seed in memory, so that reading 0xC0FFEE back proves the value came from the
        // file.
        Game().SetRandLandSeed(1);
        ASSERT_TRUE(Man().LoadGameData());
        EXPECT_NE(&Game(), before);
        EXPECT_EQ(Game().GetRandLandSeed(), 0xC0FFEEu);
        EXPECT_STREQ(Game().GetThemeName().c_str(), "Arctic");
        EXPECT_EQ(Game().m_Team.GetCount(), 2u);
        ASSERT_NE(Game().GetScheme(), nullptr);
        EXPECT_EQ(Game().GetScheme()->m_WeaponData.GetCount(), 49u);
        std::filesystem::remove(file);
        // With the file gone the load reports failure and keeps the current set-up, seed included,
        // instead of leaving a half-filled one.
        EXPECT_FALSE(Man().LoadGameData());
        EXPECT_EQ(Game().GetRandLandSeed(), 0xC0FFEEu);
    }
}

// Takes the place of the last step of a replacing write: the data has been written, but the switch
// to the final name fails.
HRESULT FailTheCommit(const char*) { return E_FAIL; }

TEST_F(GameSetupStoreTest, AFailedStoreLeavesTheOldFileReadable)
{
    MakeStore();
    Game().SetRandLandSeed(7);
    ASSERT_TRUE(Man().StoreGameData());
    const std::string file = std::string(SaveLocationTable::GetInstance()->GetSavePath()) + "/GameData.qim";
    // The old contents are kept as raw bytes, so even a partial overwrite by the failed store
    // would show.
    const std::string old = StorageTestFolders::ReadFile(file);
    Game().SetRandLandSeed(8);
    XReplacingFile::SetCommitHook(&FailTheCommit);
    EXPECT_FALSE(Man().StoreGameData());
    // The hook is static and outlives this test, so it has to be cleared before anything else
    // stores a file.
    XReplacingFile::SetCommitHook(nullptr);
    EXPECT_EQ(StorageTestFolders::ReadFile(file), old);
    EXPECT_FALSE(std::filesystem::exists(file + XReplacingFile::kSuffix));
    ASSERT_TRUE(Man().LoadGameData());
    // Memory held 8 when the store failed; the load brings back the 7 of the last store that
    // succeeded.
    EXPECT_EQ(Game().GetRandLandSeed(), 7u);

    // A path past the buffer fails as an unopenable file, for both directions.
    AsyncMatchScope matches;
    matches.PlayAsActive(true, true, std::string(300, 'm'));
    EXPECT_FALSE(Man().StoreGameData());
    EXPECT_FALSE(Man().LoadGameData());
    EXPECT_EQ(Game().GetRandLandSeed(), 7u);
}

TEST_F(GameSetupStoreTest, NewUserTeamsAndSpeechBanks)
{
    MakeStore();
    // The returned value is the new team's index in the profile: after the five built-in teams, 0
    // to 4, it is 5.
    EXPECT_EQ(Man().CreateNewTeam(), 5u);
    const TeamData* team = Profile().m_Team[5];
    EXPECT_EQ(team->GetControl(), 0u);
    EXPECT_STREQ(team->GetTeamName().c_str(), "FEText.NewTeam");
    EXPECT_STREQ(team->GetTeamNameId().c_str(), "FEText.Team0");
    EXPECT_STREQ(team->GetsSpeechBank().c_str(), "English");
    EXPECT_FALSE(team->GetDefaultTeam());
    EXPECT_EQ(team->m_PellumNames.GetCount(), 4u);
    EXPECT_STREQ(team->m_PellumNames[0].c_str(), "Mr Blank");  // no name list loaded
    QimPtr<TeamData> other = CreateDataObject<TeamData>();
    const char* table[11] = {"English", "English", "English",  "English", "Scouser", "SoulMan",
                             "Spanish", "USSports", "Dutch", "French",  "German"};
    for (uint32_t i = 0; i < 11; ++i) {
        DebugCapture log;
        Man().SetDefaultSpeechBank(other, i);
        EXPECT_STREQ(other->GetsSpeechBank().c_str(), table[i]) << i;
        EXPECT_EQ(log.Text(), std::string("\nDamnSpeech = ") + table[i] + "\n") << "a line of its own";
    }
    for (uint32_t i = 0; i < 200; ++i) {
        // Indices 11 to 15 lie past the fixed table. Each is tried 40 times, since the bank may
        // differ between calls, and "Misc" must never be the result.
        Man().SetDefaultSpeechBank(other, 11 + i % 5);
        EXPECT_STRNE(other->GetsSpeechBank().c_str(), "Misc");
    }
}

}  // namespace

namespace {

TEST_F(GameSetupStoreTest, TeamsAreBoundToTheMatchPlayers)
{
    MakeStore();
    QimPtr<PlayerMan> players = static_cast<PlayerMan*>(CreateTaskObject(CLSID_PlayerMan));
    ASSERT_TRUE(players);
    players->Init();
    Game().m_Team[0]->SetControl(0);
    // An id that fits no position, so the 0 expected below can only come from the assignment,
    // which numbers teams by position outside a network match.
    Game().m_Team[0]->SetPlayerID(30);
    Man().AssignTeamsToPlayers();
    EXPECT_EQ(Game().m_Team[0]->GetPlayerID(), 0u);
    EXPECT_EQ(Game().m_Team[1]->GetPlayerID(), 1u);
    const Player* local = players->GetMatchPlayer(0);
    const Player* computer = players->GetMatchPlayer(1);
    EXPECT_EQ(local->m_uSerial, 0u);
    EXPECT_EQ(local->m_uControlKind, kPlayerLocal);
    EXPECT_EQ(local->m_nPadId, static_cast<int32_t>(players->GetLocalPadId()));
    EXPECT_EQ(computer->m_uSerial, 1u);
    EXPECT_EQ(computer->m_uControlKind, kPlayerComputer);

    // In a network match the teams keep their network ids; a peer's team is remote.
    NetworkMan network;
    network.SetFlagsForTests({kNetworkMatchOpen});
    tNetPlayer peer, me;
    peer.SetForTests(7, {});
    me.SetForTests(9, {kNetPlayerLocal});
    network.SetPlayersForTests({&peer, &me});
    Game().m_Team[0]->SetPlayerID(7);
    Game().m_Team[1]->SetPlayerID(9);
    // Team 1 has been a computer team until now. It needs control 0 to be bound as the local
    // person once its id 9 matches the local network player.
    Game().m_Team[1]->SetControl(0);
    Man().AssignTeamsToPlayers();
    EXPECT_EQ(Game().m_Team[0]->GetPlayerID(), 7u);
    EXPECT_EQ(players->GetMatchPlayer(0)->m_uSerial, 7u);
    EXPECT_EQ(players->GetMatchPlayer(0)->m_uControlKind, kPlayerRemote);
    // Masks out the one flag under test, so other flags set on the player do not disturb the
    // comparison.
    EXPECT_EQ(players->GetMatchPlayer(0)->m_uFlags & kPlayerRemoteSource, kPlayerRemoteSource);
    // A remote player has no pad on this device, which -1 marks; the local player below gets the
    // real pad id.
    EXPECT_EQ(players->GetMatchPlayer(0)->m_nPadId, -1);
    EXPECT_EQ(players->GetMatchPlayer(1)->m_uSerial, 9u);
    EXPECT_EQ(players->GetMatchPlayer(1)->m_uControlKind, kPlayerLocal);
    EXPECT_EQ(players->GetMatchPlayer(1)->m_nPadId, static_cast<int32_t>(players->GetLocalPadId()));
}

}  // namespace
