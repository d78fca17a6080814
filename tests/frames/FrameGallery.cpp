/*
 * Brings a running game to a wanted picture, then judges that picture and writes it to disk. The
 * At, Into and With functions only build closures; the game moves when a closure is called with a
 * GameRun. A closure typically changes the game inside WithGame, runs frames so the change gets
 * drawn, and returns false with a reason in pWhy when the expected state is not there. Closures
 * nest, as AtFrontEndScreens runs AtMainMenu, which runs AtFrontEnd. The With closures take up the
 * state an earlier step left, so their order matters: the held weapon help needs the open panel,
 * and the statistics screen needs the results screen.
 */
#include "tests/frames/FrameGallery.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/windows/LimitedSizeText.h"
#include "game/app/GameFlow.h"
#include "game/app/GameLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/GameData.h"
#include "game/data/SchemeData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/services/StudioAdServerClient.h"
#include "game/hud/BaseTutorial.h"
#include "game/hud/HudMan.h"
#include "game/hud/WeaponPanel.h"
#include "game/match/StatsMan.h"
#include "game/screens/match/GenericScreen.h"
#include "game/screens/match/ResultsScreen.h"
#include "game/screens/menus/StartScreen.h"
#include "game/screens/match/StatsScreen.h"
#include "game/screens/promos/StudioAdScreen.h"
#include "game/screens/promos/UpsellBrastowScreen.h"
#include "game/screens/match/WeaponHelpScreen.h"
#include "game/world/background/FrontendBackground.h"
#include "game/world/landscape/LevelPicture.h"
#include "net/service/AdvertPicture.h"
#include "src/app/input/XTouchQueue.h"
#include "tests/support/TestAdverts.h"

namespace {

// Channels at or below this count as black (the clear colour and its dither).
constexpr uint8_t kBlackLevel = 16;
// Steps per channel a checked colour may lie off (filtering at the edges of texels).
constexpr int kColourSteps = 12;
// The boot reaches the front end after about 190 frames; the limit leaves room for a slow start.
constexpr uint32_t kFrontEndFrameLimit = 600;
// The fade model's curtain slides away within its 1 s clip; half a second more is drawn after it.
constexpr uint32_t kCurtainFrames = 48;
// The logo's intro takes 1 s; the promotion logo comes within half a unit of its place in 2 s.
constexpr uint32_t kLogoFrames = 60;
// Frames that let a pop-up's box and text be drawn.
constexpr uint32_t kPopUpFrames = 10;
// The match loads its bundles and its level within a few frames; the limit leaves room for a
// slow start.
constexpr uint32_t kMatchFrameLimit = 600;
// Half a second of the running match: the camera has eased to its opening distance by then.
constexpr uint32_t kMatchStartFrames = 16;
constexpr uint32_t kLightenFrames = 23;
// The darkening behind the weapon panel takes 25 ticks.
constexpr uint32_t kDarkenFrames = 25;
// A held finger opens a weapon's help after half a second; the limit leaves room for slow frames.
constexpr uint32_t kHoldFrames = 60;
// A touch in the middle of the screen, in portrait points.
constexpr float kTapX = 160.0f, kTapY = 240.0f;

// Reads three bytes from p and no alpha. The longest text, "(255, 255, 255)", has 15 characters
// and fits the buffer.
std::string Colour(const uint8_t* p)
{
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d, %d)", p[0], p[1], p[2]);
    return text;
}

}  // namespace

std::function<bool(GameRun&, std::string*)> AtFrame(uint32_t frame)
{
    return [frame](GameRun& run, std::string* pWhy) {
        // Frames can only be run forwards. With the run at frame 200, a request for 150 fails, one
        // for 200 succeeds without running anything, and one for 230 runs 30 frames.
        if (run.FrameCount() > frame) {
            *pWhy = "frame " + std::to_string(frame) + " is past: the table runs in the order of the frames";
            return false;
        }
        while (run.FrameCount() < frame) run.RunFrame();
        return true;
    };
}

