// The team logic's cases: alliances, ammunition, turn order, winners, dances, set-ups past the
// records, the trophy hooks and the winners' one victory line.
#include <gtest/gtest.h>

#include "game/data/StringName.h"
#include "game/world/audio/SoundBankMan.h"
#include "net/NetworkLink.h"
#include "net/NetworkMan.h"
#include "net/session/tNetMirror.h"
#include "src/app/AppRandom.h"
#include "tests/game/logic/TurnTestMatch.h"
#include "tests/support/DebugCapture.h"

namespace {

using TeamLogicTest = TurnTest;

// Each case compares the first creature of team 0 with the first of team 1, then checks the number
// of sides for the whole match. Group 0 means no ally, so two teams that share it remain enemies.
TEST_F(TeamLogicTest, AlliedGroupsMakeSides)
{
    const struct {
        const char* name;
        std::vector<TestTeam> teams;
        bool enemies01;
        bool shared;
        uint32_t alliances;
    } cases[] = {
        {"group 0 twice: two sides", {{2, 0}, {2, 0}}, true, false, 2},
        {"same non-zero group: one side", {{2, 2}, {2, 2}}, false, true, 1},
        {"different non-zero groups", {{2, 1}, {2, 2}}, true, false, 2},
        {"three teams, two allied", {{1, 3}, {1, 3}, {1, 1}}, false, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Start(c.teams);
        // Creatures are numbered through the teams in order, so the size of team 0 is the index of
        // team 1's first creature: 2 for teams of two.
        const uint32_t first = 0, second = c.teams[0].uPellums;
        EXPECT_EQ(Teams().AreEnemies(&Creature(first), &Creature(second)), c.enemies01);
        EXPECT_EQ(Teams().HasSharedAlliance(), c.shared);
        EXPECT_EQ(Teams().GetNumAlliances(), c.alliances);
        // A null creature is nobody's enemy and has no first enemy.
        EXPECT_FALSE(Teams().AreEnemies(&Creature(first), nullptr));
        EXPECT_EQ(Teams().GetFirstEnemy(nullptr), nullptr);
        if (c.enemies01) {
            EXPECT_EQ(Teams().GetFirstEnemy(&Creature(first)), &Creature(second));
        }
    }
}

// Checks the counts handed out at the start for both teams and all 49 weapons, then the arithmetic
// of adding and using on a single slot.
TEST_F(TeamLogicTest, AmmunitionRules)
{
    Start({{2, 0, false}, {2, 0, true}}, kLogicTypeChallenge);
    // The scheme's counts for the person; the computer side of a challenge lacks four kinds.
    for (uint32_t w = 0; w < 49; ++w) {
        const int32_t scheme = static_cast<int32_t>(Scheme().m_WeaponData[w]->GetAmmo());
        EXPECT_EQ(Teams().GetAmmo(0, w), scheme) << w;
        const bool taken = w == 17 || w == 20 || w == 30 || w == 34;
        EXPECT_EQ(Teams().GetAmmo(1, w), taken ? 0 : scheme) << w;
    }
    TeamLogic::TeamRecord& r = Teams().m_State.teams[0];
    // A count stops at 9, so 8 plus 3 gives 9 and 9 plus 1 stays. A count of -1 is unlimited and
    // is changed neither by a crate's addition nor by a use. A use at 0 stays at 0 and does not
    // slip to -1, which would make the weapon unlimited.
    const struct {
        int32_t before;
        int32_t add;  // 0: a use
        int32_t after;
    } cases[] = {{8, 3, 9}, {5, 1, 6}, {-1, 3, -1}, {-1, 0, -1}, {3, 0, 2}, {0, 0, 0}, {9, 1, 9}};
    for (const auto& c : cases) {
        // The count is written straight into the record, so no case depends on the result of the
        // one before.
        r.anAmmo[4] = c.before;
        if (c.add)
            Teams().AddAmmo(0, 4, c.add);
        else
            Teams().UseAmmo(0, 4);
        EXPECT_EQ(r.anAmmo[4], c.after) << c.before << " " << c.add;
    }
}

// Team 0 owns creatures 0 and 1, team 1 owns 2 and 3, team 2 owns 4 and 5. The person's team plays
// every second turn, and the two computer teams share the turns between, each remembering which of
// its creatures is next.
TEST_F(TeamLogicTest, TheHumanAndComputerSidesAlternateInAChallenge)
{
    Start({{2, 0, false}, {2, 0, true}, {2, 0, true}}, kLogicTypeChallenge);
    std::vector<int32_t> order;
    for (int i = 0; i < 6; ++i) order.push_back(Teams().GetNextPellum());
    // Human 0, computer team 1, human 1, computer team 2, human 0, computer team 1 (its second).
    EXPECT_EQ(order, (std::vector<int32_t>{0, 2, 1, 4, 0, 3}));
    // Creatures 0, 1 and 0 again make three of the six turns.
    EXPECT_EQ(Teams().GetTurnsTaken(0), 3u);
    // Without a living person the campaign side has no turns.
    Creature(0).SetHealth(0);
    Creature(1).SetHealth(0);
    // The living are counted again here, after both health changes and before the next creature is
    // asked for; -1 then stands for no creature.
    Teams().UpdateTeamStatus();
    EXPECT_EQ(Teams().GetNextPellum(), -1);
}

// Team 0 owns creatures 0 and 1, team 1 owns 2, team 2 owns 3 and 4. From team 1 the teams follow
// as 1, 2, 0, 1, 2, 0. The single creature of team 1 comes up both times, while the others move on
// to their second, which gives 2, 3, 0, 2, 4, 1.
TEST_F(TeamLogicTest, OrdinaryTurnsGoRoundTheAlliancesFromTheStartTeam)
{
    Data().SetCurrentTeam(0);  // team 1 starts
    Start({{2}, {1}, {2}});
    std::vector<int32_t> order;
    for (int i = 0; i < 6; ++i) order.push_back(Teams().GetNextPellum());
    EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 0, 2, 4, 1}));
    // Asking for the next creature also moves the current team on: the sixth turn belongs to
    // creature 1 of team 0, and the player id follows it.
    EXPECT_EQ(Data().GetCurrentTeam(), 0u);
    EXPECT_EQ(Teams().GetCurrentPlayerId(), static_cast<int32_t>(m_players->GetMatchPlayer(0)->m_uSerial));
}

