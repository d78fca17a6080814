// The options family over a front end of its own: the options menu's lists and credits button,
// the game options' switches by device class and place (front end or match), their warnings,
// the close's report and save, and the credits' text, version line and time report.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/YesNoMenuItem.h"
#include "game/data/SaveGameData.h"
#include "game/data/TeamData.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TaskMan.h"
#include "game/framework/services/AnalyticsEventFile.h"
#include "game/hud/HudMan.h"
#include "game/screens/options/CreditsScreen.h"
#include "game/screens/options/GameOptionsScreen.h"
#include "game/screens/options/OptionsScreen.h"
#include "game/world/audio/OpenALSoundPlayer.h"
#include "tests/game/screens/InMatchMenuTest.h"

namespace {

// Works the options, game options and credits screens by firing their windows by id, then checks
// the stored settings, the audio flags, the HUD, the menu levels and the reports. A press on a
// switch changes the live profile or the SaveStore at once. Going back, followed by a front end
// update, writes the reports and brings up AutoSaveScreen, which FinishSave steps through until
// the screen below returns. The device model, audio flags and build stamp outlive a single screen,
// so the tests that change them put them back.
class OptionsScreens : public InMatchMenuTest {
protected:
    void SetUp() override
    {
        InMatchMenuTest::SetUp();
        // The labels are short on purpose, so the width test finds every row under the lower
        // limit. The hints' label is missing here because that test registers it halfway through.
        const std::pair<const char*, const char*> bank[] = {
            {"FEText.HUD", "HUD"},           {"FEText.Music", "Music"},           {"FEText.SFX", "Effects"},
            {"FEText.Vibrate", "Vibrate"},       {"FEText.LowGraphics", "Low"},
            {"FEText.HighGraphics", "High"}, {"FEText.HUDWarning", "No HUD"},     {"FEText.LowGfxWarning", "Low!"},
            {"FEText.HighGfxWarning", "High!"}, {"FEText.CreateUserTeamNow", "Make a team?"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        m_flow->m_eState = kGameFlowFrontEnd;
        // The event file may already hold lines from earlier tests. Their number is remembered as
        // a starting index rather than emptying the file.
        m_events = Events().size();
    }
    void TearDown() override
    {
        // The device model and type are kept outside the fixture, so a test's choice would
        // otherwise carry over into the next test.
        ResetDeviceInfo();
        InMatchMenuTest::TearDown();
    }
    // The analytics lines of the "Options" category since the test began.
    std::vector<std::string> OptionEvents() const
    {
        // With 3 lines at set-up, the search starts at index 3, the first new line. If nothing was
        // added, the loop does not run and the list is empty.
        std::vector<std::string> all = Events(), options;
        for (size_t i = m_events; i < all.size(); ++i)
            if (all[i].find("\"event\":\"Options\"") != std::string::npos) options.push_back(all[i]);
        return options;
    }
    static std::vector<std::string> Events()
    {
        // The file is read from its start on each call. If it cannot be opened, the first getline
        // fails and the list stays empty.
        std::ifstream in(AnalyticsEventFile::GetPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static std::string Event(const char* pAction, const char* pLabel)
    {
        // The whole line is compared as text, so the order of the JSON fields matters. Action and
        // label are pasted in without escaping and must hold no quotes or backslashes.
        return std::string(R"({"event":"Options","parameters":{"action":")") + pAction + R"(","label":")" + pLabel +
               R"("},"timed":false,"type":"event"})";
    }
    // The holder goes first, so that a finished close can be recognised by "Holder" being current.
    // Device and flow state must be set before this call, as they decide which rows the screen
    // gets.
    GameOptionsScreen* OpenGameOptions()
    {
        ShowHolder();
        GameOptionsScreen::ScreenStackPush();
        return dynamic_cast<GameOptionsScreen*>(Current());
    }
    static std::vector<std::string> Ids(GameOptionsScreen* pScreen)
    {
        // Keeps the menu's order, so comparing with a list of ids checks the sequence of the
        // switches too.
        std::vector<std::string> ids;
        for (YesNoMenuItem* item : Items(pScreen)) ids.emplace_back(item->m_Id.c_str());
        return ids;
    }
    static std::vector<YesNoMenuItem*> Items(GameOptionsScreen* pScreen)
    {
        // A missing list or menu gives an empty result, and rows of other kinds are skipped. The
        // screen itself must not be null.
        std::vector<YesNoMenuItem*> items;
        auto* box = dynamic_cast<ListBox*>(pScreen->m_pOverlayRoot->FindWindow("SystemOptions"));
        if (box && box->m_pMenu)
            for (uint32_t i = 0; i < box->m_pMenu->GetItemCount(); ++i)
                if (auto* item = dynamic_cast<YesNoMenuItem*>(box->m_pMenu->GetItem(i))) items.push_back(item);
        return items;
    }
    // The save's frames and its hand-back.
    void FinishSave()
    {
        // Stops as soon as the save screen is gone. The limit of four frames turns a save that
        // does not finish into a failed check in the caller instead of an endless loop.
        for (int frame = 0; frame < 4 && CurrentName() == "AutoSaveScreen"; ++frame) Step();
    }
    // Returns the live profile, not a copy, so a test must copy the old values before it fires a
    // switch.
    SaveGameData& Profile() const { return *g_pGameDataMan->GetSaveGameData(); }

    size_t m_events = 0;
};

TEST_F(OptionsScreens, TheSwitchesByDeviceClassAndPlace)
{
    // One row of the table: the device, the place, and what the screen must show there. A null
    // graphicsLabel means that the graphics switch is absent.
    struct Case {
        const char* model;
        uint32_t type;
        bool match;
        std::vector<std::string> ids;
        float height;
        const char* graphicsLabel;
    };
    const std::vector<std::string> four = {"Hud", "Music", "SFX", "Hint"};
    const std::vector<std::string> iPhone = {"Hud", "Music", "SFX", "Hint", "Vibrate"};
    // The height follows the number of rows: six rows are 20 high, five are 24 and four are 28.
    // The first and third devices come back in a match, where they lose the graphics switch and
    // their rows grow by one size.
    const Case cases[] = {
        {"iPhone3,1", 2, false, {"Hud", "Music", "SFX", "Hint", "Vibrate", "LowGraphic"}, 20.0f, "FEText.LowGraphics"},
        {"iPhone4,1", 5, false, {"Hud", "Music", "SFX", "Hint", "Vibrate", "LowGraphic"}, 20.0f, "FEText.HighGraphics"},
        {"iPod4,1", 4, false, {"Hud", "Music", "SFX", "Hint", "LowGraphic"}, 24.0f, "FEText.HighGraphics"},
        {"iPad2,1", 6, false, four, 28.0f, nullptr},
        {"iPhone5,1", 10, false, iPhone, 24.0f, nullptr},
        {"iPhone3,1", 2, true, iPhone, 24.0f, nullptr},
        {"iPod4,1", 4, true, four, 28.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.match ? " in a match" : " in the front end"));
        // The reset with the model comes first and the type is set on top of it; both must be in
        // place before the screen opens.
        ResetDeviceInfo(c.model);
        SetDeviceType(c.type);
        m_flow->m_eState = c.match ? kGameFlowMatch : kGameFlowFrontEnd;
        GameOptionsScreen* options = OpenGameOptions();
        ASSERT_TRUE(options);
        EXPECT_EQ(Ids(options), c.ids);
        for (YesNoMenuItem* item : Items(options)) {
            EXPECT_EQ(item->m_fHeight, c.height) << item->m_Id.c_str();
            EXPECT_GE(item->m_fRowWidth, GameOptionsScreen::kMinWidth);
            EXPECT_LE(item->m_fRowWidth, GameOptionsScreen::kMaxWidth);
            EXPECT_EQ(item->m_DisplayOffset.x, -20.0f);
        }
        if (c.graphicsLabel) {
            ASSERT_TRUE(options->m_pGraphicsItem);
            EXPECT_STREQ(options->m_pGraphicsItem->m_Text.c_str(), c.graphicsLabel);
        } else {
            EXPECT_EQ(options->m_pGraphicsItem, nullptr);
        }
        // rfind with position 0 tests just the start of the name, so this expects the vibrate
        // switch on iPhone models in either place, and not on iPod or iPad.
        EXPECT_EQ(options->m_pVibrateItem != nullptr, std::string(c.model).rfind("iPhone", 0) == 0);
        // Clears both the stack and the current screen, so the next case starts without anything
        // from this one.
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
    }
}

TEST_F(OptionsScreens, TheSwitchWidthIsTheWidestLabelPlusFortyWithinItsLimits)
{
    // The short labels of the bank, then one far too long for any row (the hints' label, which
    // the bank leaves out until then).
    for (bool longLabel : {false, true}) {
        SCOPED_TRACE(longLabel);
        if (longLabel) {
            // Registered between the two rounds, so the first round runs without it and the second
            // sees one label far wider than the rest.
            ASSERT_EQ(drm->RegisterString("FEText.Hints", "A label far too long to fit into any switch row of the options",
                                          TextMan::kFrontEndGroup, 0x20),
                      S_OK);
        }
        GameOptionsScreen* options = OpenGameOptions();
        ASSERT_TRUE(options);
        float widest = 0.0f;
        // The qualified call goes to TextMenuItem's own measure and bypasses any override in
        // YesNoMenuItem, so the label's width is what gets compared.
        for (YesNoMenuItem* item : Items(options)) widest = std::max(widest, item->TextMenuItem::GetWidth());
        // These two lines check the premise: the short labels fall below 210 and the long one goes
        // above 410. Without them the widths below could match without a limit having been
        // applied. A widest label of 100, for instance, would give 140 and be raised to 210.
        EXPECT_EQ(widest + 40.0f < 210.0f, !longLabel);
        EXPECT_EQ(widest + 40.0f > 410.0f, longLabel);
        // One wide label widens every row, since they all share the width worked out from the
        // widest.
        for (YesNoMenuItem* item : Items(options))
            EXPECT_EQ(item->m_fRowWidth, longLabel ? 410.0f : 210.0f) << item->m_Id.c_str();
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
    }
}

TEST_F(OptionsScreens, EachSwitchIsStoredAndMusicAndEffectsReachTheAudioAtOnce)
{
    // This model and type in the front end give all six switches, so each id in the loop below
    // finds a window.
    ResetDeviceInfo("iPhone3,1");
    SetDeviceType(2);
    GameOptionsScreen* options = OpenGameOptions();
    ASSERT_TRUE(options);
    SaveGameData& profile = Profile();
    // Copies of the old values. The checks expect the opposite of each, so the test does not
    // depend on what the profile starts with.
    const bool hud = profile.GetbHudEnabled(), music = profile.GetbMusic(), sfx = profile.GetbSFX();
    const bool hints = profile.GetbShowHints(), vibrate = profile.GetbVibrate();
    // The graphics setting lives in the SaveStore under its own key, not in the profile like the
    // other five.
    const bool low = SaveStore::GetInstance()->GetBool("bLowGFX");
    for (const char* id : {"Hud", "Music", "SFX", "Hint", "Vibrate", "LowGraphic"})
        Fire(Current()->m_pOverlayRoot->FindWindow(id), YesNoMenuItem::kSwitchHotSpot);
    EXPECT_EQ(profile.GetbHudEnabled(), !hud);
    EXPECT_EQ(profile.GetbMusic(), !music);
    EXPECT_EQ(profile.GetbSFX(), !sfx);
    EXPECT_EQ(profile.GetbShowHints(), !hints);
    EXPECT_EQ(profile.GetbVibrate(), !vibrate);
    EXPECT_EQ(SaveStore::GetInstance()->GetBool("bLowGFX"), !low);
    EXPECT_EQ(GameOptionsScreen::GetLowGraphics(), !low);
    // Read while the options are still open: the audio follows the press and does not wait for the
    // close or the save.
    EXPECT_EQ(GetOpenALSoundPlayerMusicFlag(), !music);
    EXPECT_EQ(GetOpenALSoundPlayerSfxEnabled(), !sfx);
    EXPECT_EQ(options->m_pHudItem->m_nValue, !hud ? 1 : 0) << "the switch shows the stored value";

    // The close reports every change in its order and saves the profile once.
    Current()->OnBackButton();
    frontend->Update(0);
    ASSERT_EQ(CurrentName(), "AutoSaveScreen");
    FinishSave();
    EXPECT_EQ(CurrentName(), "Holder");
    EXPECT_EQ(s_writes, 1);
    // The part after the dash tells the place. These options were opened from the front end; in a
    // match it reads "Game".
    auto label = [](bool on) { return std::string(on ? "On" : "Off") + " - Frontend"; };
    // The reports have an order of their own: Vibrate comes before SFX and Hints, while on the
    // screen it follows them.
    EXPECT_EQ(OptionEvents(), (std::vector<std::string>{
                                  Event("Setting Hud", label(!hud).c_str()),
                                  Event("Setting Music", label(!music).c_str()),
                                  Event("Setting Vibrate", label(!vibrate).c_str()),
                                  Event("Setting SFX", label(!sfx).c_str()),
                                  Event("Setting Hints", label(!hints).c_str()),
                                  Event("Setting Low GFX", label(!low).c_str()),
                              }));
    // The audio flags are global and the presses above may have turned them off, so both are set
    // back to on for the tests that follow.
    SetOpenALSoundPlayerMusicEnabled(true);
    SetOpenALSoundPlayerSfxEnabled(true);
}

TEST_F(OptionsScreens, AClosureWithoutAChangeReportsNothingButSaves)
{
    ASSERT_TRUE(OpenGameOptions());
    // Twice over is no change.
    Fire(Current()->m_pOverlayRoot->FindWindow("Hint"), YesNoMenuItem::kSwitchHotSpot);
    // Each press stores its value at once, yet the second brings back the value the screen opened
    // with. The report depends on the net change, so none is written, while the save still
    // happens.
    Fire(Current()->m_pOverlayRoot->FindWindow("Hint"), YesNoMenuItem::kSwitchHotSpot);
    Current()->OnBackButton();
    frontend->Update(0);
    FinishSave();
    EXPECT_EQ(CurrentName(), "Holder");
    EXPECT_EQ(s_writes, 1);
    EXPECT_TRUE(OptionEvents().empty());
}

TEST_F(OptionsScreens, TheHudOffAndTheLowGraphicsOnWarnUntilConfirmed)
{
    ResetDeviceInfo("iPod4,1");
    SetDeviceType(2);
    // Both settings start on the side that needs no warning, so the first press on each switch is
    // the one that warns and the second goes back.
    Profile().SetbHudEnabled(true);
    SaveStore::GetInstance()->SetBool("bLowGFX", false);
    GameOptionsScreen* options = OpenGameOptions();
    ASSERT_TRUE(options);
    // Inside this test the name hides the fixture's Step function; the frames are run by calling
    // Update on the screen directly.
    struct Step {
        const char* id;
        const char* warning;  // null: none
    };
    const Step steps[] = {
        {"Hud", "FEText.HUDWarning"}, {"Hud", nullptr}, {"LowGraphic", "FEText.LowGfxWarning"}, {"LowGraphic", nullptr}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        Fire(options->m_pOverlayRoot->FindWindow(s.id), YesNoMenuItem::kSwitchHotSpot);
        // Fetched again after each press, because there may be no message screen until the first
        // warning. On a step without a warning, null and an empty screen are both accepted.
        GenericScreen* messages = GenericScreen::GetInstance();
        if (!s.warning) {
            EXPECT_TRUE(!messages || messages->GetMessageCount() == 0);
            EXPECT_EQ(options->m_bMessagePending, 0);
            continue;
        }
        ASSERT_TRUE(messages);
        ASSERT_EQ(messages->GetMessageCount(), 1);
        EXPECT_EQ(messages->GetMessageId(0), "GameOptionsScreen");
        EXPECT_EQ(messages->GetMessageText(0), s.warning);
        EXPECT_FALSE(GenericScreen::IsSuspended());
        // An update without an answer must leave the message in place.
        options->Update(0);
        EXPECT_EQ(messages->GetMessageCount(), 1) << "up until confirmed";
        // The answer is addressed by the id the message was put up with. The message has gone once
        // the next update has run, not checked before it, and the message screen is then suspended
        // again.
        messages->Answer("GameOptionsScreen", 1);
        options->Update(0);
        EXPECT_EQ(messages->GetMessageCount(), 0);
        EXPECT_EQ(options->m_bMessagePending, 0);
        EXPECT_TRUE(GenericScreen::IsSuspended());
    }
    // The message screen is a task under the root rather than part of the screen stack, so the
    // test takes it off itself.
    if (GenericScreen* messages = GenericScreen::GetInstance()) g_pTaskMan->RemoveTask(g_pTaskMan->m_pRoot, messages);
}

TEST_F(OptionsScreens, InAMatchTheHudHidesAndComesBackAndTheCloseReturnsToThePauseMenu)
{
    HudMan hudMan;
    HudMan* hud = &hudMan;
    // Shown first, so that the test can see the button disappear while the options are open and
    // return when they close.
    hud->ShowElement(kHudElementWeaponButton);
    m_flow->m_eState = kGameFlowMatch;
    Profile().SetbHudEnabled(true);
    PauseScreen::ScreenStackPush();
    ASSERT_EQ(CurrentName(), "PauseScreen");
    // The count with the pause menu open. It must be the same with the options in its place and
    // after the return, or the match would be held too long or let go too early.
    const uint32_t menus = OpenMenus();
    Fire(Current()->m_pOverlayRoot->FindWindow("Settings"));
    auto* options = dynamic_cast<GameOptionsScreen*>(Current());
    ASSERT_TRUE(options) << "the pause menu's settings open the game options";
    EXPECT_EQ(OpenMenus(), menus) << "one menu level in place of the pause menu's";
    EXPECT_EQ(Pauses(), 1u);
    EXPECT_FALSE(hud->IsShown(kHudElementWeaponButton));
    Fire(options->m_pOverlayRoot->FindWindow("Hud"), YesNoMenuItem::kSwitchHotSpot);
    EXPECT_TRUE(hud->IsHudDisabled());
    EXPECT_FALSE(Profile().GetbHudEnabled());
    // Turning the HUD off raises its warning. It is answered and an update run before going back,
    // so the close starts with no message waiting.
    if (GenericScreen* messages = GenericScreen::GetInstance()) messages->Answer("GameOptionsScreen", 1);
    options->Update(0);
    options->OnBackButton();
    frontend->Update(0);
    // The element counts as shown again although the HUD has just been switched off: the shown
    // state of an element and the disabled state of the HUD are separate.
    EXPECT_TRUE(hud->IsShown(kHudElementWeaponButton));
    ASSERT_EQ(CurrentName(), "AutoSaveScreen");
    FinishSave();
    EXPECT_EQ(CurrentName(), "PauseScreen");
    EXPECT_EQ(s_writes, 1);
    EXPECT_EQ(OpenMenus(), menus);
    EXPECT_EQ(OptionEvents(), std::vector<std::string>{Event("Setting Hud", "Off - Game")});
    if (GenericScreen* messages = GenericScreen::GetInstance()) g_pTaskMan->RemoveTask(g_pTaskMan->m_pRoot, messages);
}

TEST_F(OptionsScreens, TheInMatchOptionsOpenTheGameOptionsThatHoldOneMenuLevel)
{
    m_flow->m_eState = kGameFlowMatch;
    BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "InGameOptionsScreen", true);
    const uint32_t menus = OpenMenus();
    Fire(Current()->m_pOverlayRoot->FindWindow("Settings"));
    ASSERT_TRUE(dynamic_cast<GameOptionsScreen*>(Current()));
    EXPECT_EQ(OpenMenus(), menus);
    // Back goes straight to the screen below, without the AutoSaveScreen that follows OnBackButton
    // and an update.
    Current()->Back();
    EXPECT_EQ(CurrentName(), "InGameOptionsScreen");
    EXPECT_EQ(OpenMenus(), menus);
    frontend->ClearScreenStack();
    frontend->ClearCurrentScreen();
    // Clearing the screens must also give back the level they held, so the count ends at zero.
    EXPECT_EQ(OpenMenus(), 0u);
}

