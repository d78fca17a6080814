// The challenges screen pushed by its class id over profiles built in code, on the shipped
// layout's three windows and a challenge table of three entries: the challenges a team is
// offered on opening and after a change of team, the detail's alternation of best time and
// computer teams with the stamp over the teams, Start setting the challenge up for the chosen
// team, the team screens opened once; and the faults: profiles without a human team, and
// computer levels outside the five personalities.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/windows/StaticGraphics.h"
#include "game/data/TrophyData.h"
#include "game/match/NetiPhoneTrophies.h"
#include "game/screens/match/ChallengesScreen.h"
#include "tests/game/screens/TeamScreensTest.h"
#include "tests/support/DebugCapture.h"

namespace {

// The windows of "FrontEnd/Challenges.txt" as shipped.
constexpr const char* kLayout = R"(ListBox
{
Id=SelectTeam
Title=FEText.Team
PositionX=0
PositionY=72
SizeX=440
SizeY=40
Justify=0
Selectable=true
}
ListBox
{
Id=SelectChallenge
Title=FEText.Challenge
PositionX=0
PositionY=16
SizeX=440
SizeY=40
Justify=0
Selectable=true
}
ListBox
{
Id=Detail
Title=FEText.Opponents
PositionX=-40
PositionY=-58
SizeX=340
SizeY=76
Inset
Justify=0
Scrollable=true
}
)";

// One computer opponent per index k, levels[k] with pellums[k]. A pellum count of 0 leaves the
// place without a team whatever its level says: entry 0's third place is {0, 0}, and the tests
// expect two opponents for it, not three.
struct Entry {
    int32_t levels[3];
    uint32_t pellums[3];
};

// Entry 0: two computer teams; 1: three, with levels past both ends; 2: none.
const Entry kEntries[] = {{{0, 4, 0}, {2, 3, 0}}, {{7, -1, 2}, {1, 1, 1}}, {{0, 0, 0}, {0, 0, 0}}};

// Writes the entries one after another as blocks of "key = value" lines, with nothing between two
// blocks. Array places count from 0 and the keys from 1, so levels[0] of entry 1 goes out as
// "AI1Level = 7" and its pellums[0] as "PellumsInTeam1 = 1".
std::string ChallengeText()
{
    std::ostringstream s;
    for (const Entry& e : kEntries) {
        s << "NumHumanPellums = 4\n";
        for (int k = 0; k < 3; ++k) s << "AI" << k + 1 << "Level = " << e.levels[k] << "\n";
        for (int k = 0; k < 3; ++k) s << "PellumsInTeam" << k + 1 << " = " << e.pellums[k] << "\n";
        s << "Scheme = 1\nHumanPellumsHealth = 100\nPellumsHealth = 60\nRandomLand = 0\nTheme = Manhattan\n";
    }
    return s.str();
}

