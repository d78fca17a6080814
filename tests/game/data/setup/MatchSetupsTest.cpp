// The match set-ups, the campaign tables and the teams they make. Expected draws come from a
// second generator seeded alike and stepped through the order the set-ups promise.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "game/world/audio/SoundBankMan.h"
#include "tests/net/async/AsyncMatchScope.h"
#include "src/app/AppRandom.h"
#include "src/core/math/XRandom.h"
#include "src/core/storage/QimClock.h"
#include "tests/game/data/setup/GameDataManTest.h"

namespace {

// The millisecond clock stands at 500 (GetMilliseconds() >> 4 is 31).
QimClockReading FixedClock() { return {100, 500000000}; }
// Set-ups that seed the logic random from the clock are replayed by seeding the second generator
// with this same value.
constexpr uint32_t kClock = 500;

// The order matters: DrawTheme uses a drawn number as an index here, so the list must match the
// store's own theme order.
const char* const kThemeNames[14] = {"Manhattan", "Medieval", "Sport", "Construction", "Cheese", "England", "Warzone",
                                     "Arctic",    "London",   "Hawaii", "Space",       "Hell",   "Jungle",  "Vidar"};

// The random-theme draw: any theme but England (5) and Vidar (13).
const char* DrawTheme(XRandom& r)
{
    uint32_t t;
    // A rejected number still uses up a step of the generator. If Next() gives 19, 19 % 14 = 5 is
    // England and is drawn again; a following 21 gives 7, Arctic, after two steps.
    do {
        t = r.Next() % 14;
    } while (t == 5 || t == 13);
    return kThemeNames[t];
}

// Compares the whole generator state, not just the last value, so one draw too many or too few in
// a set-up is caught even where the visible results happen to agree.
void ExpectSameStream(const XRandom& expected)
{
    const LogicRandomState s = GetLogicRandomState();
    EXPECT_EQ(s.uCount, expected.GetCount());
    EXPECT_EQ(s.iBank, expected.GetBank());
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(s.auWords[i], expected.GetWord(i));
}

// Holds the clock still for each test, so that clock-seeded set-ups can be predicted number by
// number.
class MatchSetupsTest : public GameDataManTest {
protected:
    void SetUp() override
    {
        GameDataManTest::SetUp();
        m_oldClock = SetClockSource(&FixedClock);
    }
    void TearDown() override
    {
        // The clock source is global, so the old one is put back before the base class takes the
        // engine down.
        SetClockSource(m_oldClock);
        GameDataManTest::TearDown();
    }
    // A store whose option file keeps the chosen theme on re-reads, with campaign files.
    void MakeStoreWith(const std::string& challenges = "", const std::string& warZone = "")
    {
        // Without this line a re-read of the options could draw a theme of its own, which would
        // replace the chosen one and shift the random sequence the tests follow.
        std::map<uint32_t, std::string> files = {{GameDataMan::kTuningFileGameOptions, "Frontend = 1\n"}};
        if (!challenges.empty()) files[GameDataMan::kTuningFileChallenges] = challenges;
        if (!warZone.empty()) files[GameDataMan::kTuningFileWarZone] = warZone;
        WriteTuningFiles(files);
        MakeStore();
    }
    // Looks the team up at each call; the pointer belongs to the current set-up and should not be
    // kept across the next one.
    TeamData* Team(uint32_t i) { return Game().m_Team[i]; }
    QimClockSource m_oldClock = nullptr;
};

TEST_F(MatchSetupsTest, CampaignTablesFillEntriesInLineOrderWithTheirDefaults)
{
    std::string overfull;
    // Writes 36 lines with the values 1 to 36 for a table of 35 entries, so line k belongs to
    // entry k - 1 and the last one has nowhere to go.
    for (int i = 0; i < 36; ++i) overfull += "NumMines = " + std::to_string(i + 1) + "\n";
    MakeStoreWith("// two schemes\nScheme = 3\nScheme = 11\nPellumsHealth = 0\nTheme = Arctic\n" + overfull);
    const ChallengeTable& c = Man().GetChallengeTable();
    EXPECT_STREQ(ChallengeTable::SchemeNameKey(c.Scheme[0]), "FEText.BnG");
    // Entry 1 asks for scheme 11 and entry 2 has no scheme line; both end up with the same key.
    EXPECT_STREQ(ChallengeTable::SchemeNameKey(c.Scheme[1]), "FEText.Easy");
    EXPECT_STREQ(ChallengeTable::SchemeNameKey(c.Scheme[2]), "FEText.Easy");
    EXPECT_STREQ(ChallengeTable::SchemeNameKey(10), "FEText.MenuWarzone");
    EXPECT_STREQ(c.Theme[0].c_str(), "Arctic");
    EXPECT_STREQ(c.Theme[1].c_str(), "");
    // The 36th line of a key finds no entry.
    EXPECT_EQ(c.NumMines[0], 1u);
    EXPECT_EQ(c.NumMines[34], 35u);
    EXPECT_EQ(c.NumBarrels[34], 4u);
    // The default for a third team's name is 0 in this table, while the war-zone table below holds
    // 15.
    EXPECT_EQ(c.Team3Name[7], 0u);
    // The war-zone file is absent: every entry keeps its defaults.
    const ChallengeTable& w = Man().GetWarZoneTable();
    for (uint32_t n : {0u, 34u}) {
        EXPECT_EQ(w.Team1Name[n], 15u);
        EXPECT_EQ(w.Team3Name[n], 15u);
        // The counts are unsigned, so one sum of 0 shows that none of the three computer teams has
        // a member by default.
        EXPECT_EQ(w.PellumsInTeam1[n] + w.PellumsInTeam2[n] + w.PellumsInTeam3[n], 0u);
        EXPECT_EQ(w.NumMines[n], 8u);
        EXPECT_EQ(w.NumBarrels[n], 4u);
    }
}

TEST_F(MatchSetupsTest, AChallengeBuildsItsTeamsSchemeAndLandscapeInDrawOrder)
{
    // Entry 0: computer teams 1 and 3 (none 2), health 0; entry 1: a fixed landscape on Arctic;
    // entry 2: a fixed landscape on no theme.
    MakeStoreWith(
        "NumHumanPellums = 3\nNumHumanPellums = 2\nNumHumanPellums = 1\n"
        "AI1Level = 1\nAI3Level = 5\n"
        "PellumsInTeam1 = 2\nPellumsInTeam1 = 1\nPellumsInTeam1 = 1\n"
        "PellumsInTeam2 = 0\nPellumsInTeam3 = 2\n"
        "Scheme = 3\nHumanPellumsHealth = 150\nPellumsHealth = 0\nPellumsHealth = 70\n"
        "RandomLand = 0\nRandomLand = 777\nRandomLand = 999\n"
        "Theme = Arctic\nTheme = Arctic\nTheme = Nowhere\n"
        "NumMines = 2\nNumBarrels = 1\nTeam1Name = 13\nTeam3Name = 23\n");
    QimPtr<XContainer> player = XContainer::Clone(Profile().m_Team[2]);
    ASSERT_TRUE(Man().SetupChallenge(static_cast<TeamData*>(player.get()), 0));

    // This generator follows the set-up step by step: first the theme, then for each computer team
    // its gravestone and, for some names, its helmet. The checks below must stay in that order,
    // because each Next() moves it on.
    XRandom r;
    r.Seed(kClock);
    EXPECT_STREQ(Game().GetThemeName().c_str(), DrawTheme(r));
    ASSERT_EQ(Game().m_Team.GetCount(), 3u);
    // The caller passed a clone, yet profile team 2 is found as the current one, so the match
    // cannot rest on the pointer.
    EXPECT_EQ(Profile().GetCurrentTeamIndex(), 2u);
    EXPECT_EQ(Game().GetLogicType(), kLogicTypeChallenge);
    EXPECT_EQ(Game().GetCurrentChallenge(), 0u);
    EXPECT_EQ(Game().GetCurrentWarZone(), 0xFFFFFFFFu);
    EXPECT_EQ(Game().GetLevelType(), kLevelTypeQuickRand);
    EXPECT_EQ(Game().GetNumLandscapeMines(), 2u);
    EXPECT_EQ(Game().GetNumLandscapeBarrels(), 1u);
    // 3 for the person, 2 for computer team 1 and 2 for computer team 3; team 2 has a count of 0
    // and is left out.
    EXPECT_EQ(Game().GetNumPellums(), 7u);
    EXPECT_TRUE(Man().GetLockFlag(40));
    SchemeData* scheme = Game().GetScheme();
    EXPECT_STREQ(scheme->GetSchemeName()->GetName().c_str(), "FEText.BnG");
    EXPECT_EQ(scheme->GetRoundsToWin(), 1u);
    // A challenge plays on its own copy of the scheme, so its changes stay out of the profile's
    // scheme 3.
    EXPECT_NE(scheme, Profile().m_Scheme[3]);
    EXPECT_EQ(Profile().m_Scheme[3]->GetRoundsToWin(), 1u);

    EXPECT_STREQ(Team(0)->GetTeamNameId().c_str(), "Team.Name.6");
    EXPECT_EQ(Team(0)->GetAlliedGroup(), 1u);
    EXPECT_EQ(Team(0)->GetNumPellums(), 3u);
    EXPECT_EQ(Team(0)->GetPellumsHealth(), 150u);
    // Computer team 1: level 1 plays Control 2, name 13 wears helmet 33 or 34.
    EXPECT_EQ(Team(1)->GetGraveStone(), r.Next() % 22);
    // This name costs one extra draw: an odd number gives helmet 34, an even one 33.
    EXPECT_EQ(Team(1)->GetHelmet(), (r.Next() & 1) ? 34u : 33u);
    EXPECT_EQ(Team(1)->GetControl(), 2u);
    EXPECT_STREQ(Team(1)->GetsSpeechBank().c_str(), SoundBankMan::GetBankName(9));
    EXPECT_STREQ(Team(1)->GetTeamNameId().c_str(), "Text.Team.13.Name");
    EXPECT_STREQ(Team(1)->m_PellumNames[2].c_str(), "Text.Team.13.Pellum.2");
    // "PellumsHealth = 0" means the usual 100, not teams that start dead. The person's 150 above
    // comes from a key of its own.
    EXPECT_EQ(Team(1)->GetPellumsHealth(), 100u);
    EXPECT_EQ(Team(1)->GetNumPellums(), 2u);
    // Computer team 3 in slot 3: level 5 lies past the five personalities, so the table's reader
    // keeps the last (Control 5), which takes its bank without a draw; name 23 keeps its helmet.
    EXPECT_EQ(Team(2)->GetPlayerID(), 3u);
    EXPECT_EQ(Team(2)->GetGraveStone(), r.Next() % 22);
    // No helmet is drawn for this name, so the generator must not be stepped here.
    EXPECT_EQ(Team(2)->GetHelmet(), 0u);
    EXPECT_STREQ(Team(2)->GetsSpeechBank().c_str(), SoundBankMan::GetBankName(16));
    EXPECT_EQ(Team(2)->GetControl(), 5u);
    ExpectSameStream(r);

    // A fixed landscape on the entry's theme; a theme that is none keeps the drawn one.
    ASSERT_TRUE(Man().SetupWarzone(static_cast<TeamData*>(player.get()), 1));
    EXPECT_EQ(Game().GetLogicType(), kLogicTypeWarZone);
    EXPECT_EQ(Game().GetCurrentWarZone(), 1u);
    EXPECT_EQ(Game().m_Team.GetCount(), 1u);  // the war-zone file is absent
    ASSERT_TRUE(Man().SetupChallenge(static_cast<TeamData*>(player.get()), 1));
    EXPECT_EQ(Game().GetLevelType(), kLevelTypeFixedRand);
    EXPECT_EQ(Game().GetRandLandSeed(), 777u);
    EXPECT_STREQ(Game().GetThemeName().c_str(), "Arctic");
    // Entry 1 has its own "PellumsHealth" line, so the 100 used for a zero does not apply.
    EXPECT_EQ(Team(1)->GetPellumsHealth(), 70u);
    ASSERT_TRUE(Man().SetupChallenge(static_cast<TeamData*>(player.get()), 2));
    // Seeded again because each of these set-ups restarts the logic random from the clock; the
    // draws of the earlier ones do not count.
    r.Seed(kClock);
    EXPECT_STREQ(Game().GetThemeName().c_str(), DrawTheme(r));
    // An unknown theme falls back to the drawn one, but the entry's landscape seed still applies.
    EXPECT_EQ(Game().GetRandLandSeed(), 999u);

    // A number a finished campaign leaves behind sets nothing up.
    const LogicRandomState before = GetLogicRandomState();
    // The entries are 0 to 34, so 35 is the first number refused. The refusal must come before any
    // change: the current challenge stays 2 and the draw count does not move.
    EXPECT_FALSE(Man().SetupChallenge(static_cast<TeamData*>(player.get()), 35));
    EXPECT_FALSE(Man().SetupWarzone(static_cast<TeamData*>(player.get()), 40));
    EXPECT_EQ(Game().GetCurrentChallenge(), 2u);
    EXPECT_EQ(GetLogicRandomState().uCount, before.uCount);
}

TEST_F(MatchSetupsTest, HostileCampaignValuesSetUpWithoutReadingPastAnyTable)
{
    MakeStoreWith("AI1Level = -1\nAI2Level = 4294967295\nPellumsInTeam1 = 99999\nPellumsInTeam2 = 1\n"
                  "Scheme = -5\nTeam1Name = 4294967295\nTeam2Name = 22\nRandomLand = 5\nTheme = " +
                  std::string(300, 'x') + "\n");
    QimPtr<XContainer> player = XContainer::Clone(Profile().m_Team[0]);
    ASSERT_TRUE(Man().SetupChallenge(static_cast<TeamData*>(player.get()), 0));
    ASSERT_EQ(Game().m_Team.GetCount(), 3u);
    // Scheme -5 matches no scheme and ends as "FEText.Easy", just like an entry without a scheme
    // line.
    EXPECT_STREQ(Game().GetScheme()->GetSchemeName()->GetName().c_str(), "FEText.Easy");
    // 4294967295 does not fit a signed 32-bit number and is held at its maximum, 2147483647, which
    // then appears in the name key.
    EXPECT_STREQ(Team(1)->GetTeamNameId().c_str(), "Text.Team.2147483647.Name");
    EXPECT_EQ(Team(1)->GetHelmet(), 0u);
    // Name 22 draws its helmet from these eight. The test checks membership only, since the draw
    // itself is not followed here.
    const uint32_t helmets[8] = {1, 2, 3, 4, 7, 8, 15, 16};
    EXPECT_NE(std::find(helmets, helmets + 8, Team(2)->GetHelmet()), helmets + 8);
    // The 300-character theme name is no theme, so the set-up must have ended on one the store
    // knows.
    EXPECT_NE(Man().FindTheme(Game().GetThemeName().c_str()), nullptr);
    // A set-up no match can be played from: the store refuses to take it from peers and files.
    EXPECT_FALSE(Man().IsPlayableGameData(&Game()));
}

TEST_F(MatchSetupsTest, QuickGamesByDifficulty)
{
    MakeStoreWith();
    const struct {
        GameDifficultyEnum eDifficulty;
        uint32_t uControl;
        const char* pNameId;
        const char* pBank;
    } cases[] = {{kGameBeginner, 4, "Team.Name.4", "Scouser"},
                 {kGamePro, 5, "Team.Name.8", "DrillSergeant"},
                 {kGameIntermediate, 1, "Team.Name.6", "AngryScots"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uControl);
        Man().SetupQuickGame(c.eDifficulty, 2);
        XRandom r;
        r.Seed(kClock);
        // The set-up draws a theme twice and the second one stands. The first result is dropped
        // here, but its steps must still be taken.
        DrawTheme(r);
        EXPECT_STREQ(Game().GetThemeName().c_str(), DrawTheme(r));
        ASSERT_EQ(Game().m_Team.GetCount(), 2u);
        EXPECT_EQ(Team(0)->GetGraveStone(), r.Next() % 22);
        EXPECT_EQ(Team(1)->GetGraveStone(), r.Next() % 22);
        // The starting team is drawn last, after both gravestones, as 0 or 1.
        EXPECT_EQ(Game().GetCurrentTeam(), r.Next() % 2);
        ExpectSameStream(r);
        EXPECT_STREQ(Team(0)->GetTeamNameId().c_str(), "Team.Name.0");
        EXPECT_EQ(Team(0)->GetControl(), 0u);
        // No built-in team carries the person's key: the slot's default bank.
        EXPECT_STREQ(Team(0)->GetsSpeechBank().c_str(), SoundBankMan::GetBankName(2));
        EXPECT_EQ(Team(1)->GetControl(), c.uControl);
        EXPECT_STREQ(Team(1)->GetTeamNameId().c_str(), c.pNameId);
        EXPECT_STREQ(Team(1)->GetTeamName().c_str(), c.pNameId);
        EXPECT_STREQ(Team(1)->GetsSpeechBank().c_str(), c.pBank);
        EXPECT_EQ(Game().GetLevelType(), kLevelTypeElectRand);
        EXPECT_EQ(Game().GetDifficulty(), c.eDifficulty);
        EXPECT_EQ(Game().GetNumPellums(), 8u);
        EXPECT_EQ(Game().GetScheme(), Profile().m_Scheme[2]);
    }
    // A scheme index past the profile's schemes plays scheme 0.
    Man().SetupQuickGame(kGameBeginner, 99);
    EXPECT_EQ(Game().GetScheme(), Profile().m_Scheme[0]);
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), 0u);
}

