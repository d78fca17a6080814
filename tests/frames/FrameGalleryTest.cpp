// The frame gallery: the game booted from the built game folder as the headless program runs it,
// and the frames a player meets on the way saved as PNG files in the build tree's "frames"
// folder, named after what they show, each checked by its picture: the share of pixels that are
// not black and the colours at points worked out by hand from the content sources and the
// cameras. A frame a player meets joins the table (its file, what brings the game to it, its
// checks); the table runs in the order of the frames, in one run of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "frontend/framework/FrontendMan.h"
#include "game/app/GameFlow.h"
#include "game/app/PellumsPSPApp.h"
#include "game/data/setup/GameDataMan.h"
#include "game/hud/HudMan.h"
#include "game/screens/options/CreditsScreen.h"
#include "game/screens/options/GameOptionsScreen.h"
#include "game/screens/options/HelpScreen.h"
#include "game/screens/options/OptionsScreen.h"
#include "game/screens/match/WeaponHelpScreen.h"
#include "game/world/background/FrontendBackground.h"
#include "src/app/resources/XBitmapDescriptor.h"
#include "src/qimhelp/ResourceShortcuts.h"
#include "tests/support/DebugCapture.h"
#include "tests/frames/FrameGallery.h"

namespace {

namespace fs = std::filesystem;

// The maker's logo as the start-up puts it: a sprite at (258, 180) of the 480 x 272 layout, half
// extents 128 x 55.04 (the aspect factor, 1 while the shell hands the game no framebuffer size,
// x 0.86 x 64), two pixels a unit, so the 256 x 128 picture of logos/StudioLogo.json spans pixels
// 260 to 772 and 73.9 to 294.1 from the top. Its sun, centred at (128, 44) in the picture, is at
// (516, 149.6), radius 68 x 58.5; the hills' polygon covers (180, 75), at (620, 202.9); the rest
// of the frame is clear. (With the window's factor 1.18 the sun would be at (516, 143.5) and the
// hills at (620, 206.3): the points hold either way.)
const std::vector<PointCheck> kMakerLogoChecks = {
    {516, 144, {250, 210, 80}, "the maker logo's sun"},
    {620, 206, {70, 150, 80}, "the maker logo's hills"},
    {100, 500, {0, 0, 0}, "the clear frame beside the logo"},
};

const std::vector<PointCheck> kLegalTextChecks = {
    kMakerLogoChecks[0],
    kMakerLogoChecks[1],
    kMakerLogoChecks[2],
    {494, 346, {255, 255, 255}, "the legal text's first line"},
};

// The practice match on the "Island" level in the "Sport" theme, through the match camera as it
// opens: the level picture, 1280 x 640 pixels at 0.48 units a pixel, is 614.4 x 307.2 units. The
// camera follows the first creature (placed at (402.2, 184.2) by the match's seed) and, as the
// frame is taken, looks down -z from (389.1, 186.9) at distance 217.5. The projection (half view
// 0.8471 wide and 0.48 high at distance 1) shows a point of depth d at pixel
// x = 480 + (X - 389.1) / (d x 0.8471 / 480), y = 272 - (Y - 186.9) / (d x 0.48 / 272); on the
// landscape (d = 217.5) that is 0.3838 units a pixel. The scenery stands 280 behind the
// landscape: its sky 4 units further (d = 501.5), the sun 3.
//
// The pixel (900, 120), below the HUD's clocks in the top right corner, sees the sky above the
// island: the scenery's sky behind the level's empty rows. The sun at world (-60, 420 to 436), radius 43.75,
// is centred at pixel x -28.5, y 8.1 to -10.0, radius 49.5, behind the HUD's wind bar, which
// stands at its anchor (17, 258) of the 480 x 272 screen and covers the top left corner to about
// (143, 50): (100, 25) is in the bar's dark body. On the landscape, (492, 283) is level pixel (820, 259), in the island's grass
// (rows 250 to 266 there), 22 pixels left of the first creature; (620, 430), right of the HUD's
// team bars (which stand from the bottom edge at 480 to 565), is in the soil below, clear of the
// cave and stones. Sky above grass above soil:
// the frame is upright. The water, its surface at y 45, lies below the view (pixel y 641).
const std::vector<PointCheck> kPracticeMatchChecks = {
    {900, 120, {100, 170, 230}, "the sky"},
    {100, 25, {43, 53, 76}, "the wind bar"},
    {492, 283, {84, 150, 60}, "the island's grass"},
    {620, 430, {120, 84, 48}, "the island's soil"},
};

// The front end through the world camera at (0, 0, 59) looking down -z, upright: half the view is
// 0.48 high and 0.8471 wide at distance 1. The backdrop stands at (70, -200, -480), "England" at
// (70, -450, -480); its sky quad lies 4 units behind that (distance 543), its sun 3 (542), its far
// buildings 2 and its near ones 1.
//
// "Construction": the top right pixel (800, 20) sees the sky at (307, 241), above every building,
// beside the sun at (-230, 220 to 236); the pixel (600, 534) at the bottom sees (114, -250), inside
// the near building of x 70 to 160 that rises to -230.
//
// "England": the sky now reaches y 720 of the model, 270 in the world, above the view's top edge at
// 260 (its buildings, below -440, stay under the view). The sun at (-230, -30 to -14) is centred
// at pixel x 239.5, y 303.4 to 286.6, radius 45.7: (240, 320) lies inside it whatever its height,
// and (240, 225) outside it, above; were the frame upside down, the two would swap.
const std::vector<GalleryFrame>& Gallery()
{
    static const std::vector<GalleryFrame> frames = {
        {"maker-logo.png", AtFrame(20), 0.04, 0.10, kMakerLogoChecks},
        // The logo stays while the legal text is up, before the front end: the text's first line,
        // "Pellums" at size 12 centred on (250, 100) of the 480 x 272 space, is centred on pixel
        // (500, 344), where its second "l" stands.
        {"legal-text.png", AtFrame(150), 0.04, 0.10, kLegalTextChecks},
        {"front-end-construction.png", AtFrontEnd("Construction"), 0.95, 1.0,
         {
             {800, 20, {150, 170, 190}, "the sky"},
             {600, 534, {230, 170, 40}, "a near building"},
         }},
        {"front-end-england.png", AtFrontEnd("England"), 0.95, 1.0,
         {
             {480, 10, {130, 150, 170}, "the sky at the top"},
             {240, 225, {130, 150, 170}, "the sky above the sun"},
             {240, 320, {240, 240, 220}, "the sun"},
             {480, 534, {130, 150, 170}, "the sky at the bottom"},
         }},
        // Construction's sky and near building as above. The logo at the origin, scaled (5 / a, 5,
        // 5) with the aspect factor a of 1 (0.85 once the shell hands the game the framebuffer
        // size), spans x -20 to 20 (-23.5 to 23.5) and y -5 to 5, 0.104 units a pixel (its clip
        // lifts it up to 1.25); the box of frontend/Logo.json, 8 of its picture's 256 x 64 pixels
        // in from the edges, spans pixels 300 (268) to 660 and 226 to 296, and (318, 266) lies in
        // it left of the title, which starts near 364 (344). The promotion logo at (-22, 17),
        // scaled 9, spans x -29.2 to -14.8 and y 13.4 to 20.6 (it rocks a few degrees); (269,
        // 130) lies in its badge, below the text.
        {"front-end-logos.png", AtFrontEndWithLogos("Construction"), 0.95, 1.0,
         {
             {800, 20, {150, 170, 190}, "the sky"},
             {600, 534, {230, 170, 40}, "a near building"},
             {318, 266, {40, 90, 160}, "the logo's box"},
             {269, 130, {200, 60, 60}, "the promotion logo's badge"},
         }},
        // The main menu over Construction: its sky stays clear at the top right.
        {"front-end-main-menu.png", AtMainMenu("Construction"), 0.95, 1.0, {{800, 20, {150, 170, 190}, "the sky"}}},
        // The options menu over Construction: its two lists (500 units wide, wider than the
        // screen, at y 85 and -8) are filled with palette entry 3, (50, 156, 253) at alpha 190,
        // which over the sky (150, 170, 190) gives (75.5, 159.6, 236.9); (200, 130) is in the upper
        // list left of its rows and (200, 300) in the lower one. The sky stays clear above them
        // (the lists are as high as their rows); their black frames take about 6 % of the frame.
        {"front-end-options-menu.png",
         AtFrontEndScreens("Construction", {&OptionsScreen::ScreenStackPush}, OptionsScreen::GetClassObject()), 0.9,
         1.0,
         {
             {800, 20, {150, 170, 190}, "the sky"},
             {200, 130, {75, 159, 237}, "the upper list's fill over the sky"},
             {200, 300, {75, 159, 237}, "the lower list's fill over the sky"},
         }},
        // The game options over Construction: the list at (20, 30), 530 units wide, in the same
        // fill over the sky at (100, 200), left of the labels; the sky stays clear above it.
        {"front-end-game-options.png",
         AtFrontEndScreens("Construction", {&OptionsScreen::ScreenStackPush, &GameOptionsScreen::ScreenStackPush},
                           GameOptionsScreen::GetClassObject()),
         0.95, 1.0,
         {
             {800, 20, {150, 170, 190}, "the sky"},
             {100, 200, {75, 159, 237}, "the list's fill over the sky"},
         }},
        // The credits over Construction: the box of 390 x 190 units at (0, 25), pixels 90 to 870
        // and 32 to 412 from the top, filled with palette entry 0, (50, 156, 253), opaque; (150,
        // 300) lies in it left of the centred lines.
        {"front-end-credits.png",
         AtFrontEndScreens("Construction", {&OptionsScreen::ScreenStackPush, &CreditsScreen::ScreenStackPush},
                           CreditsScreen::GetClassObject()),
         0.95, 1.0,
         {
             {800, 20, {150, 170, 190}, "the sky"},
             {150, 300, {50, 156, 253}, "the box's fill"},
         }},
        // The create-team question over Construction: the pop-up's backdrop (black at alpha 150)
        // leaves 105/255 of the sky (150, 170, 190), (62, 70, 78); the box, style 0, fills with
        // (180, 50, 50) inside a (255, 255, 50) ring. The wider of its two lines measures 378 units
        // in the game's font (below the wrap of 400 - 20), so the box is 20 + 378 + 6 = 404 units
        // of 2 pixels: its left edge at pixel 480 - 404 = 76, the ring drawn inwards from there.
        {"front-end-question.png", AtFrontEndQuestion("Construction"), 0.95, 1.0,
         {
             {800, 20, {62, 70, 78}, "the dimmed sky"},
             {79, 300, {255, 255, 50}, "the box's ring"},
             {120, 300, {180, 50, 50}, "the box's fill"},
             {480, 330, {180, 50, 50}, "the fill between the text and the buttons"},
         }},
        // The promotion's panel (354 x 192 units at (0, 12)) spans pixels 126 to 834 and 56 to
        // 440 from the top: the sky above it stays clear.
        {"front-end-upsell.png", AtUpsell("Construction"), 0.95, 1.0, {{800, 20, {150, 170, 190}, "the sky"}}},
        // The advert's box (338 units wide at (0, 16)) spans pixels 142 to 818, filled with
        // (0, 80, 40); the sky at the top right stays clear. The checkerboard picture (64 x 32
        // texels, red (255, 40, 40) squares of 8 texels from the top left) is scaled to half
        // extents (90, 45 x 0.86) at (0, 47) with the text, pixels 300 to 660 and 100.6 to 255.4
        // from the top, so its first square spans 300 to 345 and 100.6 to 139.3; alone it has
        // (128, 64 x 0.86) at (0, 23), pixels 224 to 736 and 116 to 336, squares 64 x 55 pixels.
        {"front-end-advert-picture-and-text.png", AtAdvert("Construction", "picture and text"), 0.95, 1.0,
         {
             {800, 20, {150, 170, 190}, "the sky"},
             {310, 115, {255, 40, 40}, "the picture's first square"},
             {355, 115, {255, 255, 255}, "the picture's second square"},
         }},
        {"front-end-advert-picture-only.png", AtAdvert("Construction", "picture only"), 0.95, 1.0,
         {
             {800, 20, {150, 170, 190}, "the sky"},
             {240, 130, {255, 40, 40}, "the picture's first square"},
             {304, 130, {255, 255, 255}, "the picture's second square"},
             {240, 190, {255, 255, 255}, "the square below the first"},
         }},
        {"front-end-advert-text-only.png", AtAdvert("Construction", "text only"), 0.95, 1.0,
         {
             {800, 20, {150, 170, 190}, "the sky"},
             {150, 300, {0, 80, 40}, "the box's fill"},
         }},
        {"practice-match.png", IntoPracticeMatch("Sport", "Island"), 0.95, 1.0, kPracticeMatchChecks},
        {"practice-match-weapon-panel.png", WithWeaponPanelOpen(), 0.5, 1.0, {}},
        // The menu box (300 units wide and as high as its rows, 15 units above the centre) is
        // filled with palette entry 0, (50, 156, 253), on both sides of its rows.
        {"practice-match-pause-menu.png", WithPauseMenuOpen(), 0.5, 1.0,
         {{200, 300, {50, 156, 253}, "the menu box's fill"}, {760, 300, {50, 156, 253}, "the menu box's fill"}}},
        // The results window (445 units wide, 15 above the centre, 145 + 20 high per line) and
        // the statistics box are filled with (25, 78, 128) between their texts and creatures.
        {"practice-match-results.png", WithMatchResults(), 0.5, 1.0,
         {{480, 400, {25, 78, 128}, "the results window's fill"}, {60, 150, {25, 78, 128}, "the results window's fill"}}},
        {"practice-match-statistics.png", WithStatisticsScreen(), 0.5, 1.0,
         {{480, 330, {25, 78, 128}, "the statistics box's fill"}, {860, 200, {25, 78, 128}, "the statistics box's fill"}}},
    };
    return frames;
}

const GalleryFrame& GalleryEntry(const char* pFile)
{
    for (const GalleryFrame& f : Gallery())
        if (std::string(f.pFile) == pFile) return f;
    throw std::logic_error(std::string("no gallery frame ") + pFile);
}

// Reaches the entry's frame, saves it and reports what its picture fails.
void MeetFrame(GameRun& run, const GalleryFrame& entry)
{
    std::string why;
    if (!entry.reach(run, &why)) {
        ADD_FAILURE() << entry.pFile << ": " << why;
        return;
    }
    const Frame frame = run.Grab();
    if (!SaveFrame(frame, std::string(QIM_FRAMES_DIR "/") + entry.pFile, &why)) ADD_FAILURE() << why;
    for (const std::string& failure : CheckFrame(entry, frame)) ADD_FAILURE() << failure;
}

class FrameGallery : public ::testing::Test {
protected:
    bool Boot(const std::string& folder) { return m_run.Boot(folder, &m_error); }
    GameRun m_run;
    std::string m_error;
};

TEST_F(FrameGallery, TheFramesAPlayerMeets)
{
    fs::create_directories(QIM_FRAMES_DIR);
    if (!Boot(QIM_GAME_FOLDER)) GTEST_SKIP() << m_error;
    for (const GalleryFrame& entry : Gallery()) MeetFrame(m_run, entry);
    std::printf("The gallery's frames are in %s\n", QIM_FRAMES_DIR);
}

// The box a turn-based match shows while the opponent takes their turn, over the practice
// match: the team's name above "FEText.TakingTheirTurn" in the frame at the top of the screen.
TEST_F(FrameGallery, TheTakingTurnBoxStandsAtTheTopOfTheMatch)
{
    fs::create_directories(QIM_FRAMES_DIR);
    if (!Boot(QIM_GAME_FOLDER)) GTEST_SKIP() << m_error;
    const auto reach = [](GameRun& run, std::string* pWhy) {
        if (!IntoPracticeMatch("Sport", "Island")(run, pWhy)) return false;
        bool shown = false;
        run.WithGame([&] {
            if (HudMan* hud = HudMan::GetInstance()) {
                hud->ShowTakingTurnBox();
                shown = true;
            }
        });
        if (!shown) {
            *pWhy = "the match has no HUD";
            return false;
        }
        for (uint32_t i = 0; i < 60; ++i) run.RunFrame();
        return true;
    };
    // The box, 350 x 40 units at (240, 246), is filled with (49, 155, 92) about its lines.
    MeetFrame(m_run, {"practice-match-taking-turn-box.png", reach, 0.95, 1.0,
                      {{200, 52, {49, 155, 92}, "the box's fill"}, {760, 52, {49, 155, 92}, "the box's fill"}}});
}

// The weapon help in the practice match: the weapon help screen with a tapped weapon's help,
// then, the screen gone, the box a held finger opens over the weapon panel.
TEST_F(FrameGallery, TheWeaponHelpOverTheMatch)
{
    fs::create_directories(QIM_FRAMES_DIR);
    if (!Boot(QIM_GAME_FOLDER)) GTEST_SKIP() << m_error;
    const auto screen = [](GameRun& run, std::string* pWhy) {
        return IntoPracticeMatch("Sport", "Island")(run, pWhy) && WithWeaponHelpScreen()(run, pWhy);
    };
    const auto held = [](GameRun& run, std::string* pWhy) {
        // Nothing lies below the screen on the match's stack: it is cleared, which closes its panel
        // and ends its pause.
        run.WithGame([] {
            FrontendMan* frontend = FrontendMan::GetInstance();
            frontend->ClearScreenStack();
            frontend->ClearCurrentScreen();
        });
        for (uint32_t i = 0; i < 10; ++i) run.RunFrame();
        return WithWeaponPanelOpen()(run, pWhy) && WithWeaponHelpHeld()(run, pWhy);
    };
    // Both boxes are filled with (0, 80, 40) below their texts.
    MeetFrame(m_run, {"practice-match-weapon-help-screen.png", screen, 0.3, 1.0, {{480, 400, {0, 80, 40}, "the box's fill"}}});
    MeetFrame(m_run, {"practice-match-weapon-help.png", held, 0.3, 1.0, {{480, 400, {0, 80, 40}, "the box's fill"}}});
}

// In the third lesson: both bazooka crates down and the wind bar shown, half a second on.
bool IntoBazookaLesson(GameRun& run, std::string* pWhy)
{
    bool shown = false;
    for (uint32_t i = 0; i < 600 && !shown; ++i) {
        run.RunFrame();
        run.WithGame([&] {
            const HudMan* hud = HudMan::GetInstance();
            shown = hud && hud->IsShown(kHudElementWindBarAgain);
        });
    }
    if (!shown) {
        *pWhy = "the lesson never showed the wind bar";
        return false;
    }
    for (uint32_t i = 0; i < 16; ++i) run.RunFrame();
    return true;
}

// Each lesson on its own level, in a game of its own, one after the other as a player starts
// them: its text panel coming in (the first lesson), or its first target crate coming down and
// then the bazooka lesson under way (the third). The wind bar stands at its anchor as in the
// practice match, over the sky here: its body, (30, 40, 70) at alpha 235 over the sky (100,
// 170, 230), is (36, 50, 83), whatever the landscape of the lesson before left behind.
TEST_F(FrameGallery, TheLessonsOnTheirLevels)
{
    fs::create_directories(QIM_FRAMES_DIR);
    const std::vector<GalleryFrame> lessons[] = {
        {{"tutorial-1.png", IntoTutorial(0, 60), 0.5, 1.0, {}}},
        {{"tutorial-3.png", IntoTutorial(2, 60), 0.5, 1.0, {}},
         {"tutorial-3-bazooka.png", IntoBazookaLesson, 0.5, 1.0,
          {{100, 25, {36, 50, 83}, "the wind bar's body"},
           {60, 40, {36, 50, 83}, "the wind bar's body"},
           {900, 120, {100, 170, 230}, "the sky"}}}},
    };
    for (const std::vector<GalleryFrame>& frames : lessons) {
        GameRun run;
        std::string error;
        if (!run.Boot(QIM_GAME_FOLDER, &error)) GTEST_SKIP() << error;
        for (const GalleryFrame& entry : frames) MeetFrame(run, entry);
    }
}

nlohmann::json ThemeRecipe(const std::string& theme)
{
    std::ifstream in(std::string(QIM_CONTENT_SOURCE_DIR "/bundles/themes/") + theme + ".json");
    return nlohmann::json::parse(in, nullptr, false);
}

Rgb RecipeColour(const nlohmann::json& recipe, size_t shape)
{
    const nlohmann::json& c = recipe["Picture"]["shapes"][shape]["colour"];
    return {c[0].get<uint8_t>(), c[1].get<uint8_t>(), c[2].get<uint8_t>()};
}

// Every theme's backdrop fills the front end upright: the sky of its recipe (its picture's first
// shape) at the top right, and its sun (the picture's circle at (32, 96)) where the sun's model
// place puts it, near the top left: the sun at (-300, 420 to 436) of the model, placed at the
// backdrop's height h, is centred at pixel y 272 - (h + 428) / (542 x 0.48) x 272, within 8.4
// pixels of its animation, radius 45.7.
TEST_F(FrameGallery, EveryThemeFillsTheFrontEndUpright)
{
    if (!Boot(QIM_GAME_FOLDER)) GTEST_SKIP() << m_error;
    const std::pair<const char*, float> themes[] = {
        {"Manhattan", -200}, {"Medieval", -200}, {"Sport", -200},  {"Construction", -200}, {"Cheese", -225},
        {"England", -450},   {"Warzone", -200},  {"Arctic", -200}, {"London", -200},       {"Hawaii", -200},
        {"Space", -200},     {"Hell", -200},     {"Jungle", -200}, {"Vidar", -200},
    };
    for (const auto& [theme, height] : themes) {
        const nlohmann::json recipe = ThemeRecipe(theme);
        ASSERT_FALSE(recipe.is_discarded()) << theme;
        const int32_t sunY = static_cast<int32_t>(272.0f - (height + 428.0f) / (542.0f * 0.48f) * 272.0f + 0.5f);
        const std::string file = std::string("front-end-") + theme;
        const GalleryFrame entry = {file.c_str(), AtFrontEnd(theme), 0.95, 1.0,
                                    {{800, 20, RecipeColour(recipe, 0), "the sky"},
                                     {240, sunY, RecipeColour(recipe, 3), "the sun"}}};
        std::string why;
        ASSERT_TRUE(entry.reach(m_run, &why)) << theme << ": " << why;
        for (const std::string& failure : CheckFrame(entry, m_run.Grab())) ADD_FAILURE() << failure;
    }
}

// The how-to-play book over a "London" backdrop: the front end swaps it for a theme that is
// none of "Arctic", "London" and "Hawaii". Its contents page is saved for a look.
TEST_F(FrameGallery, TheHelpBookSwapsALondonBackdrop)
{
    if (!Boot(QIM_GAME_FOLDER)) GTEST_SKIP() << m_error;
    const GalleryFrame entry = {"front-end-help.png",
                                AtFrontEndScreens("London", {&OptionsScreen::ScreenStackPush, &HelpScreen::ScreenStackPush},
                                                  HelpScreen::GetClassObject()),
                                0.9, 1.0, {}};
    MeetFrame(m_run, entry);
    std::string theme;
    m_run.WithGame([&] {
        if (g_pFrontendBackground) theme = g_pFrontendBackground->GetTheme().c_str();
    });
    EXPECT_FALSE(theme.empty());
    for (const char* avoided : {"Arctic", "London", "Hawaii"}) EXPECT_NE(theme, avoided);
    // The walking page through its contents entry: its title, picture and two lines of text.
    // The picture's sky (its texture's top rows, (120, 180, 235)) shows under the title.
    m_run.WithGame([] {
        if (auto* help = dynamic_cast<HelpScreen*>(FrontendMan::GetInstance()->GetCurrentScreen())) help->GotoPage(5);
    });
    for (int i = 0; i < 30; ++i) m_run.RunFrame();
    const Frame walk = m_run.Grab();
    const GalleryFrame walkEntry = {"front-end-help-walk.png", nullptr, 0.9, 1.0,
                                    {{300, 140, {120, 180, 235}, "the walking picture's sky"}}};
    for (const std::string& failure : CheckFrame(walkEntry, walk)) ADD_FAILURE() << failure;
    std::string why;
    if (!SaveFrame(walk, std::string(QIM_FRAMES_DIR "/front-end-help-walk.png"), &why)) ADD_FAILURE() << why;
}

TEST_F(FrameGallery, TheFrontEndAimsTheCameraAtBootAndAfterAMatch)
{
    if (!Boot(QIM_GAME_FOLDER)) GTEST_SKIP() << m_error;
    const auto expectAimed = [&](const char* pWhen) {
        std::array<float, 9> pose{};
        m_run.WithGame([&] {
            IXCamera* camera = g_pApp->GetCamera();
            const XMath::XVector3f* vectors[] = {camera->GetEyePosition(), camera->GetTargetPosition(), camera->GetUpVector()};
            for (size_t i = 0; i < 3; ++i) pose[i * 3] = vectors[i]->x, pose[i * 3 + 1] = vectors[i]->y, pose[i * 3 + 2] = vectors[i]->z;
        });
        EXPECT_EQ(pose, (std::array<float, 9>{0, 0, 59, 0, 0, 58, 0, 1, 0})) << pWhen;
    };
    ASSERT_TRUE(m_run.RunToState(kGameFlowFrontEnd, 600));
    expectAimed("at boot");

    m_run.WithGame([] {
        g_pGameDataMan->SetupPracticeGame();
        g_pGameFlow->RequestTransition(kFlowRequestToMatch);
    });
    ASSERT_TRUE(m_run.RunToState(kGameFlowMatch, 600));
    for (int i = 0; i < 10; ++i) m_run.RunFrame();
    // Wherever the match's camera leaves it.
    m_run.WithGame([] {
        const XMath::XVector3f eye = {300, 120, 900}, target = {300, 100, 0}, up = {0.1f, 1, 0};
        g_pApp->SetCameraEye(eye);
        g_pApp->SetCameraTarget(target);
        g_pApp->SetCameraUp(up);
        g_pGameFlow->RequestTransition(kFlowRequestToFrontEnd);
    });
    ASSERT_TRUE(m_run.RunToState(kGameFlowFrontEnd, 600));
    expectAimed("after a match");
}

// The game folder's files the boot and the front end read, copied; the landscapes, sounds and
// team pictures stay out.
void CopyGameFolder(const fs::path& to)
{
    for (const fs::directory_entry& e : fs::directory_iterator(QIM_GAME_FOLDER)) {
        const std::string name = e.path().filename().string();
        if (name == "Audio" || name == "Landscape" || name == "LandscapeHD" || name == "PellumAddons") continue;
        fs::copy(e.path(), to / name, fs::copy_options::recursive);
    }
}

TEST_F(FrameGallery, ABackdropMissingFromItsThemeBundleFailsItsFrameByName)
{
    char pattern[] = "/tmp/qim_frames_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    CopyGameFolder(folder);
    // A theme bundle without the theme's model: the bundle that holds nothing.
    fs::copy_file(folder / "Bundles" / "Temp.bdl", folder / "Bundles" / "EnglandTheme.bdl",
                  fs::copy_options::overwrite_existing);
    if (!Boot(folder.string())) GTEST_SKIP() << m_error;
    const GalleryFrame& england = GalleryEntry("front-end-england.png");
    std::string why;
    ASSERT_TRUE(m_run.RunToState(kGameFlowFrontEnd, 600));
    testing::internal::CaptureStdout();
    const bool reached = england.reach(m_run, &why);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(reached) << why;
    // Only the backdrop is judged: the title screen's label and logo go.
    m_run.WithGame([] {
        if (g_pFrontendMan) g_pFrontendMan->ClearCurrentScreen();
        if (g_pFrontendBackground) g_pFrontendBackground->ShowModels();
    });
    m_run.RunFrame();
    const std::string line = "FrontendBackground: no model England; that part is left out\n";
    const size_t at = out.find(line);
    EXPECT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find(line, at + 1), std::string::npos) << "one line: " << out;

