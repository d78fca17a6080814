// The weapon help screen over a match of the in-match menu fixture: its pause, the quiet input
// passes before a pick counts, a tapped weapon's title and description in the box (on the phone
// layout and, on a tablet, on the tablet's own), back taking the box down and then leaving, and
// the embedded panel closed however the screen goes.
#include <gtest/gtest.h>

#include <string>

#include "frontend/framework/items/TextMenuItem.h"
#include "game/framework/DeviceInfo.h"
#include "game/screens/match/WeaponHelpScreen.h"
#include "src/app/resources/IXGraphicalResourceManager.h"
#include "src/qimhelp/ResourceShortcuts.h"
#include "tests/game/screens/InMatchMenuTest.h"

namespace {

// The Girder's button: strip x 121, y 108 on the phone's first page, the strip at (-30, -23),
// so screen (91, 85): bytes -78 (x 91.875) and -47 (y 85); on the tablet (256, 127.5): bytes 10
// (x 256.875) and -7 (y 127.5).
constexpr int8_t kPhoneGirderX = -78, kPhoneGirderY = -47;
constexpr int8_t kTabletGirderX = 10, kTabletGirderY = -7;

class WeaponHelpScreenTest : public InMatchMenuTest {
protected:
    void SetUp() override
    {
        InMatchMenuTest::SetUp();
        m_savedDevice = GetDeviceType();
        const std::pair<const char*, const char*> bank[] = {
            {"FEXText.HelpTitle11", "Girder"},
            {"Menu.Weapon.Girder", "Places a steel girder"},
            {"FE.Text.WeapHelpTitle", "Weapon Help"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
    }
    void TearDown() override
    {
        SetDeviceType(m_savedDevice);
        InMatchMenuTest::TearDown();
    }
    WeaponHelpScreen* Open()
    {
        ShowHolder();
        WeaponHelpScreen::ScreenStackPush();
        return dynamic_cast<WeaponHelpScreen*>(Current());
    }
    // One input pass with the pad, then the screen's tick at the clock.
    void Pass(uint32_t held, int8_t x = 0, int8_t y = 0)
    {
        const uint32_t before = m_game.pad.uHeld;
        m_game.pad = {};
        m_game.pad.uHeld = held;
        m_game.pad.uReleased = before & ~held;
        m_game.pad.aAnalogue[4] = x;
        m_game.pad.aAnalogue[5] = y;
        if (BaseScreen* screen = Current()) screen->HandleInput(0, 0, 0);
        Step(m_uClock += 20);
    }
    // A quick tap: down, then up.
    void Tap(int8_t x, int8_t y)
    {
        Pass(kPadTap | BaseScreen::kFingerButton, x, y);
        Pass(0, x, y);
    }
    static std::string Title(const WeaponHelpScreen* pScreen)
    {
        const TextMenuItem* item = pScreen->GetTitleItem();
        return item && item->m_pLabel ? item->m_pLabel->m_Text.c_str() : "<none>";
    }

    uint32_t m_uClock = 10000;
    uint32_t m_savedDevice = 0;
};

// Up, the match is paused and the panel is choosing; a tap in the first 20 quiet passes picks
// nothing; then the Girder's tap shows its title and description in the box. A tap on a button
// with the box up goes to the screen instead: the box stays with the Girder's help.
TEST_F(WeaponHelpScreenTest, PicksWaitForTwentyQuietPassesThenTheGirderShowsItsHelp)
{
    WeaponHelpScreen* screen = Open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(Pauses(), 1u);
    EXPECT_TRUE(PauseScreen::IsGamePaused());
    ASSERT_TRUE(screen->GetPanel() && screen->GetListBox());
    EXPECT_FALSE(screen->IsHelpShown());
    EXPECT_FALSE(screen->GetListBox()->m_bVisible);
    EXPECT_FALSE(screen->GetDescription().IsVisible());
    EXPECT_EQ(screen->GetInputDelay(), WeaponHelpScreen::kInputDelay);
    EXPECT_EQ(std::string(screen->GetBottomLine()->m_Text.c_str()), "Weapon Help");
    Step(m_uClock += 20);
    EXPECT_EQ(screen->GetPanel()->GetState(), WeaponPanel::kChoosing);
    EXPECT_EQ(screen->GetPanel()->GetLayout(), kWeaponLayoutPhone);

    // A quiet pass, then a tap whose down pass is quiet too (18 left) and whose pick is dropped.
    Pass(0);
    Tap(kPhoneGirderX, kPhoneGirderY);
    EXPECT_FALSE(screen->IsHelpShown());
    EXPECT_EQ(screen->GetInputDelay(), WeaponHelpScreen::kInputDelay - 2);
    while (screen->GetInputDelay() > 1) Pass(0);
    // One quiet pass left: the tap's down pass takes it, and its pick counts.
    Tap(kPhoneGirderX, kPhoneGirderY);
    ASSERT_TRUE(screen->IsHelpShown());
    EXPECT_TRUE(screen->GetListBox()->m_bVisible);
    EXPECT_TRUE(screen->GetDescription().IsVisible());
    EXPECT_EQ(Title(screen), "Girder");
    ASSERT_EQ(screen->GetDescription().GetLineCount(), 1u);
    EXPECT_EQ(Shown(screen->GetDescription().GetLine(0)), "Places a steel girder");

    Tap(-111, 60);  // the Bazooka's button at screen (32, 198)
    EXPECT_EQ(Title(screen), "Girder");
    EXPECT_EQ(Shown(screen->GetDescription().GetLine(0)), "Places a steel girder");
}

// Back with the box up takes only the box down (the back button shown pressed); back again
// closes the panel, gives the drawn scene range back, ends the pause and leaves the screen.
TEST_F(WeaponHelpScreenTest, BackTakesTheBoxDownThenLeaves)
{
    IXGraphicalResourceManager* grm = QimHelp::GetResourceManager();
    ASSERT_TRUE(grm);
    const uint8_t first = grm->GetFirstSceneBin(), last = grm->GetLastSceneBin();
    ASSERT_LT(first, 19);
    WeaponHelpScreen* screen = Open();
    ASSERT_TRUE(screen);
    Step(m_uClock += 20);
    EXPECT_EQ(grm->GetFirstSceneBin(), 19) << "the match behind the panel is not drawn";
    while (screen->GetInputDelay() > 0) Pass(0);
    Tap(kPhoneGirderX, kPhoneGirderY);
    ASSERT_TRUE(screen->IsHelpShown());

    screen->OnBackButton();
    frontend->Update(0);
    EXPECT_EQ(CurrentName(), "WeaponHelpScreen");
    EXPECT_FALSE(screen->IsHelpShown());
    EXPECT_FALSE(screen->GetListBox()->m_bVisible);
    EXPECT_FALSE(screen->GetDescription().IsVisible());
    EXPECT_EQ(screen->m_fBackPressed, 0.25f);
    EXPECT_TRUE(screen->IsPanelOpen());

    screen->OnBackButton();
    frontend->Update(0);
    EXPECT_EQ(CurrentName(), "Holder");
    EXPECT_EQ(Pauses(), 0u);
    EXPECT_FALSE(PauseScreen::IsGamePaused());
    EXPECT_EQ(grm->GetFirstSceneBin(), first);
    EXPECT_EQ(grm->GetLastSceneBin(), last);
}

// However the screen goes (here cleared from the front end without its back), the open panel is
// closed and the drawn scene range given back, and the pause ends.
TEST_F(WeaponHelpScreenTest, LeavingAnyWayClosesThePanel)
{
    IXGraphicalResourceManager* grm = QimHelp::GetResourceManager();
    ASSERT_TRUE(grm);
    const uint8_t first = grm->GetFirstSceneBin();
    WeaponHelpScreen* screen = Open();
    ASSERT_TRUE(screen);
    Step(m_uClock += 20);
    ASSERT_EQ(grm->GetFirstSceneBin(), 19);
    frontend->ClearCurrentScreen();
    EXPECT_EQ(grm->GetFirstSceneBin(), first);
    EXPECT_EQ(Pauses(), 0u);
}

// On a tablet the panel opens in the tablet's layout, whose pictures and texts this device
// made, and the Girder's tablet button shows its help.
TEST_F(WeaponHelpScreenTest, ATabletOpensItsOwnLayout)
{
    SetDeviceType(6);
    WeaponHelpScreen* screen = Open();
    ASSERT_TRUE(screen);
    Step(m_uClock += 20);
    ASSERT_EQ(screen->GetPanel()->GetDeviceLayout(), kWeaponLayoutTablet);
    EXPECT_EQ(screen->GetPanel()->GetLayout(), kWeaponLayoutTablet);
    while (screen->GetInputDelay() > 0) Pass(0);
    Tap(kTabletGirderX, kTabletGirderY);
    ASSERT_TRUE(screen->IsHelpShown());
    EXPECT_EQ(Title(screen), "Girder");
}

}  // namespace