// The closure keeps the pointer and not the text, so the theme's string must outlive it, as a
// literal does.
std::function<bool(GameRun&, std::string*)> AtFrontEnd(const char* pTheme)
{
    return [pTheme](GameRun& run, std::string* pWhy) {
        if (!run.RunToState(kGameFlowFrontEnd, kFrontEndFrameLimit)) {
            *pWhy = "the game did not reach the front end";
            return false;
        }
        bool shown = false;
        run.WithGame([&] {
            // This return leaves only the callback. The flag stays false and the failure is
            // reported after WithGame has come back.
            if (!g_pFrontendBackground) return;
            g_pFrontendBackground->SetTheme(pTheme, true);
            g_pFrontendBackground->RestartAnims();
            shown = true;
        });
        if (!shown) {
            *pWhy = "the front end has no background";
            return false;
        }
        // The animations have just been restarted, so these frames let the curtain slide away
        // before the caller draws or pushes anything further.
        for (uint32_t i = 0; i < kCurtainFrames; ++i) run.RunFrame();
        return true;
    };
}

std::function<bool(GameRun&, std::string*)> AtFrontEndWithLogos(const char* pTheme)
{
    // The inner closure is built once, here, and carried by value. Calling the outer one runs it
    // first and passes its failure and reason on unchanged.
    return [front = AtFrontEnd(pTheme)](GameRun& run, std::string* pWhy) {
        if (!front(run, pWhy)) return false;
        run.WithGame([] {
            // AtFrontEnd returns true only after it has found the background, so this step relies
            // on it and does not test it again.
            g_pFrontendBackground->ShowModelsWithFade();
            g_pFrontendBackground->ShowPromoLogo();
        });
        for (uint32_t i = 0; i < kLogoFrames; ++i) run.RunFrame();
        return true;
    };
}

std::function<bool(GameRun&, std::string*)> AtMainMenu(const char* pTheme)
{
    return [front = AtFrontEnd(pTheme)](GameRun& run, std::string* pWhy) {
        if (!front(run, pWhy)) return false;
        bool shown = false;
        run.WithGame([&] {
            FrontendMan* frontend = FrontendMan::GetInstance();
            if (!frontend) return;
            // Whatever screens the front end opened by itself are dropped, so the main menu is
            // pushed onto an empty stack.
            frontend->ClearScreenStack();
            StartScreen::ScreenStackPush();
            // Any current screen satisfies this, whatever its class. AtFrontEndScreens is the
            // stricter one and compares the class.
            shown = frontend->GetCurrentScreen() != nullptr;
        });
        if (!shown) {
            *pWhy = "the main menu was not shown";
            return false;
        }
        for (uint32_t i = 0; i < kLogoFrames; ++i) run.RunFrame();
        return true;
    };
}

// The pushes run in their order, and only the screen left on top is compared with pClass. pClass
// must not be null, since the failure text asks it for its name. With no pushes, the main menu
// itself is what gets compared.
std::function<bool(GameRun&, std::string*)> AtFrontEndScreens(const char* pTheme, std::vector<void (*)(bool)> pushes,
                                                               const QimClass* pClass)
{
    return [front = AtMainMenu(pTheme), pushes, pClass](GameRun& run, std::string* pWhy) {
        if (!front(run, pWhy)) return false;
        bool shown = false;
        run.WithGame([&] {
            // The pushes all happen within one callback, with no frame run between them, so the
            // wait below is shared by the whole stack.
            for (void (*push)(bool) : pushes) push(true);
            FrontendMan* frontend = FrontendMan::GetInstance();
            BaseScreen* screen = frontend ? frontend->GetCurrentScreen() : nullptr;
            shown = screen && ClassDerivesFrom(screen->GetClass(), pClass);
        });
        if (!shown) {
            *pWhy = std::string("the ") + pClass->GetName() + " is not on show";
            return false;
        }
        for (uint32_t i = 0; i < kLogoFrames; ++i) run.RunFrame();
        return true;
    };
}

std::function<bool(GameRun&, std::string*)> AtUpsell(const char* pTheme)
{
    return [front = AtFrontEnd(pTheme)](GameRun& run, std::string* pWhy) {
        if (!front(run, pWhy)) return false;
        bool shown = false;
        run.WithGame([&] {
            // Unlike AtMainMenu, this does not clear the stack, so the promotion goes on top of
            // the screen the front end already shows.
            UpsellBrastowScreen::ScreenStackPush();
            FrontendMan* frontend = FrontendMan::GetInstance();
            BaseScreen* screen = frontend ? frontend->GetCurrentScreen() : nullptr;
            shown = screen && ClassDerivesFrom(screen->GetClass(), UpsellBrastowScreen::GetClassObject());
        });
        if (!shown) {
            *pWhy = "the promotion is not on show";
            return false;
        }
        for (uint32_t i = 0; i < kLogoFrames; ++i) run.RunFrame();
        return true;
    };
}