TEST_F(MatchSetupsTest, PracticeTeamsAndTheirThrownAwayDraw)
{
    // Each pair is a device type and the team size expected on it: 4 on type 9 and 3 on type 3.
    for (const auto& c : {std::pair{9u, 4u}, std::pair{3u, 3u}}) {
        SetDeviceType(c.first);
        MakeStoreWith();
        // Set on both devices, so the flag alone cannot explain the smaller teams: type 9 keeps
        // its 4 with it on.
        SaveStore::GetInstance()->SetBool("bLowGFX", true, false);
        Man().SetupPracticeGame();
        XRandom r;
        r.Seed(kClock);
        EXPECT_STREQ(Game().GetThemeName().c_str(), DrawTheme(r));
        ASSERT_EQ(Game().m_Team.GetCount(), 4u);
        for (uint32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(Team(k)->GetGraveStone(), r.Next() % 22);
            EXPECT_EQ(Team(k)->GetControl(), k);
            EXPECT_EQ(Team(k)->GetNumPellums(), c.second);
        }
        // The set-up makes one more draw whose result it does not use, as the current team stays
        // 0. Without this step the two generators would be one apart.
        r.Next();
        ExpectSameStream(r);
        EXPECT_EQ(Game().GetCurrentTeam(), 0u);
        // Four teams make 16 on device type 9 and 12 on type 3.
        EXPECT_EQ(Game().GetNumPellums(), 4 * c.second);
        EXPECT_STREQ(Game().GetScheme()->GetSchemeName()->GetName().c_str(), "FEText.FullPellumageScheme");
        // Index 14 is the last of the profile's 15 built-in schemes.
        EXPECT_EQ(Profile().GetCurrentSchemeIndex(), 14u);
        EXPECT_EQ(Game().GetLogicType(), kLogicTypeFireingRange);
        EXPECT_EQ(Game().GetUIScreen(), kMainMenu);
        EXPECT_EQ(Game().GetDifficulty(), kGameBeginner);
    }
}

