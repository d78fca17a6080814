// The spare settings screens over a front end of their own: the sound screen's levels, accept,
// discard and its question; the settings menu in the front end and in a match; the controls
// text; the hand-made profile load and save, with a failing file system and a corrupt file;
// and the in-match menu level each options screen holds while it is shown.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/VolumeItem.h"
#include "game/data/SaveGameData.h"
#include "game/data/save/SaveData.h"
#include "game/framework/AppLink.h"
#include "game/screens/options/ControllScreen.h"
#include "game/screens/options/GameOptionsScreen.h"
#include "game/screens/options/HelpScreen.h"
#include "game/screens/options/SaveLoadScreen.h"
#include "game/screens/options/SettingsScreen.h"
#include "game/screens/options/SoundScreen.h"
#include "tests/game/screens/InMatchMenuTest.h"

namespace {

// Each test pushes one options screen, works it through its hot spots, callbacks or arrow steps,
// and reads back the screen's fields, the profile and the recorded calls. SetUp registers the
// texts the screens look up, writes a sound layout into the tuning, and puts a recorder in place
// of the application's volume outlet. Volumes therefore leave three traces that the tests compare:
// the level on the screen, the value in the profile and the pairs in s_volumes. A front-end frame
// or Step follows where a change of screen has to finish first.
class SettingsScreens : public InMatchMenuTest {
protected:
    void SetUp() override
    {
        InMatchMenuTest::SetUp();
        // The controller text holds a backslash and the letter n, two characters and no real line
        // break; the controls test expects the screen to turn them into two lines.
        const std::pair<const char*, const char*> bank[] = {
            {"Prompt.DiscardChanges", "Discard?"}, {"Prompt.Yes", "Yes"}, {"Prompt.No", "No"},
            {"FEText.ControllerScreen", "Drag to move\\nTap to jump"},
        };
        // A failed registration ends SetUp here. The test body is then skipped by gtest, but
        // TearDown still runs.
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        std::vector<std::string> texts(kTuningSlots);
        texts[SoundScreen::kLayout] = "ListBox\n{\nId=Sound\nPositionX=0\nPositionY=10\nSizeX=300\nSizeY=110\n}\n";
        WriteTuning(texts);
        m_flow->m_eState = kGameFlowFrontEnd;
        // The list is static and outlives a test, so calls recorded by an earlier one must go
        // before anything is compared.
        s_volumes.clear();
        // The outlet is a plain function pointer, which a lambda fits only without a capture; that
        // is why the list it fills is static.
        AppLink::s_pfnSetVolumes = [](float music, float sfx) { s_volumes.emplace_back(music, sfx); };
    }
    void TearDown() override
    {
        // Unhooked before the base closes down, so the recorder does not stay installed for tests
        // of other fixtures.
        AppLink::s_pfnSetVolumes = nullptr;
        InMatchMenuTest::TearDown();
    }
    SaveGameData& Profile() const { return *g_pGameDataMan->GetSaveGameData(); }
    // The profile is set before the push because the screen takes its levels from it as it opens.
    // The holder goes underneath so that leaving the sound screen has somewhere to land. Gives
    // null when another class of screen is on top.
    SoundScreen* OpenSound(float music, float sfx)
    {
        Profile().SetMusicVolume(music);
        Profile().SetSfxVolume(sfx);
        ShowHolder();
        SoundScreen::ScreenStackPush();
        return dynamic_cast<SoundScreen*>(Current());
    }
    // Null when there is no screen, no window of that id, or a window that is no volume row.
    VolumeItem* Volume(const char* pId) const
    {
        return Current() ? dynamic_cast<VolumeItem*>(Current()->m_pPageRoot->FindWindow(pId)) : nullptr;
    }

    // One (music, sfx) pair for each call of the outlet, in call order.
    static inline std::vector<std::pair<float, float>> s_volumes;
};

TEST_F(SettingsScreens, AVolumeBetweenStepsShowsTheLowerAndIsAcceptedAsIt)
{
    // Levels are quarters: 0.6 x 4 = 2.4 shows as level 2, and accepting level 2 stores 2 / 4 =
    // 0.5.
    SoundScreen* sound = OpenSound(0.6f, 1.0f);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->m_uMusicLevel, 2);
    EXPECT_EQ(sound->m_uSfxLevel, 4);
    ASSERT_TRUE(Volume("Music"));
    ASSERT_TRUE(Volume("Sounds"));
    ASSERT_TRUE(Current()->m_pPageRoot->FindWindow("Accept"));
    Fire(Current()->m_pPageRoot->FindWindow("Accept"));
    EXPECT_EQ(Profile().GetMusicVolume(), 0.5f);
    EXPECT_EQ(Profile().GetSfxVolume(), 1.0f);
    // Exactly one pair: opening the screen plays nothing, and accept plays the values it stored.
    EXPECT_EQ(s_volumes, (std::vector<std::pair<float, float>>{{0.5f, 1.0f}}));
    ASSERT_EQ(CurrentName(), "AutoSaveScreen");
    // The limit of four steps keeps a save that never hands back from hanging the run; the name
    // check below then fails instead.
    for (int frame = 0; frame < 4 && CurrentName() == "AutoSaveScreen"; ++frame) Step();
    EXPECT_EQ(CurrentName(), "Holder");
    EXPECT_EQ(s_writes, 1);
}