TEST_F(OptionsScreens, TheOptionsMenuAsksForATeamWhileTheProfileHoldsDefaultTeamsOnly)
{
    for (bool userTeam : {false, true}) {
        SCOPED_TRACE(userTeam);
        // Marks every team alike, default in the first round and not default in the second. Empty
        // slots of the array are null and are skipped.
        for (TeamData* team : Profile().m_Team)
            if (team) team->SetDefaultTeam(!userTeam);
        ShowHolder();
        OptionsScreen::ScreenStackPush();
        ASSERT_TRUE(dynamic_cast<OptionsScreen*>(Current()));
        // An unchanged depth shows that the question is a modal window on the options menu itself
        // and not another screen on the stack.
        const uint32_t depth = frontend->GetScreenCount();
        Fire(Current()->m_pOverlayRoot->FindWindow("ManageTeams"));
        if (userTeam) {
            EXPECT_EQ(CurrentName(), "ManageTeamsScreen");
        } else {
            EXPECT_EQ(CurrentName(), "OptionsScreen");
            EXPECT_EQ(frontend->GetScreenCount(), depth);
            ASSERT_TRUE(Current()->m_pModalWindow);
            EXPECT_EQ(std::string(Current()->m_pModalWindow->m_Id.c_str()), "CreateUserTeam");
        }
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
    }
}

