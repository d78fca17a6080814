// The frame gallery's pieces: a frame of the running game as one table entry (its file name, what
// brings the game to it, and the checks its picture must pass), the checks themselves, and the
// PNG file each frame is saved as.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/frames/GameRun.h"

class QimClass;

struct Rgb {
    uint8_t r, g, b;
};

// A colour the picture must show at a pixel (x from the left, y from the top of the 960 x 544
// frame), within a few steps per channel.
struct PointCheck {
    int32_t x, y;
    Rgb colour;
    const char* pWhat;
};

struct GalleryFrame {
    // The PNG file's name, after what the frame shows.
    const char* pFile;
    // Brings the running game to the frame; false with the reason when it cannot.
    std::function<bool(GameRun&, std::string* pWhy)> reach;
    // The share of pixels that are not black lies between these.
    double minShare, maxShare;
    std::vector<PointCheck> points;
};

// Runs the game to the given frame count.
std::function<bool(GameRun&, std::string*)> AtFrame(uint32_t frame);
// Runs the game into the front end and shows the theme there as the screens change it, then
// lets the fade model's curtain go.
std::function<bool(GameRun&, std::string*)> AtFrontEnd(const char* pTheme);
// The front end in the theme with its logo and promotion logo, as the attract screen hands the
// front end back and the start screen opens, once both have slid in.
std::function<bool(GameRun&, std::string*)> AtFrontEndWithLogos(const char* pTheme);
// The front end in the theme with the main menu on show (its list, cog, shop and more-games
// icon), once its logos have slid in.
std::function<bool(GameRun&, std::string*)> AtMainMenu(const char* pTheme);
// The front end in the theme with the main menu and then each screen of the pushes on show, the
// last of them of the class, once it has been drawn for a few frames.
std::function<bool(GameRun&, std::string*)> AtFrontEndScreens(const char* pTheme,
                                                               std::vector<void (*)(bool)> pushes,
                                                               const QimClass* pClass);
// The front end in the theme with the create-team question open over its screen, once the
// pop-up has been drawn for a few frames.
std::function<bool(GameRun&, std::string*)> AtFrontEndQuestion(const char* pTheme);
// The front end in the theme with the sibling product's promotion on show, once its models
// have played for a while.
std::function<bool(GameRun&, std::string*)> AtUpsell(const char* pTheme);
// The front end in the theme with the advert screen on show in one of its layouts ("picture and
// text", "picture only" or "text only"), its advert handed over by a stand-in client and its
// picture a checkerboard TGA file written for it.
std::function<bool(GameRun&, std::string*)> AtAdvert(const char* pTheme, const char* pLayout);
// Runs the game into the front end and from there into a practice match in the theme on the
// built level picture of that name (a generated level waits for the landscape screen, which
// nothing drives yet); answers the practice message with a tap, as a player does, ends the first
// turn's hot seat with another and runs half a second of the match.
std::function<bool(GameRun&, std::string*)> IntoPracticeMatch(const char* pTheme, const char* pLevel);
// In the running match: the turn owner's weapon panel opened and the screen darkened behind it.
std::function<bool(GameRun&, std::string*)> WithWeaponPanelOpen();
// In the running match with the weapon panel open: a finger held still on the Bazooka's button
// until its help box is up.
std::function<bool(GameRun&, std::string*)> WithWeaponHelpHeld();
// In the running match: the weapon help screen opened over it and the Girder's button tapped,
// its help in the screen's box.
std::function<bool(GameRun&, std::string*)> WithWeaponHelpScreen();
// In the running match: the pause menu opened as the pause button opens it.
std::function<bool(GameRun&, std::string*)> WithPauseMenuOpen();
// In the running match: the match ended as its last round ends, the results screen on show
// over it with the match's statistics rows.
std::function<bool(GameRun&, std::string*)> WithMatchResults();
// From the results screen: Continue tapped, the statistics screen on show.
std::function<bool(GameRun&, std::string*)> WithStatisticsScreen();
// From the front end into the lesson of the level code on its level picture: its opening
// message answered, and its first text or crate drop under way.
std::function<bool(GameRun&, std::string*)> IntoTutorial(uint32_t levelCode, uint32_t frames);

// The share of pixels with a channel above the black threshold.
double NonBlackShare(const Frame& frame);
// What the picture fails of the entry's checks, each line naming the entry's file.
std::vector<std::string> CheckFrame(const GalleryFrame& entry, const Frame& frame);
// Writes the frame as a PNG file; the reason, with the path, when it cannot be written.
bool SaveFrame(const Frame& frame, const std::string& path, std::string* pError);