TEST_F(SettingsScreens, ALevelsTableOfVolumes)
{
    // The edges of the rounding down: 0.24 x 4 = 0.96 gives 0 and 0.99 x 4 = 3.96 gives 3. Values
    // outside 0 to 1 clamp to the nearer end. A NaN must give 0 without being converted, since
    // turning it into an integer is undefined.
    const std::pair<float, int32_t> cases[] = {{0.0f, 0}, {0.24f, 0}, {0.25f, 1}, {0.6f, 2}, {0.99f, 3},
                                               {1.0f, 4},  {-1.0f, 0}, {7.5f, 4},  {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (auto [volume, level] : cases) EXPECT_EQ(SoundScreen::LevelOf(volume), level) << volume;
}

TEST_F(SettingsScreens, AStepPlaysAtOnceAndAConfirmedDiscardRestoresTheVolumes)
{
    // Levels 3 and 1. One step right makes the music 4; the first step left makes the sounds 0 and
    // the second has nowhere to go.
    SoundScreen* sound = OpenSound(0.75f, 0.25f);
    ASSERT_TRUE(sound);
    Volume("Music")->OnRight();
    Volume("Sounds")->OnLeft();
    Volume("Sounds")->OnLeft();
    frontend->Update(0);
    EXPECT_EQ(sound->m_uMusicLevel, 4);
    EXPECT_EQ(sound->m_uSfxLevel, 0) << "a step below 0 leaves the level";
    ASSERT_FALSE(s_volumes.empty());
    EXPECT_EQ(s_volumes.back(), std::make_pair(1.0f, 0.0f)) << "played at once";
    EXPECT_EQ(Profile().GetMusicVolume(), 0.75f) << "the profile is not changed by a step";
    sound->OnBackButton();
    frontend->Update(0);
    ASSERT_TRUE(Question()) << "a change asks before it goes";
    EXPECT_EQ(std::string(Question()->m_Id.c_str()), "Confirm");
    // Emptied so that the pair checked below can only come from the discard.
    s_volumes.clear();
    // Answer 0 is the yes of the question.
    Answer(0);
    EXPECT_EQ(CurrentName(), "Holder");
    EXPECT_EQ(Profile().GetMusicVolume(), 0.75f);
    EXPECT_EQ(Profile().GetSfxVolume(), 0.25f);
    EXPECT_EQ(s_volumes, (std::vector<std::pair<float, float>>{{0.75f, 0.25f}}));
    EXPECT_EQ(s_writes, 0);
}

TEST_F(SettingsScreens, BackWithoutAChangeAsksNothing)
{
    // 0.6 is shown as level 2, which stands for 0.5. That rounding alone must not count as a
    // change, or back would ask here.
    SoundScreen* sound = OpenSound(0.6f, 0.5f);
    ASSERT_TRUE(sound);
    sound->OnBackButton();
    frontend->Update(0);
    EXPECT_EQ(CurrentName(), "Holder");
}

TEST_F(SettingsScreens, TheSettingsMenuShowsOnlyItsTitleInAMatch)
{
    for (uint32_t state : {kGameFlowFrontEnd, kGameFlowMatch}) {
        SCOPED_TRACE(state);
        m_flow->m_eState = state;
        SettingsScreen::ScreenStackPush();
        auto* settings = dynamic_cast<SettingsScreen*>(Current());
        ASSERT_TRUE(settings && settings->m_pListBox);
        EXPECT_STREQ(settings->m_pListBox->m_Title.c_str(), "FEXText.GameSettings");
        // In a match the list box keeps its title but none of the entries looked up below exist.
        const bool items = state != kGameFlowMatch;
        EXPECT_EQ(settings->m_pOverlayRoot->FindWindow("ManageSchemes") != nullptr, items);
        EXPECT_EQ(settings->m_pOverlayRoot->FindWindow("ManageTeams") != nullptr, items);
        if (items) {
            // This puts another screen on top, so settings is not used again in this pass.
            Fire(settings->m_pOverlayRoot->FindWindow("ManageTeams"));
            EXPECT_EQ(CurrentName(), "ManageTeamsScreen");
        }
        // Both the stack and the current screen are cleared, so the second state starts from an
        // empty front end.
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
    }
}

TEST_F(SettingsScreens, TheControlsShowTheirTextInItsLines)
{
    ControllScreen::ScreenStackPush();
    auto* controls = dynamic_cast<ControllScreen*>(Current());
    ASSERT_TRUE(controls);
    EXPECT_EQ(controls->m_Text.GetLineCount(), 2u);
    ASSERT_TRUE(controls->m_pSpacer);
    EXPECT_EQ(controls->m_pSpacer->m_bVisible, 0);
}

TEST_F(SettingsScreens, EachOptionsScreenHoldsOneMenuLevelWhileShownAndSaveLoadNone)
{
    m_flow->m_eState = kGameFlowMatch;
    struct Case {
        // A function pointer carries no default arguments, so the loop has to pass the flag
        // itself.
        void (*push)(bool);
        const char* name;
        uint32_t levels;
    };
    const Case cases[] = {
        {&HelpScreen::ScreenStackPush, "HelpScreen", 1},         {&GameOptionsScreen::ScreenStackPush, "GameOptionsScreen", 1},
        {&SoundScreen::ScreenStackPush, "SoundScreen", 1},       {&SettingsScreen::ScreenStackPush, "SettingsScreen", 1},
        {&ControllScreen::ScreenStackPush, "ControllScreen", 1}, {&SaveLoadScreen::ScreenStackPush, "SaveLoadScreen", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.push(true);
        ASSERT_EQ(CurrentName(), c.name);
        EXPECT_EQ(OpenMenus(), c.levels);
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
        // A level left behind would be added to the count of the next screen in the table.
        EXPECT_EQ(OpenMenus(), 0u) << "the count returns";
    }
}

TEST_F(SettingsScreens, AHandMadeSaveHidesThePageAndAFailedOneShowsTheAccessError)
{
    // Failure comes first, so the second pass also shows that a good save replaces the failed
    // status, and the flag ends up false.
    for (bool fail : {true, false}) {
        SCOPED_TRACE(fail);
        s_failWrites = fail;
        SaveLoadScreen::ScreenStackPush();
        auto* page = dynamic_cast<SaveLoadScreen*>(Current());
        ASSERT_TRUE(page);
        Fire(page->m_pOverlayRoot->FindWindow("Save"));
        EXPECT_EQ(SaveData::GetStatus(), fail ? SaveData::kStatusFailed : SaveData::kStatusOk);
        // A failed save leaves the page up with the prompt over it; a good one hides the page and
        // opens no prompt.
        EXPECT_EQ(page->m_pPageRoot->m_bVisible, fail ? 1 : 0);
        ASSERT_EQ(page->m_pModalWindow != nullptr, fail);
        if (fail) {
            EXPECT_STREQ(page->m_pModalWindow->m_Id.c_str(), SaveLoadScreen::kPromptId);
        }
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
    }
}

TEST_F(SettingsScreens, AHandMadeLoadOfACorruptFileKeepsTheProfileAndThePage)
{
    char path[SaveData::kMaxPath];
    ASSERT_TRUE(SaveData::BuildPath(path, SaveData::kSaveGameName, nullptr));
    // A good file first: its load hides the page.
    Profile().SetGold(77);
    // Whatever its name says, this call writes the profile file here: the status after it is that
    // of a save, and the load below finds the file.
    g_pGameDataMan->BuildProfileSummaryText(false);
    ASSERT_EQ(SaveData::GetStatus(), SaveData::kStatusOk);
    SaveLoadScreen::ScreenStackPush();
    Fire(Current()->m_pOverlayRoot->FindWindow("Load"));
    EXPECT_EQ(Current()->m_pPageRoot->m_bVisible, 0);
    EXPECT_EQ(Profile().GetGold(), 77u);
    frontend->ClearScreenStack();
    frontend->ClearCurrentScreen();

    // The magic, then bytes that are no profile.
    StorageTestFolders::WriteFile(path, std::string("\x12\x00\x34\x12\xff\xff\xff\xff\x01", 9));
    // Set in memory only. The good file held 77, so 1234 can remain only if the failed load leaves
    // the profile object alone.
    Profile().SetGold(1234);
    SaveLoadScreen::ScreenStackPush();
    Fire(Current()->m_pOverlayRoot->FindWindow("Load"));
    EXPECT_EQ(Profile().GetGold(), 1234u) << "the profile in memory stays";
    EXPECT_EQ(Current()->m_pPageRoot->m_bVisible, 1);
}

TEST_F(SettingsScreens, TheSaveLoadBackOpensANewOptionsMenu)
{
    SaveLoadScreen::ScreenStackPush();
    // Back does not pop to an earlier screen here but pushes the options menu, so the count grows
    // by one.
    const uint32_t depth = frontend->GetScreenCount();
    Current()->OnBackButton();
    frontend->Update(0);
    EXPECT_EQ(CurrentName(), "OptionsScreen");
    EXPECT_EQ(frontend->GetScreenCount(), depth + 1);
}

}  // namespace