TEST_F(MatchSetupsTest, ComputerTeamsDrawTheirControlWhenAskedTo)
{
    MakeStoreWith();
    SeedLogicRandom(77);
    Man().SetupComputerTeams(1, 2, GameDataMan::kRandomControl);
    // Seeded with 77, not the clock: this set-up carries on from the state the caller left and
    // does not seed by itself.
    XRandom r;
    r.Seed(77);
    ASSERT_EQ(Game().m_Team.GetCount(), 3u);
    // One person and two computer teams take indices 0 to 2, and the last of them is the current
    // team.
    EXPECT_EQ(Game().GetCurrentTeam(), 2u);
    EXPECT_STREQ(Game().GetThemeName().c_str(), DrawTheme(r));
    EXPECT_EQ(Team(0)->GetGraveStone(), r.Next() % 22);
    for (uint32_t j = 1; j <= 2; ++j) {
        // The product is cut down to a whole number, so a float of 0.6 gives 1 + 2 = 3 and the
        // result lies between 1 and 4. The control is drawn before the same team's gravestone.
        EXPECT_EQ(Team(j)->GetControl(), 1 + static_cast<uint32_t>(4.0f * r.NextFloat()));
        EXPECT_EQ(Team(j)->GetGraveStone(), r.Next() % 22);
    }
    ExpectSameStream(r);
}