// A 64 x 32 checkerboard of 8-pixel red and white squares in the save folder, where the
// client keeps the advert's picture.
std::string GalleryAdvertPicture()
{
    // The path comes from the game's own save location table, and AtAdvert calls this inside
    // WithGame for that reason.
    const std::string path = std::string(SaveLocationTable::GetInstance()->GetSavePath()) + "/advertimage.tga";
    AdvertPixels pixels;
    pixels.width = 64;
    pixels.height = 32;
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            // The sum of the column and row of squares picks the colour. Pixel (0, 0) gives 0,
            // which is even, so red (255, 40, 40); (8, 0) gives 1, so white; (8, 8) gives 2, so
            // red again.
            const uint8_t other = ((x / 8 + y / 8) % 2) ? 255 : 40;
            // Four bytes per pixel, row after row from y = 0, which makes 64 x 32 x 4 = 8192 bytes
            // in the end.
            pixels.rgba.insert(pixels.rgba.end(), {255, other, other, 255});
        }
    AdvertPicture::WriteTga(path, pixels);
    return path;
}

// The layout is matched by its exact text. "text only" leaves out the picture and the second
// button's label, "picture only" leaves out the body, and any other text gives the full advert.
std::function<bool(GameRun&, std::string*)> AtAdvert(const char* pTheme, const char* pLayout)
{
    // The layout is copied into a string because the closure compares it later; the theme stays a
    // bare pointer, as in AtFrontEnd.
    return [front = AtFrontEnd(pTheme), layout = std::string(pLayout)](GameRun& run, std::string* pWhy) {
        if (!front(run, pWhy)) return false;
        // The client is given the address of this object and may still use it after the closure
        // has returned, so it is static. Each later advert refills the same object.
        static TestAdverts s_Adverts;
        std::string picture;
        run.WithGame([&] { picture = GalleryAdvertPicture(); });
        const char* pUrl = layout == "text only" ? "" : "http://adverts/picture.png";
        const char* pBody = layout == "picture only" ? ""
                                                     : "Pellums Extra: sixty new weapons, twelve themes and the "
                                                       "whole campaign in one pack. Drag to read on.";
        bool shown = false;
        run.WithGame([&] {
            FrontendMan* frontend = FrontendMan::GetInstance();
            BaseScreen* screen = frontend ? frontend->GetCurrentScreen() : nullptr;
            // The advert before this one is closed first, which forgets it.
            if (screen && ClassDerivesFrom(screen->GetClass(), StudioAdScreen::GetClassObject())) screen->Back();
            s_Adverts.Set({pBody, "Get it now", layout == "text only" ? "" : "Maybe later", "", "", pUrl, "gallery"});
            // An empty URL gives an empty path as well, so "text only" has no picture by either
            // route. snprintf cuts a path that is too long and still ends it with a null.
            std::snprintf(s_Adverts.m_record.picturePath, sizeof(s_Adverts.m_record.picturePath), "%s",
                          *pUrl ? picture.c_str() : "");
            // The source is set before the push, so the screen opens with this advert already in
            // place.
            StudioAdServerClient::SetSource(&s_Adverts);
            StudioAdScreen::ScreenStackPush();
            // Asked for again, because Back and the push have changed which screen is current
            // since the first look.
            screen = frontend ? frontend->GetCurrentScreen() : nullptr;
            shown = screen && ClassDerivesFrom(screen->GetClass(), StudioAdScreen::GetClassObject());
        });
        if (!shown) {
            *pWhy = "the advert is not on show";
            return false;
        }
        for (uint32_t i = 0; i < kPopUpFrames; ++i) run.RunFrame();
        return true;
    };
}