// The winner is a team index, not a side, and stays -1 while two sides live. Each change of health
// or flags is followed by a status update, since the winner and the living sides are read from its
// result.
TEST_F(TeamLogicTest, Winners)
{
    Start({{1, 3}, {1}, {1, 3}});  // teams 0 and 2 are one side (group index 2), team 1 its own (1)
    Teams().UpdateTeamStatus();
    EXPECT_EQ(Teams().GetWinner(), -1);
    EXPECT_EQ(Teams().GetLivingAlliances(), 2u);
    Creature(1).SetHealth(0);
    Teams().UpdateTeamStatus();
    EXPECT_EQ(Teams().GetWinner(), 2) << "the last team of the side that is left";
    EXPECT_EQ(Teams().GetLivingAlliances(), 1u);
    // Status 1 in the record marks a team with no creature left.
    EXPECT_EQ(Teams().m_State.teams[1].uStatus, 1u);
    Creature(0).SetHealth(0);
    Creature(2).SetHealth(0);
    Teams().UpdateTeamStatus();
    EXPECT_EQ(Teams().GetWinner(), 2) << "every team dead: the last team";
    EXPECT_EQ(Teams().GetLivingAlliances(), 0u);
    // A creature out of play or leaving counts as dead.
    Restart();
    Start({{1}, {1}});
    // The creature keeps its health here; the flag alone takes team 0 out of the match.
    Creature(0).SetFlags(PF_SURRENDER_COMMITTED);
    Teams().UpdateTeamStatus();
    EXPECT_EQ(Teams().GetWinner(), 1);
}