    const std::vector<std::string> failures = CheckFrame(england, m_run.Grab());
    ASSERT_FALSE(failures.empty()) << "a frame without its backdrop never passes";
    EXPECT_NE(failures[0].find("front-end-england.png: 0.0 % of the pixels are not black"), std::string::npos)
        << failures[0];
    for (const std::string& failure : failures) EXPECT_EQ(failure.rfind("front-end-england.png: ", 0), 0u) << failure;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// The front end's picture "AdPlaceHolder" as the team screen shows its fort, 80 x 80 units in
// scene layer 24, here in the middle of the 480 x 272 layout (whose origin is its bottom left),
// two pixels a unit: it spans pixels 400 to 560 and 192 to 352 from the top. A fort's picture
// (192 x 432 pixels at standard resolution, 384 x 864 at high) is squeezed into it: picture
// pixel (u, v) of the standard one, from its top left, shows at (400 + u x 160 / 192, 192 + v x
// 160 / 432). "Fort07.tga" is fort entry 6, the first DLC fort, drawn from the first fort design
// (landscape/forts/Fort0.json): its wall (150, 146, 140) at (96, 300) shows at (480, 303), its
// door (50, 36, 24) at (96, 420) at (480, 348) and its flag (180, 40, 40) at (110, 52), within
// rows 44 to 60 there, at (492, 211): flag above door, upright. "Fort04.tga" (entry 3, the
// fourth design) has its wall (110, 110, 80) and "Fort05.tga" (the fifth) its wall (245, 205,
// 70) at (480, 303). The blank advert picture is the advert box's colour (0, 80, 40) all over.
class FortPictureGallery : public FrameGallery {
protected:
    static constexpr int32_t kWallX = 480, kWallY = 303;