class ChallengesScreenTest : public TeamScreensTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the steps below use what it sets up. The tuning
        // texts must be written before ParseChallengeParameters runs, and the trophy record cached
        // before a test opens the screen.
        TeamScreensTest::SetUp();
        std::vector<std::string> texts(kTuningSlots);
        texts[GameDataMan::kTuningFileChallenges] = ChallengeText();
        texts[ChallengesScreen::kLayout] = kLayout;
        WriteTuning(texts);
        {
            // The capture lives in a block of its own, so m_parseLog holds the messages of the
            // parse and none from the registrations that follow.
            DebugCapture capture;
            g_pGameDataMan->ParseChallengeParameters();
            m_parseLog = capture.Text();
        }
        // Personalities 1 and 5 have a text and the others none, which is what lets a test see a
        // row whose personality is blank. In the expected rows level 0 goes with Sixes, level 2
        // with Sevens and level 4 with Eights.
        const std::pair<const char*, const char*> bank[] = {
            {"FEText.BestTime", "Best Time"},   {"Team.Name.6", "Sixes"},         {"Team.Name.5", "Fives"},
            {"Team.Name.7", "Sevens"},          {"Team.Name.4", "Fours"},         {"Team.Name.8", "Eights"},
            {"FEText.CPUPersonality1", "Warmonger"}, {"FEText.CPUPersonality5", "Sharpshooter"},
            {"Text.Icon.CPU", "[CPU]"},         {"FEText.StartGame", "Start Game"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        m_trophies = CreateDataObject<TrophyData>();
        ASSERT_TRUE(m_trophies);
        NetiPhoneTrophies::CacheTrophyData(m_trophies.get());
        // Starting from no request lets a test tell a flow request made by Start from one left
        // over.
        m_flow->m_eRequest = kFlowRequestNone;
    }
    void TearDown() override
    {
        // The cached pointer is taken back before the fixture lets go of the record, so the cache
        // is not left pointing at it for the next test.
        NetiPhoneTrophies::CacheTrophyData(nullptr);
        m_trophies = nullptr;
        TeamScreensTest::TearDown();
    }
    ChallengesScreen* Open()
    {
        // The push makes the new screen the current one. The cast gives null if some other screen
        // is on top, so callers assert the result before they use it.
        ChallengesScreen::ScreenStackPush();
        return dynamic_cast<ChallengesScreen*>(Current());
    }
    // The index counts the profile's teams with the computer ones included, so it differs from a
    // position in the screen's own list: with Reds, Bot and Blues, Team(2) is Blues, which the
    // screen lists at position 1.
    TeamData& Team(uint32_t n) const { return *Profile().m_Team[n]; }
    static std::vector<std::string> Names(const ChallengesScreen& s)
    {
        std::vector<std::string> names;
        for (const XString& n : s.m_TeamNames) names.emplace_back(n.c_str());
        return names;
    }
    // The detail's rows as id and shown texts.
    static std::vector<std::string> Detail(const ChallengesScreen& s)
    {
        std::vector<std::string> rows;
        ScrolledMenu* menu = s.m_pDetail->m_pMenu;
        for (uint32_t i = 0; i < menu->GetItemCount(); ++i) {
            BaseMenuItem* item = menu->GetItem(i);
            std::string row = item->m_Id.c_str();
            // A row is built from what the item turns out to be. The id comes first, then the
            // label, then the value after a slash. One item can pass both casts, as an Enemy row
            // does, and an item without label and value gives its id alone, as Padding does.
            if (auto* text = dynamic_cast<TextMenuItem*>(item); text && text->m_pLabel)
                row += " " + std::string(text->m_pLabel->m_Text.c_str());
            if (auto* edit = dynamic_cast<EditMenuItem*>(item); edit && edit->m_pValueText)
                row += " / " + std::string(edit->m_pValueText->m_Text.c_str());
            rows.push_back(row);
        }
        return rows;
    }
    // A step of the Team row to the right, as its arrow runs it.
    void NextTeam(ChallengesScreen& s)
    {
        // The frontend is updated after the step and before the caller looks at the screen, so
        // expectations read the state after both.
        s.m_pTeamItem->OnRight();
        frontend->Update(0);
    }

    QimPtr<TrophyData> m_trophies;
    std::string m_parseLog;
};

TEST_F(ChallengesScreenTest, ATeamIsOfferedAllChallengesOnOpeningAndThreeAheadAfterAChange)
{
    UseTeams({{"Reds"}, {"Bot", 2}, {"Blues"}});
    // Challenge 40 lies past the end of the 35 offered, numbered 0 to 34, so Reds are expected at
    // 34. The team index 9 is likewise past the three teams and comes back as 2.
    Team(0).SetCurrentChallenge(40);
    Team(2).SetCurrentChallenge(0);
    Profile().SetCurrentTeamIndex(9);
    ChallengesScreen* s = Open();
    ASSERT_TRUE(s && s->m_pTeamItem && s->m_pChallengeItem && s->m_pDetail);
    EXPECT_EQ(Profile().GetCurrentTeamIndex(), 2u) << "past the teams: the last one, written back";
    EXPECT_EQ(Names(*s), (std::vector<std::string>{"Reds", "Blues"}));
    EXPECT_EQ(s->m_nTeamListPos, 1);
    EXPECT_EQ(s->m_nChallenge, 0);
    EXPECT_EQ(s->m_pChallengeItem->m_nCount, 35) << "all of them on opening";

    // The profile index and the position in the list part ways here: Blues are 2 in the profile
    // and 1 on the screen, because Bot is left out of the list.
    struct Step {
        const char* team;
        uint32_t profileIndex;
        int32_t challenge, offered;
    };
    // Blues are last in the list, so the first step right wraps round to Reds. Blues at challenge
    // 0 are then offered 0, 1 and 2, though they had all 35 on opening. For Reds, 34 and three
    // more would pass the end, so the count stays at 35.
    const Step steps[] = {{"Reds", 0, 34, 35}, {"Blues", 2, 0, 3}, {"Reds", 0, 34, 35}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.team);
        NextTeam(*s);
        ASSERT_TRUE(s->m_pCurrentTeam);
        EXPECT_EQ(s->m_pCurrentTeam->GetTeamName(), st.team);
        EXPECT_EQ(Profile().GetCurrentTeamIndex(), st.profileIndex);
        EXPECT_EQ(s->m_nChallenge, st.challenge);
        EXPECT_EQ(s->m_pChallengeItem->m_nCount, st.offered);
    }
}

