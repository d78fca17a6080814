// The window's root view controller: it keeps the game in landscape and remembers the
// leaderboard category last shown. The game service's own screens (sign-in, achievements,
// leaderboards, matchmaking) are not on this platform: the controller only records what it
// was asked to present. Its alerts go to the shell's alert presenter.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "net/service/GameServiceDelegate.h"
#include "platform/shell/ShellAlert.h"

enum class InterfaceOrientation { kPortrait, kPortraitUpsideDown, kLandscapeLeft, kLandscapeRight };

class PellumsViewController : public GameServiceDelegate {
public:
    // Landscape left and right only.
    static bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation);
    // A landscape orientation sets the screen rotation to 0 (both landscapes draw alike).
    void willRotateToInterfaceOrientation(InterfaceOrientation orientation);

    // Opens the leaderboard screen on the category last shown (none at first), a logged line.
    void showLeaderboard();
    // The screen closes on the category it showed last; the next one opens on it.
    void leaderboardViewControllerDidFinish(const std::string& shownCategory);

    ~PellumsViewController() override;
    // Also starts the turn-based matches, which present their alerts and matchmaker here, and
    // the game service, whose delegate it becomes, its calls queued for this (the main) thread.
    void viewDidLoad();
    // What the game service asks of its delegate: the sign-in's outcome and view, the
    // leaderboards and the achievements.
    bool PerformSelector(const std::string& selector, const std::string* pArg, const std::string& error) override;
    void ShowGameCenterAuth() { presented.push_back("sign-in"); }
    // A logged line.
    void showAchievements();
    void achievementViewControllerDidFinish() { presented.push_back("dismissed"); }
    // The turn-based matchmaker for a request of min to max players; the existing matches
    // are shown only when the request invites nobody.
    void showTurnBasedMatches(uint32_t minPlayers, uint32_t maxPlayers, bool bInvitesSomeone);

    // An alert titled with the game service's name, with the message and an "OK" button.
    void showAlertWithTitle(const std::string& message);
    // The same with the text of the key as message.
    void showGameCenterAlertWithMessage(const char* pTextKey);
    // The sign-in's outcome: an error (not empty) is shown at the main thread's next turn.
    void processGameCenterAuth(const std::string& error);
    // An achievement earned: its title and achieved description, or the error alert when
    // there is no description or an error came.
    void achievementMetadataRetreived(bool bHasDescription, const std::string& title, const std::string& achieved,
                                      const std::string& error);

    // Where the alerts show (not owned; null: logged).
    void SetAlertPresenter(ShellAlertPresenter* pAlerts) { m_pAlerts = pAlerts; }

    const std::string& GetCurrentLeaderboard() const { return m_pCurrentLeaderboard; }
    // What was presented, in order ("leaderboard" and its category).
    std::vector<std::string> presented;

private:
    void Alert(ShellAlert alert);

    std::string m_pCurrentLeaderboard;
    ShellAlertPresenter* m_pAlerts = nullptr;
};