    bool ShowPlaceholder()
    {
        bool made = false;
        m_run.WithGame([&] {
            if (QIM_FAILED(QimHelp::CreateResourceInstance("AdPlaceHolder", m_picture.Receive(), 24, 0)) || !m_picture) return;
            const XMath::XVector3f at = {240.0f, 136.0f, 0.0f}, half = {40.0f, 40.0f, 1.0f};
            m_picture->SetPosition(&at, 1);
            m_picture->SetScale(&half, 1);
            m_picture->SetVisible(true);
            made = true;
        });
        return made;
    }
    // The image of the placeholder replaced by the file, and a frame drawn with it.
    HRESULT SetPicture(const char* pFile)
    {
        HRESULT hr = E_FAIL;
        m_run.WithGame([&] {
            hr = static_cast<XBitmapDescriptor*>(QimHelp::FindResourceDescriptor("AdPlaceHolder"))->SetTextureImage(pFile);
        });
        for (int i = 0; i < 3; ++i) m_run.RunFrame();
        return hr;
    }
    void Release()
    {
        m_run.WithGame([&] { m_picture = nullptr; });
    }
    void Save(const Frame& frame, const char* pFile)
    {
        std::string why;
        if (!SaveFrame(frame, std::string(QIM_FRAMES_DIR "/") + pFile, &why)) ADD_FAILURE() << why;
    }

