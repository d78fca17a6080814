// The game's logo ("PELLUMS") on the screens of the front end, taken the way a player goes: it
// stands on the title screen once the title hands the front end over
// (`FrontendBackground::ShowModelsWithFade`) and goes with the start screen's activation
// (`FrontendBackground::ShowModels` hides it), and no screen after it shows it again; the
// return after a match goes through the start screen too (`FrontendMan::ShowReturnScreen`).
// The title is tapped as the player taps it; the menus are tapped by window id, their callbacks
// run as a finger runs them. The screens' own pictures are saved beside the gallery's frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/windows/BaseWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "game/data/GameDataEnums.h"
#include "game/data/SaveGameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/screens/menus/AttractScreen.h"
#include "game/world/background/FrontendBackground.h"
#include "src/app/input/XTouchQueue.h"
#include "tests/frames/FrameGallery.h"

namespace {

// Frames enough for the front-end manager's tick to run a fired callback and the new screen to
// be drawn a few times; the frames judged by their pictures get the gallery's 60.
constexpr int kStepFrames = 8;
constexpr int kShotFrames = 60;
constexpr uint32_t kContactingFrameLimit = 600;

// Where the logo stood: the box of frontend/Logo.json spans pixels 300 to 660 and 226 to 296 on
// the title (front-end-logos.png), and (318, 266) lies in it left of the title's letters. The
// backdrop's sky there: the sky quad lies 543 units from the camera (the backdrop at z -480,
// the quad 4 behind, the eye at 59), 0.958 units a pixel across and 0.958 down, so the pixel
// sees world (-155.2, 5.7), model point (-225.2, 205.7) of the backdrop at (70, -200). In each of
// Manhattan, Warzone and Construction (content/bundles/themes) the far buildings over x -320 to
// -180 rise to y 10, 76 and -34 and the near ones over -300 to -210 to -16, -30 and -44, all
// below 205.7; the sun, 50 either side of (-300, 420 to 436), lies left of and above it: the
// pixel sees the sky, (90, 140, 200), (140, 120, 100) and (150, 170, 190).
constexpr int32_t kLogoX = 318, kLogoY = 266;
constexpr Rgb kLogoBox = {40, 90, 160};

struct Step {
    const char* pWhat;
    // A window of the current screen to tap, "back" for the screen's back button, or empty for
    // the title's tap.
    const char* pTap;
    const char* pScreen;
    bool logoShown;
    // The picture's check at the logo's point, for the steps judged by their pictures.
    const char* pFile = nullptr;
    Rgb sky = {0, 0, 0};
};

std::string CurrentScreen()
{
    BaseScreen* screen = g_pFrontendMan ? g_pFrontendMan->GetCurrentScreen() : nullptr;
    return screen ? screen->GetClass()->GetName() : "none";
}

// The window of that id on the screen on show, its pages first.
BaseWindow* FindOnScreen(const char* pId)
{
    BaseScreen* screen = g_pFrontendMan ? g_pFrontendMan->GetCurrentScreen() : nullptr;
    if (!screen) return nullptr;
    BaseWindow* w = screen->m_pPageRoot ? screen->m_pPageRoot->FindWindow(pId) : nullptr;
    return w ? w : screen->m_pOverlayRoot ? screen->m_pOverlayRoot->FindWindow(pId) : nullptr;
}

// What the logo's model says: -1 without one.
int LogoShown()
{
    XMeshInstance* logo = g_pFrontendBackground ? g_pFrontendBackground->GetLogo() : nullptr;
    return logo ? int(logo->IsVisible()) : -1;
}

class TitleLogoFrame : public testing::Test {
protected:
    // Fires the tap of the window's main hot spot, or the screen's back button, as a finger
    // lifted over it fires it; false with the reason when there is nothing to tap.
    bool Tap(const char* pId, std::string* pWhy)
    {
        bool fired = false;
        run.WithGame([&] {
            BaseScreen* screen = g_pFrontendMan ? g_pFrontendMan->GetCurrentScreen() : nullptr;
            if (std::string(pId) == "back") {
                if (!screen || !screen->m_pBackCallback) return;
                screen->m_pBackCallback->Trigger("Back", -1);
                fired = true;
                return;
            }
            BaseWindow* w = FindOnScreen(pId);
            WindowHotSpot* hot = w ? w->FindHotSpot(kMainHotSpot) : nullptr;
            if (!hot || !hot->bEnabled || !hot->pCallback) return;
            hot->pCallback->Trigger(w->m_Id, -1);
            fired = true;
        });
        if (!fired) *pWhy = std::string("nothing to tap at \"") + pId + "\" on the " + CurrentScreen();
        return fired;
    }