TEST_F(MatchSetupsTest, ChosenTeamsInAFortSchemePlayOnTwoSides)
{
    MakeStoreWith();
    // Three teams without an alliance and one in group 4, so the same profile can show both rules:
    // the fort scheme overrides the groups, the normal scheme keeps them.
    for (uint32_t i : {0u, 1u, 2u}) Profile().m_Team[i]->SetAlliedGroup(0);
    Profile().m_Team[3]->SetAlliedGroup(4);
    const uint32_t chosen[4] = {0, 1, 2, 3};
    ASSERT_TRUE(Man().SetupGameWithTeams(11, chosen, 4));
    XRandom r;
    r.Seed(kClock);
    EXPECT_STREQ(Game().GetThemeName().c_str(), DrawTheme(r));
    ExpectSameStream(r);
    ASSERT_EQ(Game().m_Team.GetCount(), 4u);
    const uint32_t groups[4] = {1, 2, 1, 2};
    for (uint32_t i = 0; i < 4; ++i) {
        // In a fort scheme the sides alternate by position, so even team 3 loses its group 4 and
        // plays in 2.
        EXPECT_EQ(Team(i)->GetAlliedGroup(), groups[i]);
        EXPECT_NE(Team(i), Profile().m_Team[i]);
    }
    // The sides are written to the match's clones; the profile team keeps its 0.
    EXPECT_EQ(Profile().m_Team[0]->GetAlliedGroup(), 0u);
    EXPECT_EQ(Game().GetNumPellums(), 16u);
    EXPECT_EQ(Game().GetCurrentTeam(), 31u);
    EXPECT_EQ(Game().GetUIScreen(), kPlayGame);
    EXPECT_STREQ(Game().GetScheme()->GetSchemeName()->GetName().c_str(), "FEText.FortsScheme");
    // The team logic starts after CurrentTeam; no team sits there.
    EXPECT_EQ(Man().GetCurrentTeamData(), nullptr);
    Game().SetCurrentTeam(1);
    EXPECT_EQ(Man().GetCurrentTeamData(), Team(1));

    // A normal scheme keeps groups, numbering the unallied ones by position.
    ASSERT_TRUE(Man().SetupGameWithTeams(0, chosen, 4));
    // Teams 0 to 2 have group 0 and get position + 1; team 3 keeps its own 4.
    const uint32_t normal[4] = {1, 2, 3, 4};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(Team(i)->GetAlliedGroup(), normal[i]);

    // Indices past the profile's teams, or too many of them, are refused.
    const uint32_t bad[2] = {0, 5};
    EXPECT_FALSE(Man().SetupGameWithTeams(0, bad, 2));
    // The array holds four numbers, so the count must be refused before a fifth is read.
    EXPECT_FALSE(Man().SetupGameWithTeams(0, chosen, 5));
    EXPECT_EQ(Game().m_Team.GetCount(), 4u);
}

