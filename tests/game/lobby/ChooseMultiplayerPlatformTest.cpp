// The multiplayer chooser: the session it leaves, the order of its two network rows, where each
// row and the statistics button lead with and without a human team, the icons' spin and the
// models' intro.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/lobby/ChooseMultiplayerPlatform.h"
#include "tests/game/lobby/LobbyScreenTest.h"

namespace {

// Every case using this fixture opens the chooser over a PlayScreen record, then fires its windows
// or reads its state, and a move to another screen shows up as a new name on top of the screen
// stack. Teams and session flags have to be in place before Open, because the chooser acts on them
// when it is activated. The row order and the icon width are static functions, so their cases run
// without the fixture.
class Chooser : public LobbyScreenTest {
protected:
    void SetUp() override
    {
        LobbyScreenTest::SetUp();
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "PlayScreen", false);
    }
    // The expectation does not end the calling case and the result can be null, so callers assert
    // on it before using the screen.
    ChooseMultiplayerPlatform* Open()
    {
        ChooseMultiplayerPlatform::ScreenStackPush();
        auto* s = Shown<ChooseMultiplayerPlatform>();
        EXPECT_TRUE(s);
        return s;
    }
    // The "Pad" entries are kept in the result, so a comparison checks the spacing around the rows
    // as well as their order.
    static std::vector<std::string> NetworkRows(ChooseMultiplayerPlatform* s)
    {
        std::vector<std::string> ids;
        ScrolledMenu* menu = s->m_pNetworkBox->m_pMenu;
        for (uint32_t i = 0; i < menu->GetItemCount(); ++i) ids.push_back(menu->GetItem(i)->m_Id.c_str());
        return ids;
    }
};

TEST_F(Chooser, ActivationLeavesTheSessionAndListsTheNarrowerNetworkRowFirst)
{
    net.SetFlagsForTests({kNetworkMatchOpen, kNetworkLobby});
    ChooseMultiplayerPlatform* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(net.GetRequestedAction(), kNetActionLeave);
    // Without their language texts the keys are measured: "FEText.JoinNetGame" is the shorter.
    EXPECT_EQ(NetworkRows(s), (std::vector<std::string>{"Pad", "Join", "Pad", "Create", "Pad"}));
}

TEST(ChooserOrder, TheNarrowerTextComesFirstAndCreateOnATie)
{
    EXPECT_TRUE(ChooseMultiplayerPlatform::CreateFirst(10.0f, 10.0f));
    EXPECT_TRUE(ChooseMultiplayerPlatform::CreateFirst(9.0f, 10.0f));
    EXPECT_FALSE(ChooseMultiplayerPlatform::CreateFirst(11.0f, 10.0f));
}

// The width runs in straight lines, up from -12 to 12 in 2000 ms and down again in the next 2000:
// at 3500 ms it is 12 - 24 * 1500 / 2000 = -6.
TEST(ChooserIcons, SpinOverFourSeconds)
{
    const std::pair<uint32_t, float> cases[] = {{0, -12.0f}, {500, -6.0f}, {1000, 0.0f}, {2000, 12.0f},
                                                {3000, 0.0f}, {3500, -6.0f}, {4000, -12.0f}};
    for (auto [t, w] : cases) EXPECT_FLOAT_EQ(ChooseMultiplayerPlatform::IconWidth(t), w) << t;
}

TEST_F(Chooser, EachRowLeadsToItsScreenOnceThereIsAHumanTeam)
{
    UseTeams({{"Reds", 0}});
    const std::pair<const char*, const char*> rows[] = {
        {"PlayLocal", "GameSetUp"}, {"Create", "CreateGameName"}, {"Join", "WifiBluetoothJoin"}};
    for (auto [row, screen] : rows) {
        ChooseMultiplayerPlatform* s = Open();
        ASSERT_TRUE(s);
        BaseWindow* item = s->m_pOverlayRoot->FindWindow(row);
        Fire(item);
        EXPECT_EQ(TopName(), screen) << row;
        // Two records are popped, the destination's and the chooser's, so that the next row again
        // starts from PlayScreen alone.
        frontend->ClearCurrentScreen();
        frontend->PopScreen();
        frontend->PopScreen();
    }
    ChooseMultiplayerPlatform* s = Open();
    ASSERT_TRUE(s);
    Fire(s->m_pStatsButton.get());
    EXPECT_EQ(TopName(), "OfflineStatsScreen");
}

TEST_F(Chooser, WithoutAHumanTeamTheStatisticsButtonAsksForOne)
{
    UseTeams({{"Bots", 2}});
    ChooseMultiplayerPlatform* s = Open();
    ASSERT_TRUE(s);
    UseTeams({{"Reds", 0}});  // chosen at activation: a team made later changes nothing here
    Fire(s->m_pStatsButton.get());
    EXPECT_EQ(TopName(), "ChooseMultiplayerPlatform");
    EXPECT_TRUE(Popup(s, "CreateUserTeam"));
}

TEST_F(Chooser, TheIntroEndsAfterAQuarterSecond)
{
    ChooseMultiplayerPlatform* s = Open();
    ASSERT_TRUE(s);
    // The first update sets the start time, so the 250 ms count from 1000 and not from the opening
    // of the screen.
    s->Update(1000);
    EXPECT_EQ(s->m_uIntroStart, 1000u);
    s->Update(1250);
    EXPECT_TRUE(s->m_bIntro) << "5.5 is not past 5.5";
    s->Update(1270);
    EXPECT_FALSE(s->m_bIntro);
}

}  // namespace
