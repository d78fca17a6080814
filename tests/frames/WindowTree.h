// The screen on show as a road through the front end walks it: its window trees written out as
// text (one line a window: class, id, whether it is visible and takes touches, and what it
// shows: its text or picture, a shop icon's price, a weapon editor's values), compared with a
// tree kept beside the tests, and its windows tapped by id through the touch queue, as a finger
// taps them.
#pragma once
#include <cstdint>
#include <string>

#include "tests/frames/GameRun.h"

class BaseScreen;
class BaseWindow;

// The screen on show, or null.
BaseScreen* ShownScreen();
// Its class name, or "none".
std::string ShownScreenName();
// The first window of that id on the screen on show: the overlay first, then the pages.
BaseWindow* FindShownWindow(const char* pId);
// The screen on show: a line with its class and page, then its overlay and page trees, each
// window indented under its parent.
std::string DumpShownScreen();

// Compares the tree with the file of that name in the kept trees' folder. A difference fails
// the test with a listing of the lines, "-" kept and "+" shown; a missing file fails too. With
// QIM_REWRITE_WINDOW_TREES set in the environment the file is written instead (a screen
// changed on purpose), and the test notes it.
void ExpectWindowTree(const std::string& tree, const std::string& name);
// The lines of two texts as a listing of their difference: common lines with two spaces, lines
// only in the first with "-", lines only in the second with "+" (where a line was changed, the
// old one first); empty when they are the same.
std::string DiffLines(const std::string& expected, const std::string& actual);

// Taps the window of that id at the centre of its main hot spot: the finger goes down there,
// is held two frames, and lifts with a frame. False with the reason when no such window takes a tap, or when
// the finger lands on another window's hot spot.
bool TapShownWindow(GameRun& run, const char* pId, std::string* pWhy);
// Taps the dot of that page on the screen's page slider; false with the reason when the
// screen does not show the page after it.
bool TapPageDot(GameRun& run, uint32_t page, std::string* pWhy);
// A finger down at the point of the centred touch space the screens test (x right, y up, in
// layout units), held a frame, and lifted.
void TapLayoutPoint(GameRun& run, float x, float y);
