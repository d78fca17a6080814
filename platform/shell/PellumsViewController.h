// The window's root view controller: it keeps the game in landscape and remembers the
// leaderboard category last shown. The game service's own screens (sign-in, achievements,
// leaderboards, matchmaking) are not on this platform: the controller only records what it
// was asked to present.
#pragma once
#include <string>
#include <vector>

enum class InterfaceOrientation { kPortrait, kPortraitUpsideDown, kLandscapeLeft, kLandscapeRight };

class PellumsViewController {
public:
    // Landscape left and right only.
    static bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation);
    // A landscape orientation sets the screen rotation to 0 (both landscapes draw alike).
    void willRotateToInterfaceOrientation(InterfaceOrientation orientation);

    // Opens the leaderboard screen on the category last shown (none at first).
    void showLeaderboard();
    // The screen closes on the category it showed last; the next one opens on it.
    void leaderboardViewControllerDidFinish(const std::string& shownCategory);

    const std::string& GetCurrentLeaderboard() const { return m_pCurrentLeaderboard; }
    // What was presented, in order ("leaderboard" and its category).
    std::vector<std::string> presented;

private:
    std::string m_pCurrentLeaderboard;
};
