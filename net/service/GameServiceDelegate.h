// The one the game service's glue reports to, the root view controller: the sign-in's outcome
// and the views to present. The glue calls it only on the main thread; it answers the selectors
// it has and refuses the others.
#pragma once
#include <string>

class GameServiceDelegate {
public:
    virtual ~GameServiceDelegate() = default;
    // Performs the selector ("processGameCenterAuth:", "ShowGameCenterAuth:", "showLeaderboard",
    // "showAchievements", ...) with the argument (null: none) and the error (empty: none); false
    // when the delegate has no such method.
    virtual bool PerformSelector(const std::string& selector, const std::string* pArg, const std::string& error) = 0;
};