// The flag tells that there was a screen to put the question on; the pop-up itself is not checked.
std::function<bool(GameRun&, std::string*)> AtFrontEndQuestion(const char* pTheme)
{
    return [front = AtFrontEnd(pTheme)](GameRun& run, std::string* pWhy) {
        if (!front(run, pWhy)) return false;
        bool asked = false;
        run.WithGame([&] {
            FrontendMan* frontend = FrontendMan::GetInstance();
            BaseScreen* screen = frontend ? frontend->GetCurrentScreen() : nullptr;
            if (!screen) return;
            frontend->PromptCreateTeam(screen);
            asked = true;
        });
        if (!asked) {
            *pWhy = "the front end shows no screen to ask on";
            return false;
        }
        for (uint32_t i = 0; i < kPopUpFrames; ++i) run.RunFrame();
        return true;
    };
}

// Works through the front end, the match's setup, the practice message and the hot seat in that
// order, each wait having its own frame limit. Both strings are kept as pointers and must outlive
// the closure.
std::function<bool(GameRun&, std::string*)> IntoPracticeMatch(const char* pTheme, const char* pLevel)
{
    return [pTheme, pLevel](GameRun& run, std::string* pWhy) {
        if (!run.RunToState(kGameFlowFrontEnd, kFrontEndFrameLimit)) {
            *pWhy = "the game did not reach the front end";
            return false;
        }
        run.WithGame([&] {
            // The setup comes first, since the lines below adjust the game data it prepares. The
            // transition is requested last, once all the settings are in.
            g_pGameDataMan->SetupPracticeGame();
            GameData* game = g_pGameDataMan->GetGameData();
            // The frame is the one the camera takes while it follows the first creature: no crate
            // drop draws it to the wide view and no barrel stands on the pixels it checks.
            game->SetNumLandscapeBarrels(0);
            if (SchemeData* scheme = g_pGameDataMan->GetCurrentScheme()) scheme->SetCratesPerTurn(0);
            game->SetThemeName(XString(pTheme));
            game->SetLevelType(kLevelTypeImageFile);
            game->SetLevelFile(XString(pLevel));
            g_pGameFlow->RequestTransition(kFlowRequestToMatch);
        });
        if (!run.RunToState(kGameFlowMatch, kMatchFrameLimit)) {
            *pWhy = "the game did not enter the match";
            return false;
        }
        // The practice message waits for a finger anywhere on the screen: a tap answers it as the
        // player would, and the match runs once the level is in.
        uint32_t state = kGameLogicIdle;
        // Reads the state anew on every round. A round that finds the message runs two frames, one
        // with the finger down and one after its release, and taps again on the next round if the
        // message is still up.
        for (uint32_t i = 0; i < kMatchFrameLimit && state != kGameLogicRunning; ++i) {
            run.WithGame([&] { state = g_pGameLogic ? g_pGameLogic->GetState() : kGameLogicIdle; });
            if (state == kGameLogicMessage) {
                QueueTouchBegan(1, kTapX, kTapY);
                // The finger needs a frame of its own between touching and lifting, so the game
                // sees both halves of the tap in separate frames.
                run.RunFrame();
                QueueTouchEnded(1);
            }
            run.RunFrame();
        }
        if (state != kGameLogicRunning) {
            *pWhy = "the match did not start";
            return false;
        }
        // The first turn's hot seat darkens the screen until a tap, which then lightens it in 23
        // ticks. It comes once the objects laid at the start have settled.
        uint32_t turn = kTurnNone;
        for (uint32_t i = 0; i < kMatchFrameLimit && turn != kTurnHotSeat; ++i) {
            run.WithGame([&] { turn = TurnLogic::GetInstance() ? TurnLogic::GetInstance()->GetState() : kTurnNone; });
            // No frame is run once the hot seat has been seen, so the tap below arrives while that
            // state still holds.
            if (turn != kTurnHotSeat) run.RunFrame();
        }
        QueueTouchBegan(1, kTapX, kTapY);
        run.RunFrame();
        QueueTouchEnded(1);
        // The longer of the two waits counts: 23 frames of lightening against 16 of the running
        // match gives 23.
        for (uint32_t i = 0; i < std::max(kLightenFrames, kMatchStartFrames); ++i) run.RunFrame();
        return true;
    };
}