TEST_F(OptionsScreens, TheOptionsMenuListsItsEntriesAndTheCreditsButtonOutsideAMatch)
{
    for (uint32_t state : {kGameFlowFrontEnd, kGameFlowMatch}) {
        SCOPED_TRACE(state);
        m_flow->m_eState = state;
        OptionsScreen::ScreenStackPush();
        BaseScreen* menu = Current();
        ASSERT_TRUE(dynamic_cast<OptionsScreen*>(menu));
        EXPECT_EQ(menu->m_nLayout, 46);
        for (const char* id : {"ManageTeams", "ManageStyles", "Settings", "Help"})
            EXPECT_TRUE(menu->m_pOverlayRoot->FindWindow(id)) << id;
        // The credits button hangs on the page root, unlike the list entries, which are found
        // under the overlay root.
        BaseWindow* credits = menu->m_pPageRoot->FindWindow("CreditsButton");
        EXPECT_EQ(credits != nullptr, state != kGameFlowMatch);
        if (credits) {
            Fire(credits);
            EXPECT_EQ(CurrentName(), "CreditsScreen");
        }
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
    }
    // The loop ended in the match state, so the front end is set again before the settings entry
    // is tried.
    m_flow->m_eState = kGameFlowFrontEnd;
    OptionsScreen::ScreenStackPush();
    Fire(Current()->m_pOverlayRoot->FindWindow("Settings"));
    EXPECT_TRUE(dynamic_cast<GameOptionsScreen*>(Current()));
}

