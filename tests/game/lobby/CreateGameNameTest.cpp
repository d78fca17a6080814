// The name entry before hosting: what it offers, when it lets a name be confirmed, what a
// confirmed name is stored as, and that its record gives way to the hosting screen's.
#include <gtest/gtest.h>

#include <string>

#include "frontend/framework/popups/KeyboardState.h"
#include "frontend/framework/popups/SWKeyboard2.h"
#include "game/lobby/CreateGameName.h"
#include "game/lobby/WifiBluetoothHost.h"
#include "tests/game/lobby/LobbyScreenTest.h"
#include "tests/support/TestKeyboard.h"

namespace {

// Each case opens the name entry with one human team in the profile, drives its keyboard through
// Type and Return, and then reads the save store and the screen stack. The store carries the name
// between the steps: a stored host name decides what is offered, and a confirmed name is written
// back to it. Whatever a case wants offered, or wants to find underneath on going back, has to be
// there before Open.
class GameNameEntry : public LobbyScreenTest {
protected:
    void SetUp() override
    {
        LobbyScreenTest::SetUp();
        UseTeams({{"Reds", 0}});
    }
    CreateGameName* Open()
    {
        CreateGameName::ScreenStackPush();
        auto* s = Shown<CreateGameName>();
        EXPECT_TRUE(s && s->m_pKeyboard);
        return s;
    }
    // The text given replaces the whole entry and is not appended: typing "" after "Oasis" leaves
    // an empty field.
    static void Type(CreateGameName* pScreen, const char* pText) { TestKeyboard::Type(pScreen->m_pKeyboard.get(), pText); }
    static void Return(CreateGameName* pScreen) { TestKeyboard::Return(pScreen->m_pKeyboard.get()); }

    TestKeyboard keyboard;
    KeyboardState* state = KeyboardState::GetInstance();
};

TEST_F(GameNameEntry, TheFirstRunOffersNothingAndConfirmsOnlyATypedName)
{
    BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "ChooseMultiplayerPlatform", false);
    CreateGameName* s = Open();
    ASSERT_TRUE(s);
    // The two records are the chooser's placeholder and the name entry itself.
    EXPECT_EQ(frontend->GetScreenCount(), 2u);
    EXPECT_EQ(s->m_bScreenButtonsEnabled, 0) << "the keyboard brings its own buttons";
    EXPECT_STREQ(s->m_pKeyboard->m_CurrentText.c_str(), "");
    EXPECT_EQ(s->m_pKeyboard->m_iType, SWKeyboard2::kGameNameType);
    EXPECT_EQ(s->m_pKeyboard->m_bAcceptable, 0) << "an empty offer cannot be confirmed";
    EXPECT_TRUE(Store().Has(CreateGameName::kOfferedKey));
    // Return on an empty field must neither leave the screen nor write the game name, although
    // opening has already written the offered key.
    Return(s);
    EXPECT_EQ(Shown<CreateGameName>(), s) << "no nameless game";
    EXPECT_FALSE(Store().Has(CreateGameName::kGameNameKey));

    Type(s, "Dunes");
    EXPECT_EQ(s->m_pKeyboard->m_bAcceptable, 1);
    Return(s);
    EXPECT_EQ(Store().GetString("WiFiGameName"), "Dunes");
    EXPECT_EQ(Store().GetString("WiFiGameNameHost"), "Dunes");
    EXPECT_EQ(TopName(), "WifiBluetoothHost");
    // Still two, because the host screen took the name entry's place on the stack; a plain push
    // would have made it three.
    EXPECT_EQ(frontend->GetScreenCount(), 2u) << "the name entry's record is gone";
    ASSERT_TRUE(Shown<WifiBluetoothHost>());
    // Back from the host screen skips the name entry.
    Shown<WifiBluetoothHost>()->Back();
    EXPECT_EQ(TopName(), "ChooseMultiplayerPlatform");
}

TEST_F(GameNameEntry, TheConfirmedNameIsOfferedAgainAndErasingItBlocksConfirming)
{
    // Stands for a name confirmed in an earlier visit; only the host key is set, and that is
    // enough for the offer.
    Store().SetString("WiFiGameNameHost", "Oasis");
    CreateGameName* s = Open();
    ASSERT_TRUE(s);
    EXPECT_STREQ(s->m_pKeyboard->m_CurrentText.c_str(), "Oasis");
    EXPECT_EQ(s->m_pKeyboard->m_bAcceptable, 1);
    EXPECT_EQ(std::string(state->GetText()), "Oasis") << "the keyboard handed its text on";
    Type(s, "");
    EXPECT_EQ(s->m_pKeyboard->m_bAcceptable, 0);
    // Erasing an offered name blocks Return just as an empty first offer does, so the old name is
    // not used silently.
    Return(s);
    EXPECT_EQ(Shown<CreateGameName>(), s);
    Type(s, "Oases");
    EXPECT_EQ(s->m_pKeyboard->m_bAcceptable, 1);
    Return(s);
    EXPECT_EQ(Store().GetString("WiFiGameNameHost"), "Oases");
    EXPECT_EQ(TopName(), "WifiBluetoothHost");
}

TEST_F(GameNameEntry, CancelGoesBack)
{
    BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "WifiHostJoin", true);
    CreateGameName* s = Open();
    ASSERT_TRUE(s);
    s->OnCancel();
    EXPECT_EQ(TopName(), "WifiHostJoin");
    // Cancelling must leave no name behind in the store, not even an empty one, which is why the
    // key's presence is checked and not its text.
    EXPECT_FALSE(Store().Has("WiFiGameName"));
}

}  // namespace