// The level code counts from zero while the level files count from one. The caller's frames set
// how far the lesson has run after its message is answered.
std::function<bool(GameRun&, std::string*)> IntoTutorial(uint32_t levelCode, uint32_t frames)
{
    return [levelCode, frames](GameRun& run, std::string* pWhy) {
        if (!run.RunToState(kGameFlowFrontEnd, kFrontEndFrameLimit)) {
            *pWhy = "the game did not reach the front end";
            return false;
        }
        run.WithGame([&] {
            // As the tutorials screen starts a lesson: the profile's first team alone, on two
            // creatures at least.
            const SaveGameData* profile = g_pGameDataMan->GetSaveGameData();
            const uint32_t team = 0;
            // Takes a pointer and a count, here a list of one team. If the setup fails, no
            // transition is requested, and the failure shows up below as the match not being
            // entered.
            if (!profile || !g_pGameDataMan->SetupGameWithTeams(profile->GetCurrentSchemeIndex(), &team, 1)) return;
            GameData* game = g_pGameDataMan->GetGameData();
            // A team of one is raised to two and a larger team keeps its size. The team and the
            // game hold separate counts, so both are changed together.
            if (game->m_Team.GetCount() != 0 && game->m_Team[0] && game->m_Team[0]->GetNumPellums() < 2) {
                game->m_Team[0]->SetNumPellums(2);
                game->SetNumPellums(2);
            }
            game->SetNumLandscapeBarrels(0);
            game->SetLogicType(kLogicTypeTutorial);
            game->SetLevelCode(levelCode);
            game->SetThemeName(XString("Sport"));
            game->SetLevelType(kLevelTypeImageFile);
            char level[16];
            // Code 0 gives "Tutorial1" and code 9 gives "Tutorial10". The buffer has room for
            // seven digits after the word.
            std::snprintf(level, sizeof level, "Tutorial%u", levelCode + 1);
            game->SetLevelFile(XString(level));
            g_pGameFlow->RequestTransition(kFlowRequestToMatch);
        });
        if (!run.RunToState(kGameFlowMatch, kMatchFrameLimit)) {
            *pWhy = "the game did not enter the match";
            return false;
        }
        // The lesson's opening message is answered as the player would.
        bool answered = false;
        for (uint32_t i = 0; i < kMatchFrameLimit && !answered; ++i) {
            run.WithGame([&] {
                GenericScreen* screen = GenericScreen::GetInstance();
                // The lesson and its message may come up some frames after the match begins, so
                // each round that lacks either just lets another frame pass.
                if (!BaseTutorial::GetInstance() || !screen || !screen->IsShowingMessage()) return;
                screen->Answer("Tut", 1);
                answered = true;
            });
            run.RunFrame();
        }
        if (!answered) {
            *pWhy = "the lesson showed no opening message";
            return false;
        }
        for (uint32_t i = 0; i < frames; ++i) run.RunFrame();
        return true;
    };
}

std::function<bool(GameRun&, std::string*)> WithWeaponPanelOpen()
{
    return [](GameRun& run, std::string* pWhy) {
        bool opened = false;
        run.WithGame([&] {
            if (TurnLogic* turn = TurnLogic::GetInstance()) turn->OpenWeaponPanel(kPanelOwnTeam);
            // Success is read back from the turn logic and not taken from the call, so a panel
            // that stays shut is reported.
            opened = TurnLogic::GetInstance() && TurnLogic::GetInstance()->IsWeaponPanelOpen();
        });
        if (!opened) {
            *pWhy = "the weapon panel did not open";
            return false;
        }
        for (uint32_t i = 0; i < kDarkenFrames; ++i) run.RunFrame();
        return true;
    };
}

std::function<bool(GameRun&, std::string*)> WithWeaponHelpHeld()
{
    return [](GameRun& run, std::string* pWhy) {
        // Portrait points: the landscape x comes from the point's y (of 480), the landscape y
        // from its x (of 272). (200, 32) is the screen's (31, 197), on the Bazooka's button at
        // (32, 199). The platform counts the finger as a tap while it is down.
        SetTouchTapCount(1);
        QueueTouchBegan(1, 200.0f, 32.0f);
        bool shown = false;
        // Looks after every frame and stops at the first one with the help up, the finger staying
        // down throughout.
        for (uint32_t i = 0; i < kHoldFrames && !shown; ++i) {
            run.RunFrame();
            run.WithGame([&] {
                const HudMan* hud = HudMan::GetInstance();
                const WeaponPanel* panel = hud ? hud->GetWeaponPanel() : nullptr;
                shown = panel && panel->GetState() == WeaponPanel::kHelpShown;
            });
        }
        // The box is drawn while the finger still holds it. The release is queued only after the
        // last of these frames, and on failure too, so no finger stays down for the next step.
        for (uint32_t i = 0; shown && i < kPopUpFrames; ++i) run.RunFrame();
        QueueTouchEnded(1);
        if (!shown) *pWhy = "the help box did not come up";
        return shown;
    };
}