    QimPtr<IXResourceInstance> m_picture;
};

TEST_F(FortPictureGallery, TheFortsAndTheBlankShowOnThePicturePlaceholder)
{
    fs::create_directories(QIM_FRAMES_DIR);
    if (!Boot(QIM_GAME_FOLDER)) GTEST_SKIP() << m_error;
    std::string why;
    ASSERT_TRUE(AtFrontEnd("Construction")(m_run, &why)) << why;
    ASSERT_TRUE(ShowPlaceholder());
    const std::vector<PointCheck> fort = {
        {480, 303, {150, 146, 140}, "the fort's wall"},
        {480, 348, {50, 36, 24}, "the fort's door"},
        {492, 211, {180, 40, 40}, "the fort's flag"},
    };
    const GalleryFrame pictures[] = {
        {"fort-picture-hd.png", nullptr, 0.95, 1.0, fort},
        {"fort-picture.png", nullptr, 0.95, 1.0, fort},
        {"advert-blank.png", nullptr, 0.95, 1.0,
         {{404, 196, {0, 80, 40}, "the blank's top left"}, {480, 272, {0, 80, 40}, "the blank's middle"},
          {556, 348, {0, 80, 40}, "the blank's bottom right"}}},
    };
    const char* files[] = {"common:/FortsHD/Fort07.tga", "common:/Vidar/Fort07.tga", "common:/FrontEnd/AdBlank.tga"};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(SetPicture(files[i]), S_OK) << files[i];
        const Frame frame = m_run.Grab();
        Save(frame, pictures[i].pFile);
        for (const std::string& failure : CheckFrame(pictures[i], frame)) ADD_FAILURE() << failure;
    }
    Release();
}

