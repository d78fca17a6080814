// The tutorials screen on a front end of its own over profiles built in code: the player's own
// teams only, the team's lesson and description, the description's wrapping, the once-only
// pushes of the team screens, and Start setting the lesson's match up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/OptionMenuItem.h"
#include "game/app/GameFlow.h"
#include "game/data/GameData.h"
#include "game/data/SaveGameData.h"
#include "game/data/TeamData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/screens/menus/TutorialsScreen.h"
#include "tests/game/screens/FrontEndScreenTest.h"

namespace {

// Builds a profile's team list in code, opens the tutorials screen over it and reads the result
// back. The fixture's UseTeams has to run before Open, because the team, the lesson and the state
// of the Start row are taken from the profile as the screen opens. The tests then call the
// screen's handlers directly and look for the outcome in three places: the screen's own fields,
// the profile's current team index, and the match data together with the request left on the game
// flow.
struct Row {
    const char* pName;
    // Control 0 marks a team the screen lists; the rows given 2 or 3 here are expected to be left
    // out.
    uint32_t control;
    uint32_t tutorial;
    uint32_t pellums = 1;
};

class TutorialsScreenTest : public FrontEndScreenTest {
protected:
    void SetUp() override
    {
        FrontEndScreenTest::SetUp();
        WriteTuning({});
        // The doubled backslash puts two characters into the text, a backslash and an n, not a
        // line feed. That pair is the marker at which a description breaks.
        const std::pair<const char*, const char*> bank[] = {
            {"Text.Tutorial.Desc.01", "One two\\nthree"},
            {"Text.Tutorial.Desc.02", "Short"},
            // 60 characters in one word, 390 units at 6.5 a character.
            {"Text.Tutorial.Desc.03", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa b"},
            {"FEText.CreateTeam", "Create"},
            {"Text.ButtonTriangle", "[T]"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
    }
    SaveGameData& Profile() const { return *g_pGameDataMan->GetSaveGameData(); }
    // The list is emptied first, so the indices in a test count from its own first row. The
    // current index is set last and counts the whole list, teams the screen leaves out included.
    void UseTeams(const std::vector<Row>& rows, uint32_t current)
    {
        XMFArray<TeamData*>& list = Profile().m_Team;
        ASSERT_EQ(list.Remove(0, list.GetCount()), S_OK);
        for (const Row& r : rows) {
            QimPtr<TeamData> team = CreateDataObject<TeamData>();
            team->SetTeamName(XString(r.pName));
            team->SetControl(r.control);
            team->SetCurrentTutorial(r.tutorial);
            team->SetNumPellums(r.pellums);
            ASSERT_EQ(list.Append(team.get()), S_OK);
        }
        Profile().SetCurrentTeamIndex(current);
    }
    // Returns null when another screen is on top. EXPECT is used because gtest's ASSERT macros
    // need a function returning void, so the tests assert on the result themselves.
    TutorialsScreen* Open()
    {
        TutorialsScreen::ScreenStackPush();
        auto* s = dynamic_cast<TutorialsScreen*>(frontend->GetCurrentScreen());
        EXPECT_TRUE(s);
        return s;
    }
    std::vector<std::string> Names(const TutorialsScreen& s) const
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < s.m_pTeamNames->GetCount(); ++i) names.push_back(s.m_pTeamNames->GetString(i));
        return names;
    }
    void Run(const QimPtr<FrontEndCallback>& p)
    {
        ASSERT_TRUE(p);
        p->Trigger("test", -1);
        frontend->Update(0);
    }
    // Null when the menu has no such row, hence the assertion before a test reads m_bEnabled
    // through it.
    BaseWindow* Start(TutorialsScreen& s) const { return s.m_pListBox->m_pMenu->FindWindow("Start"); }
};

TEST_F(TutorialsScreenTest, OnlyThePlayersTeamsAndTheirLessons)
{
    // Blues is entry 2 of the profile but second of the two listed names, so its position is 1
    // while its team index is 2.
    UseTeams({{"Bots", 3, 0}, {"Reds", 0, 1}, {"Blues", 0, 7}}, 2);
    TutorialsScreen* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(Names(*s), (std::vector<std::string>{"Reds", "Blues"}));
    EXPECT_EQ(s->m_nTeamPosition, 1);
    EXPECT_EQ(s->m_nTeamIndex, 2);
    EXPECT_EQ(s->m_nTutorial, 2) << "a stored lesson past the third is the third";
    // Another team brings its lesson and its description.
    s->m_nTeamPosition = 0;
    // OnTeamChanged turns the position in the name list into the profile's index: position 0 is
    // Reds, which is entry 1 because Bots stands before it.
    s->OnTeamChanged();
    EXPECT_EQ(s->m_nTeamIndex, 1);
    EXPECT_EQ(Profile().GetCurrentTeamIndex(), 1u);
    EXPECT_EQ(s->m_nTutorial, 1);
    // The line count tells which text was taken: lesson 1 is the second description, "Short",
    // while the first would break into two lines at its marker.
    EXPECT_EQ(s->m_uDescriptionLines, 1u);
    s->OnHint();
    EXPECT_STREQ(s->m_Hint.c_str(), "Create [T]");
}

TEST_F(TutorialsScreenTest, DescriptionsBreakAtTheMarkerAndAtTheWidth)
{
    // At 6.5 units a character: 53 characters fit in 350 units.
    const auto width = [](const std::string& s) { return 6.5f * static_cast<float>(s.size()); };
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string word53(53, 'w'), word60(60, 'x');
    // The cases in turn: the marker breaks a line; a word that does not fit moves down whole and
    // its space stays behind; a word of 60 is cut after 53 and its last 7 characters share a line
    // with the rest; seven pieces stop at the limit of five; an empty text gives no line at all,
    // not one empty line.
    const Case cases[] = {
        {"One two\\nthree", {"One two", "three"}},
        {"aaaa " + word53, {"aaaa ", word53}},
        {word60 + " b", {word60.substr(0, 53), word60.substr(53) + " b"}},
        {"a\\nb\\nc\\nd\\ne\\nf\\ng", {"a", "b", "c", "d", "e"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TutorialsScreen::Wrap(c.text, width, 350.0f, 5), c.lines);
    }
}

TEST_F(TutorialsScreenTest, SquareTwiceEditsOnceAndStartSetsTheLessonUp)
{
    UseTeams({{"Reds", 0, 2, 1}}, 0);
    TutorialsScreen* s = Open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(Start(*s));
    EXPECT_EQ(Start(*s)->m_bEnabled, 1);
    // Cleared first, so that the request read below can only have come from OnStart.
    m_flow->m_eRequest = kFlowRequestNone;
    s->OnStart();
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestToMatch);
    const GameData& match = *g_pGameDataMan->GetGameData();
    EXPECT_EQ(match.GetLogicType(), kLogicTypeTutorial);
    EXPECT_EQ(match.GetLevelCode(), 2u);
    EXPECT_EQ(match.GetLevelType(), kLevelTypeImageFile);
    // The level code counts from 0 and the file name from 1, so lesson 2 plays "Tutorial3".
    EXPECT_STREQ(match.GetLevelFile().c_str(), "Tutorial3");
    EXPECT_EQ(match.GetNumPellums(), 2u) << "the lessons work on two creatures";
    EXPECT_EQ(match.GetUIScreen(), kTutorialReturn);
    const uint32_t depth = frontend->GetScreenCount();
    const QimPtr<FrontEndCallback> edit = s->m_pTeamItem->m_pCallbacks[kSquareCallback];
    const QimPtr<FrontEndCallback> create = s->m_pTeamItem->m_pCallbacks[kTriangleCallback];
    // Three triggers run before the front end's next update. The first must win: both the second
    // edit and the create that follows it are expected to add nothing.
    edit->Trigger("Team", -1);
    edit->Trigger("Team", -1);
    create->Trigger("Team", -1);
    frontend->Update(0);
    EXPECT_EQ(frontend->GetScreenCount(), depth + 1) << "one push only";
    ASSERT_STREQ(frontend->GetTopScreen()->name.c_str(), "EditTeam");
}

TEST_F(TutorialsScreenTest, WithoutATeamOfThePlayersNothingStarts)
{
    // One profile holds just a computer team and the other holds none. The types are spelled out
    // because both pairs must have the same type to form one initializer list.
    for (const auto& [rows, current] : {std::pair{std::vector<Row>{{"Bots", 2, 1}}, 0u}, std::pair{std::vector<Row>{}, 0u}}) {
        UseTeams(rows, current);
        TutorialsScreen* s = Open();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_nTeamIndex, -1);
        EXPECT_FALSE(s->m_pTeam);
        // The computer team's stored lesson, 1, must not leak through: with no team chosen the
        // lesson is 0.
        EXPECT_EQ(s->m_nTutorial, 0);
        ASSERT_TRUE(Start(*s));
        EXPECT_EQ(Start(*s)->m_bEnabled, 0);
        m_flow->m_eRequest = kFlowRequestNone;
        // Called directly, past the disabled row, to show that the handler itself also refuses
        // without a team.
        s->OnStart();
        EXPECT_EQ(m_flow->m_eRequest, kFlowRequestNone);
        frontend->ClearScreenStack();
    }
}

}  // namespace