std::function<bool(GameRun&, std::string*)> WithWeaponHelpScreen()
{
    return [](GameRun& run, std::string* pWhy) {
        run.WithGame([] { WeaponHelpScreen::ScreenStackPush(); });
        // The screen takes no pick before its quiet passes; then the Girder's button at the
        // screen's (91, 85), the portrait point (86, 93).
        for (uint32_t i = 0; i < kDarkenFrames; ++i) run.RunFrame();
        SetTouchTapCount(1);
        QueueTouchBegan(1, 86.0f, 93.0f);
        run.RunFrame();
        QueueTouchEnded(1);
        bool shown = false;
        // Runs all ten frames and overwrites the flag each time, so the last frame decides: help
        // that came up and went away again counts as a failure.
        for (uint32_t i = 0; i < kPopUpFrames; ++i) {
            run.RunFrame();
            run.WithGame([&] {
                const FrontendMan* frontend = FrontendMan::GetInstance();
                const auto* screen = frontend ? dynamic_cast<WeaponHelpScreen*>(frontend->GetCurrentScreen()) : nullptr;
                shown = screen && screen->IsHelpShown();
            });
        }
        if (!shown) {
            *pWhy = "the Girder's help is not on show";
            return false;
        }
        return true;
    };
}

std::function<bool(GameRun&, std::string*)> WithPauseMenuOpen()
{
    return [](GameRun& run, std::string* pWhy) {
        bool opened = false;
        run.WithGame([&] {
            if (g_pFrontendMan) g_pFrontendMan->PauseForInterruption();
            // The existence of a pause screen is the test here, not the call having been made.
            opened = PauseScreen::GetInstance() != nullptr;
        });
        if (!opened) {
            *pWhy = "the pause menu did not open";
            return false;
        }
        for (uint32_t i = 0; i < kDarkenFrames; ++i) run.RunFrame();
        return true;
    };
}

// Makes sure the team bars are up before the results open. Otherwise the closing check, that the
// results hide them, would also pass for bars that had never been shown.
std::function<bool(GameRun&, std::string*)> WithMatchResults()
{
    return [](GameRun& run, std::string* pWhy) {
        // The match ends as a played one does, back from the pause menu with its team bars up.
        bool barsUp = false;
        run.WithGame([&] {
            if (g_pFrontendMan) g_pFrontendMan->ClosePauseScreen();
            if (HudMan* hud = HudMan::GetInstance()) {
                hud->HideElement(kHudElementTeamBars);
                hud->ShowElement(kHudElementTeamBars);
            }
        });
        for (uint32_t i = 0; i < kDarkenFrames && !barsUp; ++i) {
            run.RunFrame();
            run.WithGame([&] {
                HudMan* hud = HudMan::GetInstance();
                // Record 0 stands for all the bars here; the check at the end goes through all
                // eight.
                barsUp = hud && hud->GetRecord(0).visible;
            });
        }
        if (!barsUp) {
            *pWhy = "the team bars did not come up";
            return false;
        }
        bool shown = false;
        run.WithGame([&] {
            if (g_pStatsMan) g_pStatsMan->ShowEndOfMatchStats();
            shown = ResultsScreen::GetInstance() != nullptr;
        });
        if (!shown) {
            *pWhy = "the results screen did not open";
            return false;
        }
        for (uint32_t i = 0; i < kDarkenFrames; ++i) run.RunFrame();
        // The HUD's team bars (records 0-7) and their names are gone under the results.
        bool barsShown = false;
        // One visible bar or name is enough to set the flag. A missing HUD, a missing name or a
        // name without an instance counts as not shown.
        run.WithGame([&] {
            HudMan* hud = HudMan::GetInstance();
            if (!hud) return;
            for (uint32_t i = 0; i < 8; ++i) barsShown = barsShown || hud->GetRecord(i).visible;
            for (uint32_t t = 0; t < 4; ++t)
                if (LimitedSizeText* name = hud->GetTeamName(t))
                    barsShown = barsShown || (name->GetInstance() && name->GetInstance()->IsVisible());
        });
        if (barsShown) {
            *pWhy = "the team bars stayed up under the results";
            return false;
        }
        return true;
    };
}