TEST_F(MatchSetupsTest, OneSeedGivesEqualTurnBasedSetUpsWhateverTheLockFlags)
{
    struct Result {
        std::string theme;
        uint32_t seed, mines;
        std::vector<uint32_t> ammo;
        std::vector<std::string> names;
        std::vector<uint32_t> graves;
    } results[2];
    for (uint32_t device = 0; device < 2; ++device) {
        MakeStoreWith();
        // The two runs start from opposite lock flags and, below, from different logic seeds, 3
        // and 1003. Equal results then show that the set-up rests on the seed it is given.
        if (device == 0) {
            Man().SetLockFlag(40);
        } else {
            Man().ClearLockFlag(35);
            Man().ClearLockFlag(40);
        }
        SeedLogicRandom(device * 1000 + 3);
        const uint32_t seed = 424242;
        Man().SetupTurnBasedGame(3, &seed);
        Result& out = results[device];
        out.theme = Game().GetThemeName().c_str();
        out.seed = Game().GetRandLandSeed();
        out.mines = Game().GetNumLandscapeMines();
        // Collects the ammunition of each weapon, so a difference in a single one makes the later
        // comparison fail.
        for (const WeaponSchemeData* w : Game().GetScheme()->m_WeaponData) out.ammo.push_back(w->GetAmmo());
        for (uint32_t i = 0; i < Game().m_Team.GetCount(); ++i) {
            out.names.push_back(Team(i)->GetTeamName().c_str());
            out.names.push_back(Team(i)->m_PellumNames[3].c_str());
            out.graves.push_back(Team(i)->GetGraveStone());
        }
        // Flag 40 ends up cleared in both runs, including the one that set it beforehand.
        EXPECT_FALSE(Man().GetLockFlag(40));
        EXPECT_EQ(Game().GetLevelType(), kLevelTypeFixedRand);
        EXPECT_EQ(Game().GetCurrentTeam(), 2u);
        EXPECT_EQ(Game().GetNumPellums(), 12u);
        EXPECT_EQ(Game().GetUIScreen(), kMainMenu);
        EXPECT_STREQ(Game().GetScheme()->GetSchemeName()->GetName().c_str(), "FEText.TurnBasedScheme");
        EXPECT_EQ(Game().GetScheme()->GetRoundTime(), 15.0f);
        EXPECT_EQ(Game().GetScheme()->GetWeaponCrateChancePC(), 6u);
    }
    XRandom r;
    r.Seed(424242);
    // This set-up picks from the first five themes with a single draw, without the repeat loop of
    // DrawTheme.
    EXPECT_EQ(results[0].theme, kThemeNames[r.Next() % 5]);
    // Values in a braced list are evaluated from left to right, so the three draws belong to teams
    // 0, 1 and 2 in that order. Function arguments would give no such guarantee.
    EXPECT_EQ(results[0].graves, (std::vector<uint32_t>{r.Next() % 22, r.Next() % 22, r.Next() % 22}));
    EXPECT_EQ(results[0].seed, 424242u);
    EXPECT_EQ(results[0].names[0], "Team.TurnBased.T0");
    // Two names are stored per team, the team's and its last member's, so index 5 is 2 * 2 + 1:
    // the last member of team 2.
    EXPECT_EQ(results[0].names[5], "Team.TurnBased.T2.W3");
    EXPECT_EQ(results[0].theme, results[1].theme);
    EXPECT_EQ(results[0].mines, results[1].mines);
    EXPECT_EQ(results[0].ammo, results[1].ammo);
    EXPECT_EQ(results[0].names, results[1].names);
    EXPECT_EQ(results[0].graves, results[1].graves);
}

