// The platform's recharge lookup: one HTTP GET of "/config/time" on the advertising server's
// host, on a thread of its own, whose answer becomes the Dodeda Zaziru's recharge minutes.
// Without a host nothing is asked. A failed request (no connection, a time-out, a status other
// than 200, a body over the cap) leaves the minutes as they were. The destructor waits for the
// thread, which the time-outs end.
#pragma once
#include <mutex>
#include <string>
#include <thread>

#include "net/service/GoldenDonkeyTimer.h"
#include "platform/net/HttpGetClient.h"

class GoldenDonkeyTimerImpl : public RechargeLookup {
public:
    static constexpr const char* kPath = "/config/time";

    struct Settings {
        std::string host;  // empty: no request
        uint16_t port = 80;
        HttpGetClient::Options http;
    };

    explicit GoldenDonkeyTimerImpl(Settings settings) : m_Settings(std::move(settings)) {}
    ~GoldenDonkeyTimerImpl() override;
    GoldenDonkeyTimerImpl(const GoldenDonkeyTimerImpl&) = delete;
    GoldenDonkeyTimerImpl& operator=(const GoldenDonkeyTimerImpl&) = delete;

    // Runs the worker on a new thread (once: a second call while one is running waits for it
    // first) and returns at once.
    void StartServerLookup() override;
    // Waits for the worker, if one was started.
    void Join();

private:
    void workerThread();

    const Settings m_Settings;
    std::mutex m_Lock;
    std::thread m_Worker;
};