// Calls the results screen's continue handler directly, so WithMatchResults must have run before.
// Without a results screen nothing is opened, and unless a statistics screen already exists the
// step fails.
std::function<bool(GameRun&, std::string*)> WithStatisticsScreen()
{
    return [](GameRun& run, std::string* pWhy) {
        bool shown = false;
        run.WithGame([&] {
            if (ResultsScreen* results = ResultsScreen::GetInstance()) results->OnContinue();
            shown = StatsScreen::GetInstance() != nullptr;
        });
        if (!shown) {
            *pWhy = "the statistics screen did not open";
            return false;
        }
        for (uint32_t i = 0; i < kDarkenFrames; ++i) run.RunFrame();
        return true;
    };
}

double NonBlackShare(const Frame& frame)
{
    size_t lit = 0;
    // The width is widened before the multiplication, so the product is worked out in size_t.
    const size_t pixels = static_cast<size_t>(frame.width) * frame.height;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = &frame.rgba[i * 4];
        // One channel above the level is enough: (17, 0, 0) counts as lit and (16, 16, 16) as
        // black. Alpha is not looked at.
        if (p[0] > kBlackLevel || p[1] > kBlackLevel || p[2] > kBlackLevel) ++lit;
    }
    // A frame without pixels gives 0 instead of a division by zero.
    return pixels ? static_cast<double>(lit) / static_cast<double>(pixels) : 0.0;
}

// Gathers every failure instead of stopping at the first, so one run names all that is wrong with
// a picture. An empty list means it passed.
std::vector<std::string> CheckFrame(const GalleryFrame& entry, const Frame& frame)
{
    std::vector<std::string> failures;
    const std::string name = entry.pFile;
    const double share = NonBlackShare(frame);
    // Both limits are themselves allowed. A share of 0.853 against 0.9 to 1.0 is reported as 85.3
    // %, with 90 to 100 % expected.
    if (share < entry.minShare || share > entry.maxShare) {
        char text[160];
        std::snprintf(text, sizeof text, ": %.1f %% of the pixels are not black, %.0f to %.0f %% expected", share * 100.0,
                      entry.minShare * 100.0, entry.maxShare * 100.0);
        failures.push_back(name + text);
    }
    for (const PointCheck& c : entry.points) {
        // Tested before the pixel is read, so a point outside the picture becomes a failure line
        // and the remaining points are still checked.
        if (c.x < 0 || c.y < 0 || c.x >= frame.width || c.y >= frame.height) {
            failures.push_back(name + ": the point of " + c.pWhat + " lies outside the frame");
            continue;
        }
        const uint8_t* p = frame.At(c.x, c.y);
        const uint8_t want[3] = {c.colour.r, c.colour.g, c.colour.b};
        // The bytes are widened to int before subtracting, so the difference can be negative. A
        // wanted value of 100 accepts 88 to 112, and each channel must fit by itself.
        if (std::abs(p[0] - want[0]) > kColourSteps || std::abs(p[1] - want[1]) > kColourSteps ||
            std::abs(p[2] - want[2]) > kColourSteps)
            failures.push_back(name + ": " + c.pWhat + " at (" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                               ") is " + Colour(p) + ", not " + Colour(want));
    }
    return failures;
}

bool SaveFrame(const Frame& frame, const std::string& path, std::string* pError)
{
    std::vector<uint8_t> png;
    // Encoding comes before the file is opened, so a picture that cannot be encoded leaves an
    // earlier file of that name untouched.
    if (!LevelPicture::Encode(frame.rgba.data(), static_cast<uint32_t>(frame.width), static_cast<uint32_t>(frame.height), &png)) {
        *pError = "the frame for " + path + " could not be encoded";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes what is still buffered, and a failure there marks the stream as well. The
    // one test below therefore covers opening, writing and closing.
    if (out) out.close();
    if (!out) {
        *pError = "the frame could not be written to " + path;
        return false;
    }
    return true;
}
