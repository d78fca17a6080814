// The game set-up screen on a front end of its own, over profiles built in code, and the lobby
// base's team selector: scripted adds, removes and team-page changes against the match set-up
// they write, the scheme list, the information pop-ups, back with its question, the pushes of
// the team screens, and what faulty profiles and set-ups are reduced to.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frontend/framework/FrontEndParserMan.h"
#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/app/GameFlow.h"
#include "game/app/GameModule.h"
#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/ParserMan.h"
#include "game/framework/SaveStore.h"
#include "game/framework/services/Analytics.h"
#include "game/screens/match/BaseMultiPlayerScreen.h"
#include "game/screens/teams/EditTeam.h"
#include "game/screens/match/GameSetUp.h"
#include "tests/game/screens/FrontEndScreenTest.h"

namespace {

// One profile team as UseTeams builds it. The expected texts further down show how control is
// read: 0 is a human, 1 to 5 a computer with a personality, and 9 a computer for which no
// personality is shown.
struct ProfileTeamRow {
    const char* pName;
    uint32_t control;
    bool defaultTeam = false;
    // Separate from the name because the information cases give the default teams an id as well,
    // while a team such as "Mine" leaves it empty.
    const char* pNameId = "";
};

// Fixture for the set-up screen. The helpers act on whatever screen is on top of the stack, so a
// test calls UseTeams and picks a scheme first, then Open, then Add or TapRow. Screen reads its
// teams from the match set-up and its schemes from the profile while it is built, so later changes
// to either need a new Open.
class GameSetUpScreen : public FrontEndScreenTest {
protected:
    void SetUp() override
    {
        FrontEndScreenTest::SetUp();
        WriteTuning({});
        ASSERT_EQ(LoadMemory("art", KindBundle({NewSheet("CPUChip").get(), NewSheet("festuff").get(), NewSheet("HUD2").get(), NewSheet("topsecret").get(),
                                                 NewSheet("ScreenButtons").get(), NewSheet("feSlider").get()})),
                  S_OK);
        // The expected strings are made from these entries: control 2 gives "Two [CPU]", for
        // example. Keys that are not listed, such as FEText.Human, are expected back as the key
        // itself.
        const std::pair<const char*, const char*> bank[] = {
            {"FEText.PellumChar", "o"},          {"Text.Icon.CPU", "[CPU]"},       {"FEText.CPUPersonality1", "One"},
            {"FEText.CPUPersonality2", "Two"},   {"FEText.CPUPersonality3", "Three"}, {"FEText.CPUPersonality4", "Four"},
            {"FEText.CPUPersonality5", "Five"},  {"Prompt.DiscardChanges", "Throw away?"}, {"FEText.CreateTeam", "Create"},
            {"Text.ButtonTriangle", "[T]"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        // Low graphics lowers the number of pellums an add writes on some devices, so each test
        // starts with it off.
        SaveStore::GetInstance()->SetBool("bLowGFX", false);
        // The device type is set by a free function and not held by the fixture, so the value
        // found here is put back in TearDown for the tests that follow.
        m_uDevice = GetDeviceType();
        // Every scheme unlocked, none forts, none read-only unless a case says so.
        for (SchemeData* s : Profile().m_Scheme) {
            s->SetLockedLevel(0);
            s->SetGameType(0);
        }
        Profile().SetCurrentSchemeIndex(0);
    }
    void TearDown() override
    {
        SetDeviceType(m_uDevice);
        FrontEndScreenTest::TearDown();
    }

    SaveGameData& Profile() const { return *g_pGameDataMan->GetSaveGameData(); }
    GameData& Match() const { return *g_pGameDataMan->GetGameData(); }
    // Replaces all profile teams, so that the index in the argument is the index in the profile.
    // Call it before Open.
    void UseTeams(const std::vector<ProfileTeamRow>& teams)
    {
        XMFArray<TeamData*>& list = Profile().m_Team;
        ASSERT_EQ(list.Remove(0, list.GetCount()), S_OK);
        for (const ProfileTeamRow& t : teams) {
            QimPtr<TeamData> team = CreateDataObject<TeamData>();
            team->SetTeamName(XString(t.pName));
            team->SetTeamNameId(XString(t.pNameId));
            team->SetControl(t.control);
            team->SetDefaultTeam(t.defaultTeam);
            // Two is a number that no case of the add test expects, so the 3 or 4 read there must
            // have been written by the add.
            team->SetNumPellums(2);
            ASSERT_EQ(list.Append(team.get()), S_OK);
        }
        Profile().SetCurrentTeamIndex(0);
        // A newly opened screen takes over the teams of the match set-up. Without this, a case
        // with "Reds" and "Bots" run after one with "Blues" and "Reds" would open with "Reds"
        // already added.
        g_pGameDataMan->ClearTeams();
    }
    // Pushes a new set-up screen and returns it. A pointer from an earlier Open must not be used
    // for the new screen. The check is an EXPECT because gtest's ASSERT macros need a function
    // that returns void.
    GameSetUp* Open()
    {
        GameSetUp::ScreenStackPush();
        auto* s = dynamic_cast<GameSetUp*>(frontend->GetCurrentScreen());
        EXPECT_TRUE(s);
        return s;
    }
    // Null when another kind of screen is on top, such as the team editor or the start screen.
    GameSetUp* Screen() const { return dynamic_cast<GameSetUp*>(frontend->GetCurrentScreen()); }
    // Adds the available team of that name.
    void Add(const char* pName)
    {
        GameSetUp* s = Screen();
        ASSERT_TRUE(s && s->m_pAvailableKeys);
        // The position wanted is the one in the available list, not the profile index. It is
        // looked up again for each add, because teams already added are no longer offered. With
        // equal names the last one is taken.
        int32_t at = -1;
        for (uint32_t n = 0; n < s->m_pAvailableKeys->GetCount(); ++n)
            if (std::string(s->m_pAvailableKeys->GetString(n)) == pName) at = static_cast<int32_t>(n);
        ASSERT_GE(at, 0) << pName;
        // Writing the field stands in for turning the option to that team; the cross callback then
        // adds whichever team the field points at.
        s->m_nTeamPosition = at;
        Run(s->m_pAddItem->m_pCallbacks[kCrossCallback]);
    }
    void TapRow(const char* pName)
    {
        GameSetUp* s = Screen();
        ASSERT_TRUE(s);
        // Rows of the added list have the team's name as their window id. A tap on one opens page
        // 1 for that team.
        Fire(s->m_pAddedBox->m_pMenu->FindWindow(pName), RemoveTeamMenuItem::kButtonHotSpot);
    }
    std::vector<std::string> MatchTeams() const
    {
        std::vector<std::string> names;
        for (const TeamData* t : Match().m_Team) names.push_back(t->GetTeamName().c_str());
        return names;
    }
    // The sides as the match holds them, in the order of MatchTeams. They can differ from the
    // groups stored in the profile teams, see the forts case.
    std::vector<uint32_t> MatchGroups() const
    {
        std::vector<uint32_t> groups;
        for (const TeamData* t : Match().m_Team) groups.push_back(t->GetAlliedGroup());
        return groups;
    }
    // The profile's team, not the match's, so a test can see what an add or the team page writes
    // back. Null when the profile has no team of that name.
    TeamData* Team(const char* pName) const
    {
        const int32_t i = GameSetUp::FindProfileTeam(pName);
        return i < 0 ? nullptr : Profile().m_Team[static_cast<uint32_t>(i)];
    }
    // Use it only while the set-up screen is on top. A start text that is not there counts as
    // disabled.
    bool StartEnabled() const { return Screen()->m_pStartText && Screen()->m_pStartText->m_bEnabled; }
    // Turns scheme 3 into a forts scheme and returns its index. The change stays in the profile
    // for the rest of the test, so a case without forts has to select another scheme.
    int32_t FortsScheme() const
    {
        Profile().m_Scheme[3]->SetGameType(1);
        return 3;
    }

    uint32_t m_uDevice = 0;
};

TEST_F(GameSetUpScreen, ScriptedAddsWriteTheMatchOrderSidesAndPellums)
{
    // One row per script. The adds run in the order given, which is on purpose not always the
    // profile's order, and startAfterEach has one entry for each add.
    struct Case {
        const char* what;
        std::vector<ProfileTeamRow> teams;
        bool forts;
        bool lowGraphics;
        uint32_t device;
        std::vector<const char*> adds;
        std::vector<uint32_t> groups;  // of the match, in order
        uint32_t pellums;              // written into each added team
        bool start;
        std::vector<bool> startAfterEach;
    };
    // Low graphics alone does not lower the pellums: device 6 still gets 4 and device 2 gets 3.
    // Start comes on with the second add, since one team has no opponent.
    const Case cases[] = {
        {"two human teams, low graphics on a hi-fi device", {{"Reds", 0}, {"Blues", 0}}, false, true, 6, {"Blues", "Reds"}, {1, 2}, 4, true, {false, true}},
        {"human and computer on low graphics", {{"Reds", 0}, {"Bots", 3}}, false, true, 2, {"Reds", "Bots"}, {1, 2}, 3, true,
         {false, true}},
        {"a forts scheme", {{"A", 0}, {"B", 0}, {"C", 2}}, true, false, 2, {"A", "B", "C"}, {1, 2, 1}, 4, true,
         {false, true, true}},
        {"every team added", {{"A", 0}, {"B", 1}, {"C", 0}, {"D", 5}}, false, false, 2, {"D", "C", "B", "A"}, {1, 2, 3, 4}, 4,
         true, {false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseTeams(c.teams);
        SaveStore::GetInstance()->SetBool("bLowGFX", c.lowGraphics);
        SetDeviceType(c.device);
        // Scheme, graphics setting and device are all in place before Open, which reads the scheme
        // as it builds the screen.
        Profile().SetCurrentSchemeIndex(c.forts ? static_cast<uint32_t>(FortsScheme()) : 0);
        GameSetUp* s = Open();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_bFortsGame, c.forts ? 1 : 0);
        EXPECT_FALSE(StartEnabled());
        std::vector<std::string> order;
        for (size_t i = 0; i < c.adds.size(); ++i) {
            Add(c.adds[i]);
            order.push_back(c.adds[i]);
            EXPECT_EQ(MatchTeams(), order);
            EXPECT_EQ(StartEnabled(), c.startAfterEach[i]) << i;
            EXPECT_EQ(Team(c.adds[i])->GetNumPellums(), c.pellums);
            // The profile team keeps the free group even in a forts match, where only two sides
            // exist. There team C gets group 3 here, while the match check below expects side 1
            // for it.
            EXPECT_EQ(Team(c.adds[i])->GetAlliedGroup(), i + 1) << "the smallest free group";
        }
        EXPECT_EQ(MatchGroups(), c.groups);
        // The total over all added teams: 4 * 2 = 8 in the first case, 3 * 2 = 6 in the second, 4
        // * 3 = 12 with forts and 4 * 4 = 16 in the last.
        EXPECT_EQ(Match().GetNumPellums(), c.pellums * c.adds.size());
        EXPECT_EQ(Match().GetLevelType(), kLevelTypeElectRand);
        EXPECT_EQ(Match().GetUIScreen(), kPlayGame);
        EXPECT_EQ(s->m_bModified, 1);
        // The back style is brought up to date by the tick, not by the add, so one step is needed
        // before it is read.
        s->Update(0);
        EXPECT_EQ(s->m_bBackStyle, 1) << "page 0 follows the modified flag";
        // Cleared so that a request left by the case before cannot pass for this one's.
        m_flow->m_eRequest = kFlowRequestNone;
        Run(s->m_pStartText->m_pCallbacks[kCrossCallback]);
        EXPECT_EQ(m_flow->m_eRequest, kFlowRequestToMatch);
        EXPECT_EQ(Analytics::GetCurrentTimedEvent(), "Multi Player");
        // Starting the match opened this timed event. It is ended here so that the next case's
        // check sees its own event.
        Analytics::EndTimedEvent();
        frontend->ClearScreenStack();
    }
}

TEST_F(GameSetUpScreen, OneSideOnlyKeepsStartOffAndFourTeamsLockTheAddRow)
{
    // Five teams, one more than a match takes, so that a team is still available when the add row
    // locks. D is left for last because it is human and its chip must be off.
    UseTeams({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 2}});
    GameSetUp* s = Open();
    Add("A");
    Add("B");
    ASSERT_TRUE(StartEnabled());
    // Both on side 1: the team page's group option, applied.
    TapRow("B");
    EXPECT_EQ(s->m_uCurrentPage, 1u);
    // The option counts from 0 and the groups from 1, so 0 stands for group 1. Setting the field
    // changes nothing yet: the right callback tells the page about it, and the forward callback
    // writes it to the team.
    s->m_Options[GameSetUp::kOptionAlliedGroup].selected = 0;
    Run(s->m_Options[GameSetUp::kOptionAlliedGroup].pItem->m_pCallbacks[kRightCallback]);
    Run(s->m_pForwardCallback);
    EXPECT_EQ(Team("B")->GetAlliedGroup(), 1u);
    EXPECT_EQ(s->m_uCurrentPage, 0u);
    EXPECT_FALSE(StartEnabled()) << "one side only";
    Add("C");
    EXPECT_TRUE(StartEnabled());
    EXPECT_EQ(Team("C")->GetAlliedGroup(), 2u) << "group 1 is taken twice, 2 is free";
    Add("E");
    EXPECT_EQ(s->m_uTeamCount, 4u);
    ASSERT_TRUE(s->m_pAddItem);
    EXPECT_EQ(s->m_pAddItem->m_bEnabled, 0);
    s->Update(0);
    ASSERT_TRUE(s->m_pChip);
    // The locked row's chip is dimmed by its alpha, and whether it is drawn at all still depends
    // on the team on show.
    EXPECT_EQ(s->m_pChip->GetColorArray()[0].a, 100);
    EXPECT_EQ(s->m_pChip->GetEnableArray()[0], 0) << "D, a human team, is on show";
}

TEST_F(GameSetUpScreen, WithEveryTeamAddedTheRowIsAnEditRowAndTheTickReadsNothing)
{
    UseTeams({{"A", 0}, {"B", 3}});
    GameSetUp* s = Open();
    s->Update(0);
    EXPECT_EQ(s->m_pChip->GetEnableArray()[0], 0);
    // Position 1 is B. The chip follows the position on the next tick, without any callback.
    s->m_nTeamPosition = 1;
    s->Update(0);
    EXPECT_EQ(s->m_pChip->GetEnableArray()[0], 1) << "B is a computer team";
    EXPECT_TRUE(s->m_pAddItem->FindHotSpot(GameSetUp::kInfoHotSpot)->pCallback);
    Add("A");
    Add("B");
    ASSERT_TRUE(s->m_pAddItem);
    // With no team left to choose from, the option row is replaced by a plain row whose value is a
    // single blank.
    EXPECT_FALSE(dynamic_cast<OptionMenuItem*>(s->m_pAddItem));
    EXPECT_STREQ(s->m_pAddItem->m_Value.c_str(), " ");
    // The available list is empty by now, so any position lies outside it. The tick has to check
    // the position against the list before it looks up a team, and it then leaves the chip off.
    s->m_nTeamPosition = 7;
    s->Update(0);
    EXPECT_EQ(s->m_pChip->GetEnableArray()[0], 0);
}

TEST_F(GameSetUpScreen, TheSchemeListHoldsTheUnlockedSchemesOnly)
{
    XMFArray<SchemeData*>& schemes = Profile().m_Scheme;
    ASSERT_GE(schemes.GetCount(), 4u);
    // A level of 90 keeps a scheme locked here, while the fixture's 0 unlocks it.
    schemes[1]->SetLockedLevel(90);
    schemes[2]->SetLockedLevel(90);
    schemes[3]->SetReadOnly(false);
    UseTeams({{"A", 0}});
    Profile().SetCurrentSchemeIndex(3);
    GameSetUp* s = Open();
    // The list's ids are profile indices and its positions are not. With schemes 1 and 2 left out,
    // profile index 3 sits at position 1, so code that selects a scheme must go through the id.
    ASSERT_EQ(s->m_pSchemes->GetCount(), schemes.GetCount() - 2);
    EXPECT_EQ(s->m_pSchemes->GetId(0), 0);
    EXPECT_EQ(s->m_pSchemes->GetId(1), 3);
    EXPECT_EQ(s->m_nSchemePosition, 1);
    EXPECT_FALSE(s->m_pSchemeItem->FindHotSpot(GameSetUp::kInfoHotSpot)->pCallback) << "an editable scheme";
    // A stored position past the list starts at 0, where a read-only scheme has its info spot.
    Profile().SetCurrentSchemeIndex(schemes.GetCount() + 5);
    s = Open();
    EXPECT_EQ(s->m_nSchemePosition, 0);
    ASSERT_TRUE(s->m_pSchemeItem->FindHotSpot(GameSetUp::kInfoHotSpot)->pCallback);
    Fire(s->m_pSchemeItem, GameSetUp::kInfoHotSpot);
    auto* popup = dynamic_cast<PopupConfirmWindow*>(s->m_pOverlayRoot->FindWindow("ShowScheme"));
    ASSERT_TRUE(popup);
    // The help text is that of scheme 0, so the information follows the position fallen back to
    // and not the stored index.
    EXPECT_STREQ(popup->m_Text.c_str(), schemes[0]->GetSchemeHelp().c_str());
}

TEST_F(GameSetUpScreen, WithoutAnUnlockedSchemeNothingStartsOrIsAdded)
{
    for (SchemeData* scheme : Profile().m_Scheme) scheme->SetLockedLevel(90);
    UseTeams({{"A", 0}, {"B", 0}});
    GameSetUp* s = Open();
    EXPECT_EQ(s->m_pSchemes->GetCount(), 0u);
    EXPECT_EQ(s->m_pSchemeItem->m_bEnabled, 0);
    EXPECT_EQ(s->m_pAddItem->m_bEnabled, 0);
    // The callback is run directly, past the disabled row, so it must itself refuse to add a team
    // when there is no scheme.
    Run(s->m_pAddItem->m_pCallbacks[kCrossCallback]);
    EXPECT_EQ(s->m_uTeamCount, 0u);
    EXPECT_FALSE(StartEnabled());
}

TEST_F(GameSetUpScreen, TheTeamPageAppliesOrAsksBeforeItDiscards)
{
    UseTeams({{"A", 0}, {"B", 0}});
    // The helmet differs from the side, so the swatch check below shows that its frame comes from
    // the allied group.
    Team("B")->SetHelmet(3);
    GameSetUp* s = Open();
    Add("A");
    Add("B");
    TapRow("B");
    ASSERT_EQ(s->m_uCurrentPage, 1u);
    EXPECT_EQ(s->m_pEditedTeam, Team("B"));
    auto* name = dynamic_cast<TextMenuItem*>(s->m_pTeamBox->m_pMenu->FindWindow("TeamName"));
    ASSERT_TRUE(name);
    EXPECT_STREQ(name->m_Text.c_str(), "B");
    // Both options are one less than the value they stand for: 4 pellums are option 3, and group 2
    // is option 1. The swatch frame equals the group's option.
    EXPECT_EQ(s->m_Options[GameSetUp::kOptionPellums].selected, 3);
    EXPECT_EQ(s->m_Options[GameSetUp::kOptionAlliedGroup].selected, 1);
    EXPECT_EQ(s->m_pColourSwatch->m_uCurrentFrame, 1u);
    // Forward exists only while there is something to apply, so code that runs it must change an
    // option first.
    EXPECT_FALSE(s->m_pForwardCallback);
    // A change arms forward and the discard style; back asks, and yes leaves it unapplied.
    s->m_Options[GameSetUp::kOptionPellums].selected = 0;
    Run(s->m_Options[GameSetUp::kOptionPellums].pItem->m_pCallbacks[kLeftCallback]);
    EXPECT_TRUE(s->m_pForwardCallback);
    EXPECT_EQ(s->m_bBackStyle, 1);
    Run(s->m_pBackCallback);
    auto* question = dynamic_cast<PopupConfirmWindow*>(s->m_pOverlayRoot->FindWindow("Confirm"));
    ASSERT_TRUE(question);
    EXPECT_STREQ(question->m_Text.c_str(), "Throw away?");
    // Button 0 is yes and button 1 is no, here and in the other questions.
    Fire(question->GetButton(0));
    EXPECT_EQ(s->m_uCurrentPage, 0u);
    EXPECT_EQ(Team("B")->GetNumPellums(), 4u);
    // Changed back to the team's values: nothing to apply.
    TapRow("B");
    // Go to 1 pellum and back to 4. The page compares its options with the team's values each
    // time, so having been touched does not count as a change.
    s->m_Options[GameSetUp::kOptionPellums].selected = 0;
    Run(s->m_Options[GameSetUp::kOptionPellums].pItem->m_pCallbacks[kLeftCallback]);
    s->m_Options[GameSetUp::kOptionPellums].selected = 3;
    Run(s->m_Options[GameSetUp::kOptionPellums].pItem->m_pCallbacks[kRightCallback]);
    EXPECT_FALSE(s->m_pForwardCallback);
    EXPECT_EQ(s->m_bBackStyle, 0);
    s->m_Options[GameSetUp::kOptionPellums].selected = 1;
    s->m_Options[GameSetUp::kOptionAlliedGroup].selected = 3;
    // Two options were changed and only one callback is run. The page reads all its options in it,
    // which is why the swatch already shows frame 3 for group 4.
    Run(s->m_Options[GameSetUp::kOptionPellums].pItem->m_pCallbacks[kLeftCallback]);
    EXPECT_EQ(s->m_pColourSwatch->m_uCurrentFrame, 3u);
    Run(s->m_pForwardCallback);
    // Option 1 is applied as 2 pellums and option 3 as group 4.
    EXPECT_EQ(Team("B")->GetNumPellums(), 2u);
    EXPECT_EQ(Team("B")->GetAlliedGroup(), 4u);
    EXPECT_EQ(s->m_uCurrentPage, 0u);
}

TEST_F(GameSetUpScreen, RemovingShiftsTheLaterNamesAndTheLastClearsTheModifiedFlag)
{
    UseTeams({{"A", 0}, {"B", 0}, {"C", 0}});
    GameSetUp* s = Open();
    Add("A");
    Add("B");
    Add("C");
    TapRow("A");
    // The remove button belongs to the team page and returns to page 0 when it is done.
    Fire(s->m_pRemoveButton);
    EXPECT_EQ(s->m_uTeamCount, 2u);
    EXPECT_STREQ(s->m_TeamNames[0].c_str(), "B");
    EXPECT_STREQ(s->m_TeamNames[1].c_str(), "C");
    EXPECT_EQ(MatchTeams(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(s->m_uCurrentPage, 0u);
    // Two teams are still in the set-up, so leaving would lose something and the flag stays.
    EXPECT_EQ(s->m_bModified, 1);
    for (const char* name : {"B", "C"}) {
        TapRow(name);
        // Each removal closes the team page, so the next row is tapped afresh. Removing the last
        // team leaves nothing to discard, and the flag drops.
        Fire(s->m_pRemoveButton);
    }
    EXPECT_EQ(s->m_uTeamCount, 0u);
    EXPECT_EQ(s->m_bModified, 0);
    EXPECT_TRUE(MatchTeams().empty());
}

TEST_F(GameSetUpScreen, AReturnShowsTheTeamsOfTheMatchSetUp)
{
    UseTeams({{"A", 0}, {"B", 0}});
    BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "StartScreen", true);
    GameSetUp* s = Open();
    // Added against the profile's order, so the names found after the return can only have come
    // from the match set-up.
    Add("B");
    Add("A");
    // A return (from a match or the editor) rebuilds the screen from the set-up.
    s = Open();
    EXPECT_EQ(s->m_uTeamCount, 2u);
    EXPECT_STREQ(s->m_TeamNames[0].c_str(), "B");
    EXPECT_STREQ(s->m_TeamNames[1].c_str(), "A");
    // The teams were taken over and not changed on this screen, so back would not ask about them.
    EXPECT_EQ(s->m_bModified, 0);
}

TEST_F(GameSetUpScreen, BackOnAModifiedPageZeroClearsTheTeamsOnYes)
{
    UseTeams({{"A", 0}, {"B", 0}});
    BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "StartScreen", true);
    GameSetUp* s = Open();
    Add("A");
    // Back looks at the style, which the tick takes from the modified flag. The step makes it ask.
    s->Update(0);
    Run(s->m_pBackCallback);
    auto* question = dynamic_cast<PopupConfirmWindow*>(s->m_pOverlayRoot->FindWindow("Confirm"));
    ASSERT_TRUE(question);
    Fire(question->GetButton(1));
    EXPECT_EQ(Screen(), s) << "no stays";
    EXPECT_EQ(MatchTeams().size(), 1u);
    Run(s->m_pBackCallback);
    // The question answered with no is gone, so the new one has to be looked up again.
    question = dynamic_cast<PopupConfirmWindow*>(s->m_pOverlayRoot->FindWindow("Confirm"));
    ASSERT_TRUE(question);
    Fire(question->GetButton(0));
    // Yes empties the match set-up as well as leaving. Otherwise the next set-up screen would take
    // the team over.
    EXPECT_TRUE(MatchTeams().empty());
    EXPECT_STREQ(frontend->GetTopScreen()->name.c_str(), "StartScreen");
}

TEST_F(GameSetUpScreen, TeamInformationPicksItsKeysAndNoticeOrMessage)
{
    struct Case {
        ProfileTeamRow team;
        const char* title;
        const char* body;
    };
    // The first three are default teams with words of their own. "Mine" is not, so its text
    // follows from its control: 4 gives FEText.CPUPersonality4Desc.
    const Case cases[] = {
        {{"Team.Name.4", 2, true, "Team.Name.4"}, "FEText.ClownsTitle", "FEText.ClownsInfo"},
        {{"Team.Name.8", 1, true, "Team.Name.8"}, "FEText.vAdoTitle", "FEText.vAdoInfo"},
        {{"Team.Name.2", 1, true, "Team.Name.2"}, "Team.Name.2", "topsecret"},
        {{"Mine", 4}, "Mine", "FEText.CPUPersonality4Desc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        UseTeams({c.team});
        GameSetUp* s = Open();
        s->Update(0);
        Fire(s->m_pAddItem, GameSetUp::kInfoHotSpot);
        auto* popup = dynamic_cast<PopupConfirmWindow*>(s->m_pOverlayRoot->FindWindow("ShowTeam"));
        ASSERT_TRUE(popup);
        // In the table this body stands for the picture notice, not for a text, so the text
        // comparison is skipped for it.
        const bool notice = std::string(c.body) == "topsecret";
        EXPECT_EQ(popup->GetPicture() != nullptr, notice) << "a notice shows the picture";
        if (!notice) {
            EXPECT_STREQ(popup->m_Text.c_str(), c.body);
        }
        ASSERT_TRUE(popup->GetButton(0));
        // The title is found as the text of the window's first button.
        EXPECT_STREQ(popup->GetButton(0)->m_Text.c_str(), c.title);
        frontend->ClearScreenStack();
    }
}

TEST_F(GameSetUpScreen, EditAndCreatePushOncePerActivation)
{
    UseTeams({{"A", 0}, {"B", 0}});
    GameSetUp* s = Open();
    const uint32_t depth = frontend->GetScreenCount();
    s->m_nTeamPosition = 1;
    // The callbacks are held by pointers of their own, so that they can be triggered several times
    // whatever becomes of the row in between.
    const QimPtr<FrontEndCallback> edit = s->m_pAddItem->m_pCallbacks[kSquareCallback];
    const QimPtr<FrontEndCallback> create = s->m_pAddItem->m_pCallbacks[kTriangleCallback];
    // Three triggers reach the screen before the front end is updated. Only the first may push, so
    // one screen is added and it is the editor, not the create screen.
    edit->Trigger("AddTeam", -1);
    edit->Trigger("AddTeam", -1);
    create->Trigger("AddTeam", -1);
    frontend->Update(0);
    EXPECT_EQ(frontend->GetScreenCount(), depth + 1);
    ASSERT_STREQ(frontend->GetTopScreen()->name.c_str(), "EditTeam");
    auto* editor = dynamic_cast<EditTeam*>(frontend->GetCurrentScreen());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->m_pTeam.get(), Team("B"));
    editor->Back();
    // Fetched again, since the screen on top after the editor need not be the object from before.
    // That create works now shows that the block on further pushes ends with the return.
    s = Screen();
    ASSERT_TRUE(s);
    Run(s->m_pAddItem->m_pCallbacks[kTriangleCallback]);
    EXPECT_STREQ(frontend->GetTopScreen()->name.c_str(), "CreateTeam");
}

TEST_F(GameSetUpScreen, FaultySetUpsAreReducedToTheTeamsTheProfileHas)
{
    UseTeams({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}});
    const uint32_t all[] = {0, 1, 2, 3, 4};
    // Scheme 0 with the first four entries of the index array: A, B, C and D.
    ASSERT_TRUE(g_pGameDataMan->SetupGameWithTeams(0, all, 4));
    // A fifth team, and one renamed since.
    QimPtr<XContainer> extra = XContainer::Clone(Profile().m_Team[4]);
    ASSERT_EQ(Match().m_Team.Append(static_cast<TeamData*>(extra.get())), S_OK);
    Profile().m_Team[1]->SetTeamName(XString("Renamed"));
    GameSetUp* s = Open();
    // Of A, B, C, D and E, the fifth is not read and B is no longer found by name, which leaves A,
    // C and D. Opening also writes the reduced list back to the match.
    EXPECT_EQ(s->m_uTeamCount, 3u) << "four read, one no longer in the profile";
    EXPECT_EQ(MatchTeams(), (std::vector<std::string>{"A", "C", "D"}));
    // A name that goes missing while shown is left out of the set-up, the others set up.
    Profile().m_Team[2]->SetTeamName(XString("Gone"));
    Add("E");
    // C is still among the names shown but has no profile team now. The add rewrites the whole
    // set-up from the names, skips C and goes on with D and E.
    EXPECT_EQ(MatchTeams(), (std::vector<std::string>{"A", "D", "E"}));
}

TEST_F(GameSetUpScreen, TheAddedRowsShowControlAndSide)
{
    // Control 9 has no personality text, so C's row shows the computer sign alone.
    UseTeams({{"A", 0}, {"B", 2}, {"C", 9}});
    Profile().SetCurrentSchemeIndex(static_cast<uint32_t>(FortsScheme()));
    GameSetUp* s = Open();
    Add("A");
    Add("B");
    Add("C");
    struct Case {
        const char* name;
        const char* value;
        XMath::XColor4ub colour;
    };
    const XMath::XColor4ub* table = GameDataMan::GetTeamColourTable();
    // Forts has two sides, so the third team is back on side 1 and has the same colour as A.
    for (const Case& c : {Case{"A", "FEText.Human", table[0]}, Case{"B", "Two [CPU]", table[1]}, Case{"C", "[CPU]", table[0]}}) {
        auto* row = dynamic_cast<RemoveTeamMenuItem*>(s->m_pAddedBox->m_pMenu->FindWindow(c.name));
        ASSERT_TRUE(row) << c.name;
        EXPECT_STREQ(row->m_Value.c_str(), c.value);
        EXPECT_EQ(row->m_NormalColour.r, c.colour.r) << c.name;
        EXPECT_EQ(row->m_NormalColour.b, c.colour.b) << c.name;
        EXPECT_EQ(row->m_nIconCount, 4);
    }
    TapRow("B");
    // The team page offers just the two sides of a forts match.
    EXPECT_EQ(s->m_Options[GameSetUp::kOptionAlliedGroup].pItem->m_nCount, 2);
}

// The lobby base's selector over profiles of human and computer teams.
TEST_F(GameSetUpScreen, TheTeamSelectorListsHumanTeamsAndAppliesTheFirstOfAName)
{
    // current and applied are profile indices, while selected and pick are positions in the list
    // of human teams, with -1 for none.
    struct Case {
        const char* what;
        std::vector<ProfileTeamRow> teams;
        uint32_t current;
        std::vector<std::string> names;
        int32_t selected;
        int32_t pick;
        uint32_t applied;
    };
    // In the first case B is profile index 2 but position 1, because the computer team is left
    // out, and picking position 0 applies A at index 1. With equal names the pick is found again
    // by name, so position 1 applies index 0.
    const Case cases[] = {
        {"a computer team before the current one", {{"Bot", 1}, {"A", 0}, {"B", 0}}, 2, {"A", "B"}, 1, 0, 1},
        {"two equal names", {{"Same", 0}, {"Same", 0}, {"Other", 0}}, 1, {"Same", "Same", "Other"}, 1, 1, 0},
        {"a computer current team", {{"Bot", 1}, {"A", 0}, {"Bot2", 2}}, 0, {"A"}, -1, -1, 0},
        {"all computer", {{"Bot", 1}, {"Bot2", 3}}, 1, {}, -1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseTeams(c.teams);
        Profile().SetCurrentTeamIndex(c.current);
        QimPtr<BaseMultiPlayerScreen> lobby =
            static_cast<BaseMultiPlayerScreen*>(CreateTaskObject(CLSID_BaseMultiPlayerScreen));
        ASSERT_TRUE(lobby);
        lobby->Init();
        QimPtr<ScrolledMenu> menu = ScrolledMenu::Create("Lobby", 0, 0, 0, 0, lobby->m_pPageRoot.get(), 100.0f);
        lobby->AddTeamSelector(menu.get());
        // Built twice: the first list goes.
        OptionMenuItem* row = lobby->AddTeamSelector(menu.get());
        ASSERT_TRUE(row);
        std::vector<std::string> names;
        for (uint32_t n = 0; n < lobby->m_pTeamNames->GetCount(); ++n) names.push_back(lobby->m_pTeamNames->GetString(n));
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(lobby->m_nSelected, c.selected);
        EXPECT_EQ(row->m_bEnabled, c.names.empty() ? 0 : 1);
        lobby->m_nSelected = c.pick;
        lobby->ApplyTeamSelection();
        // With nothing picked or no human team in the list, the current team stays as it was, even
        // if it is a computer team.
        EXPECT_EQ(Profile().GetCurrentTeamIndex(), c.pick < 0 || c.names.empty() ? c.current : c.applied);
        EXPECT_TRUE(lobby->IsTeamChangeAllowed());
        // The lobby was never put on the screen stack, so the test shuts it down and takes its
        // child tasks out of the tree itself.
        lobby->Shutdown();
        g_pTaskMan->RemoveChildTasks(lobby.get());
    }
}

}  // namespace