int g_randValues[3];
int g_randNext = 0;
// Hands out the three values in turn and starts over after the third, so a caller that draws again
// never runs off the array.
int ScriptedRand() { return g_randValues[g_randNext++ % 3]; }

TEST_F(MatchSetupsTest, SurvivalSetsUpTwoTeamsOnItsThemeSeed)
{
    MakeStoreWith();
    Man().ClearLockFlag(40);
    Profile().SetCurrentTeamIndex(1);
    // A helmet chosen for this test, so finding 12 on the match team shows it was copied from the
    // current profile team.
    Profile().m_Team[1]->SetHelmet(12);
    Man().SetupSurvivalGame(5);
    EXPECT_TRUE(Man().GetLockFlag(40));
    // Theme 5 is accepted when asked for by number, although the random choice further down draws
    // again when it gets 5.
    EXPECT_STREQ(Game().GetThemeName().c_str(), "England");
    EXPECT_EQ(Game().GetRandLandSeed(), 123456789u);
    EXPECT_EQ(Game().GetLevelType(), kLevelTypeFixedRand);
    EXPECT_EQ(Game().GetLogicType(), kLogicTypeSurvival);
    EXPECT_EQ(Game().GetCurrentTeam(), 1u);
    // The person's team has 1, which leaves 4 for the computer's.
    EXPECT_EQ(Game().GetNumPellums(), 5u);
    ASSERT_EQ(Game().m_Team.GetCount(), 2u);
    EXPECT_EQ(Team(0)->GetNumPellums(), 1u);
    EXPECT_EQ(Team(0)->GetPellumsHealth(), 200u);
    EXPECT_STREQ(Team(0)->GetTeamName().c_str(), Profile().m_Team[1]->GetTeamName().c_str());
    // The current profile team is at index 1, whose keys are numbered 1 + 4 = 5.
    EXPECT_STREQ(Team(0)->m_PellumNames[0].c_str(), "Team.T5.W0");
    EXPECT_EQ(Team(0)->GetHelmet(), 12u);
    EXPECT_STREQ(Team(0)->GetsSpeechBank().c_str(), "USSports");
    EXPECT_STREQ(Team(1)->GetTeamName().c_str(), "TeamSurvial");
    EXPECT_EQ(Team(1)->GetPellumsHealth(), 10u);
    EXPECT_EQ(Team(1)->GetControl(), 1u);
    SchemeData* scheme = Game().GetScheme();
    ASSERT_NE(Man().GetSurvivalAIScheme(), nullptr);
    EXPECT_STREQ(scheme->GetSchemeName()->GetName().c_str(), "FEText.SurvivalScheme");
    EXPECT_STREQ(Man().GetSurvivalAIScheme()->GetSchemeName()->GetName().c_str(), "FEText.SurvivalAIScheme");
    EXPECT_EQ(scheme->GetRoundTime(), 99.0f);
    EXPECT_EQ(scheme->GetMineDetonateTime(), 0xFFFFFFFFu);
    EXPECT_EQ(scheme->m_WeaponData.GetCount(), 49u);

    // Random: the C library's rand is drawn again while it gives 5 (mod 6).
    g_randValues[0] = 5;
    g_randValues[1] = 11;
    g_randValues[2] = 9;
    g_randNext = 0;
    Man().SetCRandSource(&ScriptedRand);
    Man().SetupSurvivalGame(GameDataMan::kRandomSurvivalTheme);
    EXPECT_STREQ(Game().GetThemeName().c_str(), "Construction");
    // A random theme takes its landscape seed from the clock, not a fixed one as England did
    // above.
    EXPECT_EQ(Game().GetRandLandSeed(), kClock);
    // The second survival set-up reuses the scheme object of the first, so a pointer to it stays
    // good across both.
    EXPECT_EQ(Game().GetScheme(), scheme);
    // Ends the script before the loop, which would otherwise cycle through the same three values
    // and see Construction each time.
    Man().SetCRandSource(nullptr);
    for (int i = 0; i < 50; ++i) {
        Man().SetupSurvivalGame(GameDataMan::kRandomSurvivalTheme);
        EXPECT_LE(Man().GetThemeIndex(Game().GetThemeName().c_str()), 4u);
    }
}