TEST_F(ChallengesScreenTest, ACompletedChallengeAlternatesItsBestTimeAndItsTeamsWithTheStampOverTheTeams)
{
    UseTeams({{"Reds"}});
    Team(0).SetCurrentChallenge(1);
    // One bit stands for one challenge, counted from bit 0, so 0b10 marks challenge 1 as completed
    // and leaves challenge 0 open.
    Team(0).SetChallengesCompleted(0b10);
    // The record starts with two times, fewer than there are challenges, so that opening the
    // screen has to enlarge it. The time is in milliseconds: 3723000 is 3600000 + 120000 + 3000,
    // shown as 1:02:03.
    int32_t* times = m_trophies->m_ChallengeTimes.MakeWritable(2);
    times[0] = 0;
    times[1] = 3723000;
    ChallengesScreen* s = Open();
    ASSERT_TRUE(s && s->m_pDetail && s->m_pStamp);
    EXPECT_EQ(s->m_pDetail->m_fHeight, 76.0f);
    const std::vector<std::string> best = {"Padding", "Title Best Time", "Padding", "Time 1:02:03"};
    // Levels 7 and -1 were brought to 4 and 0; level 2's personality has no text.
    const std::vector<std::string> teams = {"Padding", "Enemy Eights / Sharpshooter [CPU]",
                                            "Enemy Sixes / Warmonger [CPU]", "Enemy Sevens /  [CPU]"};
    EXPECT_EQ(m_trophies->m_ChallengeTimes.GetCount(), 35u) << "made to hold every challenge";
    // The best time holds for 3000 ms and the teams for 2000 ms, and each gives way on the first
    // tick beyond that: 1000 to 4001, 4001 to 6002, 6002 to 9003. The stamp follows one tick
    // behind the view, so it is still hidden at 4001 and still visible at 6002.
    struct Tick {
        uint32_t clock;
        const std::vector<std::string>* detail;
        bool stamp;
    };
    // The first tick takes the start; a view lasts until its time is exceeded.
    const Tick ticks[] = {{1000, &best, false}, {4000, &best, false}, {4001, &teams, false}, {4021, &teams, true},
                          {6001, &teams, true}, {6002, &best, true},  {6022, &best, false}, {9003, &teams, false}};
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.clock);
        s->Update(t.clock);
        EXPECT_EQ(Detail(*s), *t.detail);
        EXPECT_EQ(s->m_pStamp->m_bVisible != 0, t.stamp);
    }
    ScrolledMenu* menu = s->m_pDetail->m_pMenu;
    // The padding centres the rows in the box. Three rows of 25 take 75 of the height of 76, which
    // leaves 0.5 above them.
    EXPECT_EQ(menu->GetItem(0)->m_fHeight, (76.0f - 75.0f) / 2.0f);
    const XMath::XColor4ub* colours = GameDataMan::GetTeamColourTable();
    // Item 0 is the padding, so the rows start at 1, and row k is drawn in team colour k. Colour 0
    // belongs to none of the three.
    for (uint32_t k = 1; k <= 3; ++k) {
        auto* row = dynamic_cast<EditMenuItem*>(menu->GetItem(k));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->m_ValueColour.r, colours[k].r);
        EXPECT_EQ(row->m_ValueColour.g, colours[k].g);
        EXPECT_EQ(row->m_ValueColour.b, colours[k].b);
    }
    EXPECT_NE(m_parseLog.find("computer level 7, 4 kept"), std::string::npos) << m_parseLog;
    EXPECT_NE(m_parseLog.find("computer level -1, 0 kept"), std::string::npos) << m_parseLog;
}

TEST_F(ChallengesScreenTest, WithoutTheTrophyRecordOrACompletionTheTeamsStayAndNoTeamLeavesHalfTheHeight)
{
    UseTeams({{"Reds"}});
    Team(0).SetCurrentChallenge(2);
    // Bits 1 and 2 are set, so challenge 2 counts as completed. With no record cached there is
    // still no time to alternate with, and entry 2 has no computer teams, so a single padding of
    // 76 / 2 = 38 is left.
    Team(0).SetChallengesCompleted(0b110);
    NetiPhoneTrophies::CacheTrophyData(nullptr);
    ChallengesScreen* s = Open();
    ASSERT_TRUE(s && s->m_pDetail);
    EXPECT_EQ(Detail(*s), std::vector<std::string>{"Padding"});
    EXPECT_EQ(s->m_pDetail->m_pMenu->GetItem(0)->m_fHeight, 38.0f);
    EXPECT_EQ(s->m_nDetailDelay, -1) << "no time to show: no alternation";
    // Challenge 0, not completed, with the record back: its two teams, no timer.
    NetiPhoneTrophies::CacheTrophyData(m_trophies.get());
    // The field is set directly, so OnChallengeChanged must be called by hand to rebuild the
    // detail. The bit of challenge 0 is clear, and that alone keeps the timer off now that the
    // record is back.
    s->m_nChallenge = 0;
    s->OnChallengeChanged();
    EXPECT_EQ(Detail(*s), (std::vector<std::string>{"Padding", "Enemy Sixes / Warmonger [CPU]",
                                                     "Enemy Eights / Sharpshooter [CPU]"}));
    EXPECT_EQ(s->m_pDetail->m_pMenu->GetItem(0)->m_fHeight, (76.0f - 50.0f) / 2.0f);
    EXPECT_EQ(s->m_nDetailDelay, -1);
    s->Update(100);
    EXPECT_FALSE(s->m_pStamp->m_bVisible);
}

