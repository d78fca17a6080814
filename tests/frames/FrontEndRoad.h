// A road through the front end as a player walks it in the headless game: the game started as
// on its first start (in a save folder of the road's own, emptied) with one team of the
// player's own added to the profile, the title's tap, then taps on windows by id, each screen on the road
// looked at: its frame saved beside the gallery's and its window tree compared with the one
// kept for the road.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/frames/GameRun.h"

// The writable folder while a road runs: "front-end-roads/<road>" under the one the test was
// given (the gallery's tests share that one, at the same time under CTest), emptied; the
// services that keep the folder's files start over in it, and again in the old folder after.
// A base, so that the road's game is ended before the folder goes back.
class RoadSaveFolder {
protected:
    explicit RoadSaveFolder(const std::string& road);
    ~RoadSaveFolder();

private:
    std::string m_old;
};

class FrontEndRoad : public testing::Test, private RoadSaveFolder {
protected:
    static constexpr uint32_t kFrameLimit = 1500;
    // Frames for the front-end manager to run what a tap fired.
    static constexpr int kAfterTapFrames = 4;
    // Frames a screen is drawn before it is looked at.
    static constexpr int kScreenFrames = 30;

    // The road's name: its frames are "<road>-<screen>.png", its trees "<road>/<screen>.txt".
    explicit FrontEndRoad(const char* pRoad);

    // After the boot: the front end, the player's team of that name added to the profile as its
    // current team, and the title once it takes a tap; false with the reason when the game does
    // not get there.
    bool StartOnTitle(const char* pTeamName, std::string* pWhy);
    // The title tapped: the main menu on show.
    bool TapTitle(std::string* pWhy);
    // Frames until the screen of the class is on show; false when it is not within the limit.
    bool RunToScreen(const char* pName);
    // The screen on show drawn for that many frames, its frame saved and its tree compared with
    // the kept one.
    void Look(const char* pScreen, int frames = kScreenFrames);
    // The window tapped by id, and the frames that run what the tap fired.
    void Tap(const char* pId, int after = kAfterTapFrames);

    GameRun run;

private:
    std::string m_road;
};