// A dance of 255 asks for a random one, while another number is kept as given. The test also fixes
// the byte layout of the saved block, where each team takes 260 bytes.
TEST_F(TeamLogicTest, DancesSetUpHealthAndPadding)
{
    SeedLogicRandom(4242);
    // The two expected dances are drawn first and the generator is then put back, so that Start
    // draws the same numbers. Team 2 must receive the second draw, which shows that team 1 with
    // its fixed dance 5 used none up. A new random draw in Start ahead of the dances would break
    // this.
    LogicRandomState start = GetLogicRandomState();
    const uint32_t first = LogicRandomBelow(8), second = LogicRandomBelow(8);
    SetLogicRandomState(start);
    Scheme().SetHealthPerPellum(77);
    Start({{1, 0, false, 255}, {1, 0, false, 5}, {1, 0, false, 255}});
    EXPECT_EQ(Teams().GetVictoryDance(0), first);
    EXPECT_EQ(Teams().GetVictoryDance(1), 5u);
    EXPECT_EQ(Teams().GetVictoryDance(2), second);
    EXPECT_EQ(Creature(0).GetHealth(), 77) << "the scheme's health in an ordinary match";
    EXPECT_EQ(Creature(1).GetTeam(), 1u);
    std::vector<uint8_t> block(Teams().GetStateSize());
    Teams().SaveState(block.data());
    for (uint32_t t = 0; t < 3; ++t) {
        EXPECT_EQ(block[260 * t + 57], 0) << "the byte after the computer flag is zeroed";
        EXPECT_EQ(block[260 * t + 58], 0xFA);
        EXPECT_EQ(block[260 * t + 59], 0xFA);
        // The creature slots are 4 bytes wide and begin at byte 8, so byte 12 belongs to the
        // second slot, which a team of one leaves empty.
        EXPECT_EQ(block[260 * t + 8 + 4], 0xFA) << "an unused creature slot keeps the fill";
    }
    EXPECT_EQ(Teams().GetPlayerIdOfPellum(&Creature(2)), static_cast<int32_t>(m_players->GetMatchPlayer(2)->m_uSerial));
}

// The first winner to start its victory dance says the match's one line: "flawless" (16) when no
// winner died, else "victory" (50); the winning team's byte after its computer flag marks it.
TEST_F(TeamLogicTest, TheVictoryLineIsSaidOnceAMatchByTheFirstWinnerToDance)
{
    struct Case {
        bool bWinnerLost;
        int32_t want;
    };
    // Both cases are won by team 1 with creatures 1 and 2; they differ in whether creature 2 dies
    // before the win.
    for (const Case& c : {Case{false, 16}, Case{true, 50}}) {
        SCOPED_TRACE(c.want);
        Restart();
        Start({{1}, {2}});
        for (uint32_t i = 0; i < 3; ++i) Creature(i).SetSpeechBank(SoundBankMan::GetBankName(2), nullptr);
        Teams().UpdateTeamStatus();
        ASSERT_EQ(Teams().GetWinner(), -1);
        // A dance started before there is a winner must neither speak nor use up the line, or the
        // real victory would be silent.
        Creature(1).StartIdleMode(Pellum::kIdleVictory);
        EXPECT_EQ(Creature(1).m_nSpeeches, 0) << "no winner yet";
        EXPECT_FALSE(Teams().IsVictorySaid());
        if (c.bWinnerLost) Creature(2).SetHealth(0);
        Creature(0).SetHealth(0);
        Teams().UpdateTeamStatus();
        ASSERT_EQ(Teams().GetWinner(), 1);
        Creature(1).StartIdleMode(Pellum::kIdleVictory);
        EXPECT_EQ(Creature(1).m_nSpeeches, 1);
        EXPECT_EQ(Creature(1).m_nLastSpeech, c.want);
        std::vector<uint8_t> block(Teams().GetStateSize());
        Teams().SaveState(block.data());
        // The record of team 1 starts at byte 260, so its mark is byte 317. It is part of the
        // saved state, so the block carries whether the line was said.
        EXPECT_EQ(block[260 + 57], 1) << "the winner's byte";
        EXPECT_EQ(block[57], 0);
        Creature(1).StartIdleMode(Pellum::kIdleVictory);
        Creature(2).StartIdleMode(Pellum::kIdleVictory);
        // The sum covers both creatures, so a repeat by the first dancer and a late line from its
        // team mate would each show.
        EXPECT_EQ(Creature(1).m_nSpeeches + Creature(2).m_nSpeeches, 1) << "once a match";
    }
}