TEST_F(MatchSetupsTest, TeamQueriesReplaceAndRemove)
{
    MakeStoreWith();
    Man().SetupQuickGame(kGameBeginner, 0);
    QimPtr<TeamData> other = Man().CreateTeamData(2, 3, false, 0);
    EXPECT_STREQ(other->GetTeamNameId().c_str(), "Team.Name.5");
    // This team is in the profile but not in the match, so the call must leave the match's two
    // teams as they are.
    Man().RemoveTeam("Team.Name.7");
    EXPECT_EQ(Game().m_Team.GetCount(), 2u);
    Man().ReplaceTeam(other, Team(1));
    EXPECT_EQ(Team(1), other.get());
    Man().RemoveTeam("Team.Name.0");
    ASSERT_EQ(Game().m_Team.GetCount(), 1u);
    // Removing the first team moves the replacement from index 1 to 0. An index with no team, as 3
    // below, gives an empty name instead of failing.
    EXPECT_STREQ(Man().GetTeamNameId(0).c_str(), "Team.Name.5");
    EXPECT_STREQ(Man().GetTeamNameId(3).c_str(), "");
    EXPECT_FALSE(Man().HasUserTeam());
    Man().CreateNewTeam();
    EXPECT_TRUE(Man().HasUserTeam());
    EXPECT_TRUE(Man().HasUserHumanTeam());
    // The new team started with control 0. With 3 it is still the user's own team but no longer
    // counts as a human one.
    Profile().m_Team[5]->SetControl(3);
    EXPECT_FALSE(Man().HasUserHumanTeam());

    AsyncMatchScope async;
    async.PlayAsActive(true);
    AsyncMatchMan::GetInstance()->GetReceived().SetAlias(0, "North");
    Man().SetupQuickGame(kGameBeginner, 0);
    // In an asynchronous match a received alias takes the place of the team's name. Slot 1 has
    // none and shows its own name.
    EXPECT_STREQ(Man().GetTeamName(0).c_str(), "North");
    EXPECT_STREQ(Man().GetTeamName(1).c_str(), "Team.Name.4");

    // Computer levels 2 to 5 have their banks; others, 6 too, draw one.
    const struct {
        uint32_t uLevel, uBank;
    } banks[] = {{2, 9}, {3, 6}, {4, 7}, {5, 16}};
    for (const auto& b : banks) {
        Man().SetChallengeTeamSpeechBank(other, b.uLevel);
        EXPECT_STREQ(other->GetsSpeechBank().c_str(), SoundBankMan::GetBankName(b.uBank));
    }
    for (uint32_t level : {0u, 1u, 6u, 9u}) {
        // Seeding both generators with the level lets one draw be compared. The bank is 1 + Next()
        // % 33, so it runs from 1 to 33 and is never 0.
        SeedLogicRandom(level);
        XRandom r;
        r.Seed(level);
        Man().SetChallengeTeamSpeechBank(other, level);
        EXPECT_STREQ(other->GetsSpeechBank().c_str(), SoundBankMan::GetBankName(1 + r.Next() % 33));
    }
    // Feedback accessors.
    Man().SetShowChallengeMessage(true);
    EXPECT_TRUE(Man().GetFeedbackData()->GetShowChallengeMessage());
    // A screen other than the main menu, so the copy and the later reset to the main menu can each
    // be seen to take effect.
    Game().SetUIScreen(kSurvival);
    Man().CopyUIScreenToFeedback();
    EXPECT_EQ(Man().GetFeedbackUIScreen(), kSurvival);
    Man().SetFeedbackUIScreenMainMenu();
    EXPECT_EQ(Man().GetFeedbackUIScreen(), kMainMenu);
    // The attract screen's switch starts off.
    EXPECT_FALSE(Man().IsAttractDemoEnabled());
    Man().SetAttractDemoEnabled(true);
    EXPECT_TRUE(Man().IsAttractDemoEnabled());
    Man().SetAttractDemoEnabled(false);
    EXPECT_FALSE(Man().IsAttractDemoEnabled());
}

}  // namespace