TEST_F(ChallengesScreenTest, StartSetsTheChallengeUpForTheChosenTeamAndOpensTheMatch)
{
    UseTeams({{"Reds"}, {"Blues"}});
    Team(1).SetCurrentChallenge(1);
    Profile().SetCurrentTeamIndex(1);
    ChallengesScreen* s = Open();
    ASSERT_TRUE(s && s->m_pStart);
    EXPECT_EQ(s->m_pStart->m_Text, "Start Game");
    Fire(s->m_pStart.get());
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestToMatch);
    EXPECT_EQ(Match().GetLogicType(), kLogicTypeChallenge);
    EXPECT_EQ(Match().GetCurrentChallenge(), 1u);
    EXPECT_EQ(Match().GetUIScreen(), kChallenge);
    // This stops the test before the indexed reads below if teams are missing. The exact number,
    // one player and three opponents, is checked after the first read.
    ASSERT_GE(Match().m_Team.GetCount(), 3u) << "the player and entry 1's three computer teams";
    EXPECT_EQ(Match().m_Team[0]->GetTeamName(), "Blues");
    EXPECT_EQ(Match().m_Team.GetCount(), 4u);
    // A computer team's control is its level plus one, since 0 is the human's. Level 7 was brought
    // to 4 by the parse and gives 5; level -1 was brought to 0 and gives 1.
    EXPECT_EQ(Match().m_Team[1]->GetControl(), 5u) << "level 7 plays as the last personality";
    EXPECT_EQ(Match().m_Team[2]->GetControl(), 1u) << "level -1 as the first";
    EXPECT_EQ(Analytics::GetCurrentTimedEvent(), "Single Player");
}

TEST_F(ChallengesScreenTest, TheEditorOrTeamCreationOpensOnce)
{
    UseTeams({{"Reds"}});
    // The screen is held by a QimPtr because it is called again after EditTeam has taken its place
    // as the current screen.
    QimPtr<ChallengesScreen> s(Open());
    ASSERT_TRUE(s);
    s->OnEditTeam();
    EXPECT_EQ(CurrentName(), "EditTeam");
    // Counted after the first opening, so the two further calls must leave both the number of
    // screens and the current one as they are.
    const uint32_t screens = frontend->GetScreenCount();
    s->OnCreateTeam();
    s->OnEditTeam();
    EXPECT_EQ(CurrentName(), "EditTeam");
    EXPECT_EQ(frontend->GetScreenCount(), screens);
}

TEST_F(ChallengesScreenTest, WithoutAHumanTeamNothingStartsOrIsEditedButATeamCanBeCreated)
{
    // Two ways to have no human team: a profile with computer teams alone, and one with no teams
    // at all. Both must give an empty list, no current team and index -1.
    for (bool anyTeams : {true, false}) {
        SCOPED_TRACE(anyTeams);
        if (anyTeams) UseTeams({{"Bot", 1}, {"Bot2", 3}});
        else UseTeams({});
        QimPtr<ChallengesScreen> s(Open());
        ASSERT_TRUE(s && s->m_pStart && s->m_pTeamItem);
        EXPECT_TRUE(s->m_TeamNames.empty());
        EXPECT_EQ(s->m_pCurrentTeam, nullptr);
        EXPECT_EQ(s->m_nCurrentTeamIndex, -1);
        EXPECT_FALSE(s->m_pStart->m_bEnabled);
        // Called directly, past the disabled button, so the handler itself has to refuse when
        // there is no team.
        s->OnStart();
        EXPECT_EQ(m_flow->m_eRequest, kFlowRequestNone);
        s->OnEditTeam();
        EXPECT_EQ(CurrentName(), "ChallengesScreen");
        // Stepping through an empty list must not pick a team either.
        NextTeam(*s);
        EXPECT_EQ(s->m_pCurrentTeam, nullptr);
        s->OnCreateTeam();
        EXPECT_EQ(CurrentName(), "CreateTeam");
        // The second pass has to open its screen on an empty stack, not on top of the CreateTeam
        // screen of the first.
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
    }
}

}  // namespace