// A round time of zero overrides the scheme's health. It has to be set before Start, which gives
// the creatures their health.
TEST_F(TeamLogicTest, RoundTimeZeroGivesOneHealthAndOtherModesTheTeamsHealth)
{
    Scheme().SetRoundTime(0.0f);
    Start({{1}, {1}});
    EXPECT_EQ(Creature(0).GetHealth(), 1);
    Restart();
    Scheme().SetRoundTime(5.0f);
    // The last number of each team is its own health; in this mode it is used in place of the
    // scheme's.
    Start({{1, 0, false, 255, 150}, {1, 0, false, 255, 80}}, kLogicTypeWarZone);
    EXPECT_EQ(Creature(0).GetHealth(), 150);
    EXPECT_EQ(Creature(1).GetHealth(), 80);
}

// Three different values show which source was used: 80 is this device's scheme, 150 the host's
// scheme and 120 the team's own health.
TEST_F(TeamLogicTest, ANetworkMatchStartsPellumsWithTheHostsHealth)
{
    // The host's set-up decides: its scheme's health in an ordinary match, else the team's.
    Scheme().SetHealthPerPellum(80);
    QimPtr<GameData> host = CreateDataObject<GameData>();
    QimPtr<SchemeData> hostScheme = CreateDataObject<SchemeData>();
    hostScheme->SetHealthPerPellum(150);
    hostScheme->SetRoundTime(10.0f);
    hostScheme->SetSchemeName(CreateDataObject<StringName>());
    host->SetScheme(hostScheme);
    const struct {
        bool network;
        LogicType hostType;
        int32_t health;
    } cases[] = {{false, kLogicTypeTurn, 80}, {true, kLogicTypeTurn, 150}, {true, kLogicTypeChallenge, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        Restart();
        host->SetLogicType(c.hostType);
        // The host's set-up reaches this device through the session mirror.
        std::optional<NetworkMan> net;
        tNetMirror mirror;
        mirror.HoldForTests();
        if (c.network) {
            // The open match and the mirror must be in place before Start, because the starting
            // health is settled there.
            net.emplace();
            net->SetFlagsForTests({kNetworkMatchOpen});
            const uint8_t* bytes = nullptr;
            uint32_t length = 0;
            ASSERT_TRUE(NetworkLink::WriteContainer(host, &bytes, &length));
            ASSERT_TRUE(mirror.SetData(bytes, length));
            net->SetMirrorForTests(&mirror);
        }
        Start({{1, 0, false, 255, 120}, {1, 0, false, 255, 120}});
        EXPECT_EQ(Creature(0).GetHealth(), c.health);
        EXPECT_EQ(Creature(1).GetHealth(), c.health);
        // The mirror is declared after the network manager and so is destroyed first; unhooking it
        // here keeps the manager from holding a pointer to a dead object.
        if (net) net->SetMirrorForTests(nullptr);
    }
}

TEST_F(TeamLogicTest, SetUpsPastTheRecordsAreCutAndLogged)
{
    // The capture begins before the match is set up, so that it holds the lines logged during
    // Start.
    DebugCapture capture;
    // Five teams of five, four in one group: the store refuses it, and the logic keeps within.
    std::vector<TestTeam> teams(5, TestTeam{5, 1});
    // These teams go into the store only for the question whether it accepts them; the match below
    // is started afresh from the same list.
    for (const TestTeam& t : teams) {
        QimPtr<TeamData> team = CreateDataObject<TeamData>();
        team->SetNumPellums(t.uPellums);
        team->SetAlliedGroup(t.uAlliedGroup);
        Data().m_Team.Append(team.get());
    }
    EXPECT_FALSE(m_store.IsPlayableGameData(&Data()));
    Restart();
    Start(teams);
    EXPECT_EQ(Teams().GetNumTeams(), 4u);
    for (uint32_t t = 0; t < 4; ++t) EXPECT_EQ(Teams().GetNumPellums(t), 4u);
    // Group 1 has index 0 here, and a side holds three teams at most, so the fourth team that
    // plays is not entered in it.
    EXPECT_EQ(Teams().m_State.alliances[0].uCount, 3u);
    // With four teams of four the last creature is 15, found at team 3, slot 3; it fills the last
    // place of the records.
    EXPECT_EQ(Teams().m_State.teams[15 / 4].auPellums[3], 15u);
    const std::string text = capture.Text();
    EXPECT_NE(text.find("5 teams, only the first 4 play"), std::string::npos);
    EXPECT_NE(text.find("has 5 pellums, only the first 4 play"), std::string::npos);
    EXPECT_NE(text.find("is a fourth team of group 0"), std::string::npos);
}

// Events are counted for a player with a trophy slot. The recorded events are held by reference
// and add up through the whole test, so later expectations build on the earlier reports.
TEST_F(TeamLogicTest, TrophyHooksReportThroughThePlayersSlot)
{
    Start({{1}, {1}});
    m_players->GetMatchPlayer(0)->m_nTrophySlot = 0;
    NetiPhoneTrophies::Events& e = NetiPhoneTrophies::Recorded();
    Teams().ReportDamage(&Creature(0), &Creature(1), 30);
    EXPECT_EQ(e.uDamageReceived, 30u);
    EXPECT_EQ(e.uDamageTaken, 0u) << "the current creature's player has no slot";
    m_players->GetMatchPlayer(1)->m_nTrophySlot = 1;
    Teams().ReportDamage(&Creature(0), &Creature(1), 5);
    EXPECT_EQ(e.uDamageTaken, 5u);
    Teams().ReportKill(&Creature(1), &Creature(0));
    Teams().ReportCrateCollected(&Creature(0));
    Teams().ReportMineUsed(&Creature(0));
    Teams().ReportPellumEvent(&Creature(0), 3);
    Teams().ReportBarrelExploded(&Creature(0));
    // Five reports give one kill, one mine, one crate and two barrels, because pellum event 3 is
    // counted as a barrel.
    EXPECT_EQ(e.uKills + e.uMinesUsed + e.uCratesPickedUp + e.uBarrelsExploded, 5u);
    EXPECT_EQ(e.uBarrelsExploded, 2u) << "a collected barrel is an exploded one";
    // The computer player's phantom and sub-state 4 report nothing.
    Creature(0).SetFlags(PF_PHANTOM);
    Teams().ReportCrateCollected(&Creature(0));
    Teams().ReportBarrelExploded(&Creature(0));
    EXPECT_EQ(e.uBarrelsExploded, 2u);
    Creature(0).ClearFlags(PF_PHANTOM);
    S().uSubState = 4;
    Teams().ReportMineUsed(&Creature(0));
    EXPECT_EQ(e.uMinesUsed, 1u);
    // Sub-state 4 would go on silencing reports, so it is taken back before the ammunition checks.
    S().uSubState = 0;
    // A use of ammunition is reported unless the current creature is the computer's.
    m_pellums->SelectPellum(0);
    Teams().UseAmmo(0, 2);
    EXPECT_EQ(e.uWeaponsUsed, 1u);
    EXPECT_EQ(e.uLastWeapon, 2u);
    // The computer flag is set in the team's record after the first use, so the same call now
    // leaves the count at 1.
    Teams().m_State.teams[Teams().FindTeamOfPellum(0)].bComputer = 1;
    Teams().UseAmmo(0, 2);
    EXPECT_EQ(e.uWeaponsUsed, 1u);
    // Surrender raises the flag on the creatures of the named team and leaves the other team's
    // alone.
    Teams().SurrenderTeam(1);
    EXPECT_TRUE(Creature(1).IsSurrenderFlagUp());
    EXPECT_FALSE(Creature(0).IsSurrenderFlagUp());
}

}  // namespace
