// The Dodeda Zaziru's recharge period, looked up once per run on the maker's server: the
// platform's lookup (GoldenDonkeyTimerImpl) runs on a background thread and leaves the
// minutes of the answer here; until an answer arrives, and when none comes, the period is an
// hour. The minutes are one atomic 32-bit value, so a late answer counts from the next call.
#pragma once
#include <atomic>
#include <cstdint>
#include <string_view>

// The platform's side: starts the fetch and returns at once.
class RechargeLookup {
public:
    virtual ~RechargeLookup() = default;
    virtual void StartServerLookup() = 0;
};

class GoldenDonkeyTimer {
public:
    static constexpr double kDefaultRechargeSeconds = 3600.0;
    // Seven days: a larger answer (either way) is taken as this.
    static constexpr int32_t kMaxRechargeMinutes = 10080;

    static GoldenDonkeyTimer* GetInstance();

    // Starts the lookup the first time in a run; later calls do nothing. Without an installed
    // lookup nothing is asked and the default period stands.
    void StartLookup();
    bool IsLookupStarted() const { return m_bLookupStarted; }
    // The recharge minutes x 60, or 3,600 while they are 0. A negative answer gives a negative
    // period (the turn logic then uses the default).
    double GetRechargeSeconds() const;

    // The server's text: its leading decimal integer (after blanks, with an optional sign),
    // read in 64 bits and clamped to +-kMaxRechargeMinutes (logged); 0 without one.
    static int32_t ParseMinutes(std::string_view text);
    // From the lookup's thread.
    static void SetRechargeMinutes(int32_t minutes) { s_nRechargeMinutes.store(minutes, std::memory_order_release); }
    static int32_t GetRechargeMinutes() { return s_nRechargeMinutes.load(std::memory_order_acquire); }

    // The lookup StartLookup uses (null: none); the previous one. Not owned.
    static RechargeLookup* SetLookup(RechargeLookup* pLookup);
    // A new run for tests: not started, no minutes.
    void Reset();

private:
    bool m_bLookupStarted = false;
    static inline std::atomic<int32_t> s_nRechargeMinutes{0};
};
