/*
 * Starts the server lookup once and turns the minutes it leaves in a static atomic into seconds.
 * Nothing waits for the answer: GetRechargeSeconds reads the minutes afresh on each call.
 */
#include "net/service/GoldenDonkeyTimer.h"

#include "src/core/object/QimDebug.h"

namespace {
std::atomic<RechargeLookup*> s_pLookup{nullptr};
}

GoldenDonkeyTimer* GoldenDonkeyTimer::GetInstance()
{
    static GoldenDonkeyTimer s_timer;
    return &s_timer;
}

void GoldenDonkeyTimer::StartLookup()
{
    if (m_bLookupStarted) return;
    // Set even when no lookup is installed, so SetLookup has to come before the first StartLookup;
    // afterwards only Reset allows another start.
    m_bLookupStarted = true;
    if (RechargeLookup* pLookup = s_pLookup.load()) pLookup->StartServerLookup();
}

double GoldenDonkeyTimer::GetRechargeSeconds() const
{
    // Read once, so the zero test and the product use the same value even if an answer arrives
    // between them; 90 minutes give 5,400 seconds.
    const int32_t minutes = GetRechargeMinutes();
    return minutes == 0 ? kDefaultRechargeSeconds : static_cast<double>(minutes) * 60.0;
}

int32_t GoldenDonkeyTimer::ParseMinutes(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) bNegative = text[i++] == '-';
    // Digits stop counting once the value passes 10,080, so it peaks at 100,809 and cannot
    // overflow however long the text is. "-99999" reaches 99,999 and comes out as -10,080.
    int64_t value = 0;
    bool bClamped = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Past the cap the remaining digits only make it larger.
        if (value <= kMaxRechargeMinutes) value = value * 10 + (text[i] - '0');
    }
    if (value > kMaxRechargeMinutes) {
        value = kMaxRechargeMinutes;
        bClamped = true;
    }
    if (bClamped)
        WriteDebugOutputF("Dodeda zaziru cooldown time from server is out of range; taken as %d mins\n",
                          static_cast<int>(bNegative ? -value : value));
    return static_cast<int32_t>(bNegative ? -value : value);
}

RechargeLookup* GoldenDonkeyTimer::SetLookup(RechargeLookup* pLookup) { return s_pLookup.exchange(pLookup); }

void GoldenDonkeyTimer::Reset()
{
    m_bLookupStarted = false;
    SetRechargeMinutes(0);
}
