#include "game/framework/services/Venlora.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <thread>

#include "game/framework/TextMan.h"
#include "game/framework/services/NetworkProbe.h"
#include "game/framework/services/OpenURL.h"
#include "game/framework/services/UserDefaults.h"
#include "src/core/object/QimDebug.h"

namespace {

// The program waits for the thread before it ends; joining here too keeps a program that
// did not from ending on a joinable thread.
struct LaunchThread {
    ~LaunchThread()
    {
        if (thread.joinable()) thread.join();
    }
    std::thread thread;
};

std::mutex s_launchLock;
LaunchThread s_launch;

// The counters as read back from a file any program may have written: a launch date no clock
// gives (not a number, infinite) counts as not set, a negative launch count as none, and a
// count never wraps round past the largest one.
constexpr double kMaxLaunchCount = INT32_MAX;

double LaunchDateOf(const PlistValue& value)
{
    const double date = value.AsDouble();
    return std::isfinite(date) ? date : 0;
}

uint32_t LaunchCountOf(const PlistValue& value)
{
    // Integers are kept as 32-bit words; one above the signed range was written negative.
    const double count = value.eKind == PlistValue::kInteger ? static_cast<int32_t>(value.uValue) : value.AsDouble();
    if (!(count >= 1)) return 0;
    return static_cast<uint32_t>(std::min(count, kMaxLaunchCount));
}

}  // namespace

void Venlora::appLaunched(const VenloraServices& services)
{
    auto pVenlora = std::make_shared<Venlora>(services);
    std::thread previous;
    {
        std::lock_guard<std::mutex> hold(s_launchLock);
        previous.swap(s_launch.thread);
        s_launch.thread = std::thread([pVenlora] { pVenlora->_appLaunched(); });
    }
    if (previous.joinable()) previous.join();
}

void Venlora::WaitForAppLaunched()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> hold(s_launchLock);
        thread.swap(s_launch.thread);
    }
    if (thread.joinable()) thread.join();
}

Venlora::Venlora(const VenloraServices& services) : m_services(services)
{
    if (!m_services.pDefaults) m_services.pDefaults = UserDefaults::Standard();
}

void Venlora::_appLaunched()
{
    UserDefaults& defaults = *m_services.pDefaults;
    const std::string& bundleVersion = m_services.settings.bundleVersion;
    std::optional<PlistValue> stored = defaults.Get(kCurrentVersion);
    if (!stored) {
        defaults.Set(kCurrentVersion, PlistValue::String(bundleVersion));
        stored = PlistValue::String(bundleVersion);
    }
    const double now = m_services.pHost->Now();
    bool bPrompt = false;
    if (stored->AsString() == bundleVersion) {
        auto read = [&](const char* pKey) { return defaults.Get(pKey).value_or(PlistValue()); };
        if (LaunchDateOf(read(kLaunchDate)) == 0) defaults.Set(kLaunchDate, PlistValue::Real(now));
        const double elapsed = now - LaunchDateOf(read(kLaunchDate));
        const uint32_t count = LaunchCountOf(read(kLaunchCount));
        defaults.Set(kLaunchCount, PlistValue::Integer(count < kMaxLaunchCount ? count + 1 : count));
        bPrompt = elapsed > kMinSecondsUsed && count >= kMinLaunchCount && !read(kDeclinedToRate).AsBool() &&
                  !read(kRatedCurrentVersion).AsBool() && connectedToNetwork();
    } else {
        defaults.Set(kCurrentVersion, PlistValue::String(bundleVersion));
        defaults.Set(kLaunchDate, PlistValue::Real(now));
        defaults.Set(kLaunchCount, PlistValue::Integer(1));
        defaults.Set(kRatedCurrentVersion, PlistValue::Bool(false));
        defaults.Set(kDeclinedToRate, PlistValue::Bool(false));
    }
    // Written before the prompt is queued, so the counters are on disk whatever the main
    // thread does with it.
    defaults.Synchronize();
    if (bPrompt) m_services.pHost->QueueOnMainThread([pSelf = shared_from_this()] { pSelf->showPrompt(); });
}

bool Venlora::connectedToNetwork()
{
    uint32_t flags = 0;
    if (!m_services.pProbe || !m_services.pProbe->ReadReachabilityFlags(&flags)) {
        WriteDebugOutput("Error. Could not recover network reachability flags\n");
        return false;
    }
    const bool bConnection =
        m_services.pProbe->StartConnection(m_services.settings.networkTestAddress, kNetworkTimeoutSeconds);
    const bool bReachable = (flags & NetworkProbe::kReachable) && !(flags & NetworkProbe::kConnectionRequired);
    return bConnection && ((flags & NetworkProbe::kTransientConnection) || bReachable);
}

XString Venlora::Text(const char* pKey)
{
    if (g_pTextMan) return g_pTextMan->GetText(pKey);
    return XString(("Error: " + std::string(pKey) + " Missing").c_str());
}

void Venlora::showPrompt()
{
    VenloraAlert alert;
    alert.title = Text("FEText.VenloraMessageTitle").c_str();
    alert.cancelButton = Text("FEText.VenloraCancelTitle").c_str();
    alert.otherButtons = {Text("FEText.VenloraRateTitle").c_str(), Text("FEText.VenloraRateLaterTitle").c_str()};
    m_services.pHost->ShowAlert(alert, shared_from_this());
}

std::string Venlora::GetReviewAddress() const
{
    std::string path = kReviewPathTemplate;
    const std::string id = "APP_ID";
    path.replace(path.find(id), id.size(), std::to_string(m_services.settings.appStoreId));
    return "https://" + m_services.settings.storeHost + path;
}

void Venlora::clickedButtonAtIndex(int index)
{
    UserDefaults& defaults = *m_services.pDefaults;
    if (index == 0) {
        defaults.Set(kDeclinedToRate, PlistValue::Bool(true));
    } else if (index == 1) {
        OpenURL(GetReviewAddress().c_str());
        defaults.Set(kRatedCurrentVersion, PlistValue::Bool(true));
    }
    defaults.Synchronize();
}