namespace {

// A file that cannot be opened gives an empty string, so a caller has to check for that; otherwise
// a wrong path would look like an empty campaign.
std::string ReadContent(const char* pName)
{
    const std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path() / "../../../../content/tuning" / pName;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(MatchSetupsTest, EveryShippedChallengeAndMissionSetsUpAPlayableMatch)
{
    const std::string challenges = ReadContent("Challenges_2.txt"), warZone = ReadContent("Challenges_DLC.txt");
    ASSERT_FALSE(challenges.empty());
    ASSERT_FALSE(warZone.empty());
    MakeStoreWith(challenges, warZone);
    // One clone serves all the set-ups below, so a set-up must not leave the caller's team unfit
    // for the next.
    QimPtr<XContainer> player = XContainer::Clone(Profile().m_Team[0]);
    for (uint32_t n = 0; n < ChallengeTable::kEntries; ++n) {
        SCOPED_TRACE(n);
        for (bool war : {false, true}) {
            const ChallengeTable& t = war ? Man().GetWarZoneTable() : Man().GetChallengeTable();
            // Computer team 1 must have a member in each entry, or the person would play alone;
            // the count of at least two teams below relies on it.
            EXPECT_GE(t.PellumsInTeam1[n], 1u);
            // Checked in the table itself, since an unknown theme would be hidden by the fallback
            // to a drawn one.
            EXPECT_NE(Man().FindTheme(t.Theme[n].c_str()), nullptr);
            ASSERT_TRUE(war ? Man().SetupWarzone(static_cast<TeamData*>(player.get()), n)
                            : Man().SetupChallenge(static_cast<TeamData*>(player.get()), n));
            EXPECT_TRUE(Man().IsPlayableGameData(&Game()));
            EXPECT_GE(Game().m_Team.GetCount(), 2u);
        }
    }
}

}  // namespace