    GameRun run;
};

TEST_F(TitleLogoFrame, TheLogoStandsOnTheTitleAloneAndTheScreensAfterItShowTheBackdropWhereItWas)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(AtFrontEnd("Construction")(run, &why)) << why;
    // A team of the player's own, so that the modes open rather than the create-team question.
    run.WithGame([] {
        if (!g_pGameDataMan) return;
        const uint32_t n = g_pGameDataMan->CreateNewTeam();
        g_pGameDataMan->GetSaveGameData()->SetCurrentTeamIndex(n);
    });
    // The title takes no tap while it contacts the server.
    bool contacting = true;
    for (uint32_t i = 0; i < kContactingFrameLimit && contacting; ++i) {
        run.RunFrame();
        run.WithGame([&] {
            auto* title = dynamic_cast<AttractScreen*>(g_pFrontendMan ? g_pFrontendMan->GetCurrentScreen() : nullptr);
            contacting = title && title->m_bContacting;
        });
    }
    ASSERT_FALSE(contacting);
    std::string screen;
    int shown = -1;
    run.WithGame([&] {
        screen = CurrentScreen();
        shown = LogoShown();
    });
    ASSERT_EQ(screen, "AttractScreen");
    ASSERT_EQ(shown, 1) << "the title shows the logo";
    const GalleryFrame title = {"the title", nullptr, 0.6, 1.0, {{kLogoX, kLogoY, kLogoBox, "the logo's box"}}};
    for (const std::string& failure : CheckFrame(title, run.Grab())) ADD_FAILURE() << failure;

    const Step steps[] = {
        {"the title tapped", "", "StartScreen", false},
        {"the shop from the main menu", "ShopButton", "ShopScreen", false, "title-logo-shop.png", {150, 170, 190}},
        {"back to the main menu", "back", "StartScreen", false},
        {"the options", "OptionsButton", "OptionsScreen", false},
        {"back to the main menu", "back", "StartScreen", false},
        {"the play menu", "Play", "PlayScreen", false},
        {"the single-player menu", "SinglePlayer", "SinglePlayerScreen", false},
        {"the campaign", "Campaign", "CampaignScreen", false, "title-logo-campaign.png", {90, 140, 200}},
        {"back to the single-player menu", "back", "SinglePlayerScreen", false},
        {"the war zone", "Warzone", "WarzoneScreen", false, "title-logo-war-zone.png", {140, 120, 100}},
        {"back to the single-player menu", "back", "SinglePlayerScreen", false},
        {"survival", "Survival", "SurvivalScreen", false},
        {"back to the single-player menu", "back", "SinglePlayerScreen", false},
        {"back to the play menu", "back", "PlayScreen", false},
        {"back to the main menu", "back", "StartScreen", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pWhat);
        if (*step.pTap) {
            ASSERT_TRUE(Tap(step.pTap, &why)) << why;
        } else {
            QueueTouchBegan(1, 160.0f, 240.0f);
            run.RunFrame();
            QueueTouchEnded(1);
        }
        for (int i = 0; i < (step.pFile ? kShotFrames : kStepFrames); ++i) run.RunFrame();
        run.WithGame([&] {
            screen = CurrentScreen();
            shown = LogoShown();
        });
        ASSERT_EQ(screen, step.pScreen);
        EXPECT_EQ(shown, int(step.logoShown));
        if (!step.pFile) continue;
        const Frame frame = run.Grab();
        ASSERT_TRUE(SaveFrame(frame, std::string(QIM_FRAMES_DIR "/") + step.pFile, &why)) << why;
        const GalleryFrame entry = {step.pFile, nullptr, 0.6, 1.0, {{kLogoX, kLogoY, step.sky, "the sky where the logo was"}}};
        for (const std::string& failure : CheckFrame(entry, frame)) ADD_FAILURE() << failure;
    }

    // Back from a challenge: the front end comes back on the campaign, through the start screen.
    run.WithGame([] {
        g_pGameDataMan->SetUIScreen(kChallenge);
        g_pGameDataMan->CopyUIScreenToFeedback();
        g_pFrontendMan->ClearScreenStack();
        g_pFrontendMan->ShowReturnScreen();
    });
    for (int i = 0; i < kStepFrames; ++i) run.RunFrame();
    run.WithGame([&] {
        screen = CurrentScreen();
        shown = LogoShown();
    });
    EXPECT_EQ(screen, "CampaignScreen");
    EXPECT_EQ(shown, 0) << "back from a challenge";
}

}  // namespace