TEST_F(FortPictureGallery, AMissingFortLeavesThePictureAsItWasWithOneLine)
{
    char pattern[] = "/tmp/qim_frames_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    CopyGameFolder(folder);
    fs::remove(folder / "FortsHD" / "Fort07.tga");
    if (!Boot(folder.string())) GTEST_SKIP() << m_error;
    std::string why;
    ASSERT_TRUE(AtFrontEnd("Construction")(m_run, &why)) << why;
    // The title's logo bobs behind the picture: it goes, so that the grabs differ only in the
    // picture.
    m_run.WithGame([] {
        if (g_pFrontendBackground) g_pFrontendBackground->ShowModels();
    });
    ASSERT_TRUE(ShowPlaceholder());
    ASSERT_EQ(SetPicture("common:/FortsHD/Fort04.tga"), S_OK);
    const Frame before = m_run.Grab();
    const GalleryFrame fort4 = {"fort-picture-4.png", nullptr, 0.95, 1.0, {{kWallX, kWallY, {110, 110, 80}, "fort 4's wall"}}};
    for (const std::string& failure : CheckFrame(fort4, before)) ADD_FAILURE() << failure;

    // Every line the engine and the game print meanwhile, through the debug output or not.
    testing::internal::CaptureStdout();
    std::string out;
    HRESULT missing = S_OK;
    {
        DebugCapture debug;
        missing = SetPicture("common:/FortsHD/Fort07.tga");
        out = debug.Text();
    }
    out += testing::internal::GetCapturedStdout();
    EXPECT_LT(missing, 0);
    // Besides the storage's trace of each file it opens (the object form, then the TGA file, as
    // for a picture that loads), one line, naming the file.
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
        if (out.compare(at, 8, "Opening ") != 0) lines.push_back(out.substr(at, end - at));
    ASSERT_EQ(lines.size(), 1u) << out;
    EXPECT_EQ(lines[0], "AdPlaceHolder: no image common:/FortsHD/Fort07.tga; the picture keeps its image");
    const Frame after = m_run.Grab();
    // The picture as it was: fort 4, pixel for pixel over the placeholder.
    size_t changed = 0;
    for (int32_t y = 192; y < 352; ++y)
        for (int32_t x = 400; x < 560; ++x) changed += !std::equal(before.At(x, y), before.At(x, y) + 3, after.At(x, y));
    EXPECT_EQ(changed, 0u);

    ASSERT_EQ(SetPicture("common:/FortsHD/Fort05.tga"), S_OK);
    const Frame other = m_run.Grab();
    Save(other, "fort-picture-5.png");
    const GalleryFrame fort5 = {"fort-picture-5.png", nullptr, 0.95, 1.0, {{kWallX, kWallY, {245, 205, 70}, "fort 5's wall"}}};
    for (const std::string& failure : CheckFrame(fort5, other)) ADD_FAILURE() << failure;
    Release();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

TEST(FrameGalleryFiles, AFrameThatCannotBeWrittenFailsWithItsPath)
{
    char pattern[] = "/tmp/qim_frames_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/front-end-england.png";
    fs::create_directory(path);
    Frame frame;
    frame.width = 2;
    frame.height = 1;
    frame.rgba = {10, 20, 30, 255, 40, 50, 60, 255};
    std::string error;
    EXPECT_FALSE(SaveFrame(frame, path, &error));
    EXPECT_EQ(error, "the frame could not be written to " + path);
    // Beside it a file can be written, and reads back as a PNG.
    const std::string beside = std::string(pattern) + "/beside.png";
    EXPECT_TRUE(SaveFrame(frame, beside, &error)) << error;
    std::ifstream in(beside, std::ios::binary);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
}

}  // namespace
