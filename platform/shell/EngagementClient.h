// The engagement client as the shell uses it, a local stand-in: its session starts at once
// with the player opted in, the remote game configuration is the writable folder's local
// configuration file (when there is one), and exceptions and notification requests are only
// recorded. No network, no service.
#pragma once
#include <string>
#include <vector>

// The client's callbacks (the application delegate).
class EngagementDelegate {
public:
    virtual ~EngagementDelegate() = default;
    virtual void sessionStartReceived(bool bOptedIn) = 0;
    virtual void sessionLoginError(const std::string& error) = 0;
    virtual void notificationAction(const std::string& action) = 0;
    virtual void gameConfigurationReceived() = 0;
};

class EngagementClient {
public:
    // Starts the session: the delegate hears of it, then of the configuration when the local
    // file delivered one.
    void StartSession(const std::string& gameKey, EngagementDelegate* pDelegate);
    void ReportException(const std::string& description) { calls.push_back("exception " + description); }
    void ShowNotifications() { calls.push_back("show notifications"); }

    bool bOptedIn = true;
    std::vector<std::string> calls;
};