TEST_F(OptionsScreens, TheCreditsVersionLineFromTheBuildStamp)
{
    CreditsScreen::SetBuildStamp("Jan 11 2017", "10:00:36");
    EXPECT_EQ(CreditsScreen::GetVersionLine(), "Jan 11 2017 10:00:36 - Ver 1.500 [1.0] (F)");
    // This both checks a second stamp and puts this build's own stamp back. The expected text uses
    // the same macros, so it holds on any build date.
    CreditsScreen::SetBuildStamp(__DATE__, __TIME__);
    EXPECT_EQ(CreditsScreen::GetVersionLine(), std::string(__DATE__) + " " + __TIME__ + " - Ver 1.500 [1.0] (F)");
}

TEST_F(OptionsScreens, TheCreditsShowTheirTextThenTheVersionLineAndReportTheWholeSeconds)
{
    CreditsScreen::SetBuildStamp("Jan 11 2017", "10:00:36");
    for (bool withCredits : {false, true}) {
        SCOPED_TRACE(withCredits);
        if (withCredits) {
            // The doubled backslash puts a backslash and an n into the string, not a line break.
            // The expected two lines are the text and the version line; without the text, the
            // version line stands alone.
            ASSERT_EQ(drm->RegisterString("FEXText.Credits", "Made by us\\n", TextMan::kFrontEndGroup, 0x20), S_OK);
        }
        g_pTaskMan->SetGameTime(10000);
        ShowHolder();
        CreditsScreen::ScreenStackPush();
        auto* credits = dynamic_cast<CreditsScreen*>(Current());
        ASSERT_TRUE(credits);
        EXPECT_EQ(credits->m_Text.GetLineCount(), withCredits ? 2u : 1u);
        ASSERT_TRUE(credits->m_pSpacer);
        EXPECT_EQ(credits->m_pSpacer->m_bVisible, 0);
        // 2900 ms after the opening at 10000. The report gives 2, so the part of a second is
        // dropped; rounding would give 3.
        g_pTaskMan->SetGameTime(12900);
        credits->OnBackButton();
        frontend->Update(0);
        EXPECT_EQ(CurrentName(), "Holder");
        // The second round adds its event after the first round's, so the last one is read.
        EXPECT_EQ(OptionEvents().back(), Event("TimeInCredits", "2"));
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
    }
    // The stamp is static and would otherwise stay at the fixed date for later tests.
    CreditsScreen::SetBuildStamp(__DATE__, __TIME__);
}

}  // namespace
