// The rating prompt: after the game has been used for a while (30 days and 15 launches of
// this version), and until the player rates or declines for the version, asks the player to
// rate the game in the store. The counters live in the standard user defaults.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/core/text/XString.h"

class NetworkProbe;
class UserDefaults;
class Venlora;

struct VenloraAlert {
    std::string title;
    std::string cancelButton;               // button 0
    std::vector<std::string> otherButtons;  // buttons 1 and 2
};

// What the prompt needs of the shell. The host and the probe live as long as the process.
class VenloraHost {
public:
    virtual ~VenloraHost() = default;
    // Seconds since 1970.
    virtual double Now() = 0;
    // Runs the function on the main thread later; not waited for.
    virtual void QueueOnMainThread(std::function<void()> fn) = 0;
    // Shows the alert (main thread); its answer goes to the delegate's clickedButtonAtIndex,
    // after which the host lets go of the delegate.
    virtual void ShowAlert(const VenloraAlert& alert, std::shared_ptr<Venlora> pDelegate) = 0;
};

// Settings of the build; the store address and the network test need all of them.
struct VenloraSettings {
    std::string bundleVersion;
    std::string storeHost;
    uint64_t appStoreId = 0;
    std::string networkTestAddress;
};

struct VenloraServices {
    VenloraHost* pHost = nullptr;
    NetworkProbe* pProbe = nullptr;
    UserDefaults* pDefaults = nullptr;  // null: the standard user defaults
    VenloraSettings settings;
};

class Venlora : public std::enable_shared_from_this<Venlora> {
public:
    static constexpr const char* kCurrentVersion = "kVenloraCurrentVersion";
    static constexpr const char* kLaunchDate = "kVenloraLaunchDate";
    static constexpr const char* kLaunchCount = "kVenloraLaunchCount";
    static constexpr const char* kDeclinedToRate = "kVenloraDeclinedToRate";
    static constexpr const char* kRatedCurrentVersion = "kVenloraRatedCurrentVersion";
    static constexpr double kMinSecondsUsed = 2592000.0;
    static constexpr uint32_t kMinLaunchCount = 15;
    static constexpr double kNetworkTimeoutSeconds = 20.0;
    static constexpr const char* kReviewPathTemplate =
        "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=APP_ID&onlyLatestVersion=true&pageNumber=0"
        "&sortOrdering=1&type=Purple+Software";

    // Once per run, on the main thread: the bookkeeping runs on a thread of its own. The
    // thread is kept so that the program can wait for it before it ends: one still writing the
    // user defaults when the process tears them down would use them after they are gone.
    static void appLaunched(const VenloraServices& services);
    // Waits for the bookkeeping thread, if one was started (main thread, before the host,
    // probe and user defaults go).
    static void WaitForAppLaunched();

    explicit Venlora(const VenloraServices& services);

    // The launch bookkeeping and the decision (background thread).
    void _appLaunched();
    bool connectedToNetwork();
    void showPrompt();
    void clickedButtonAtIndex(int index);

    // The store's review page for the settings.
    std::string GetReviewAddress() const;

private:
    static XString Text(const char* pKey);

    VenloraServices m_services;
};
