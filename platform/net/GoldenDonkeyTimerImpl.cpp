/*
 * Fetches the recharge time over HTTP on a worker thread and passes the parsed minutes to
 * GoldenDonkeyTimer. Starting and joining share one lock, which guards the thread object.
 */
#include "platform/net/GoldenDonkeyTimerImpl.h"

#include "src/core/object/QimDebug.h"

GoldenDonkeyTimerImpl::~GoldenDonkeyTimerImpl() { Join(); }

void GoldenDonkeyTimerImpl::StartServerLookup()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // Assigning to a thread that is still joinable would terminate the program, so the earlier one
    // is joined first, even when it has already finished.
    if (m_Worker.joinable()) m_Worker.join();
    m_Worker = std::thread(&GoldenDonkeyTimerImpl::workerThread, this);
}

void GoldenDonkeyTimerImpl::Join()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // A joined thread is no longer joinable, so a repeated call, such as the destructor's, does
    // nothing.
    if (m_Worker.joinable()) m_Worker.join();
}

void GoldenDonkeyTimerImpl::workerThread()
{
    const HttpGetClient::Answer answer = HttpGetClient::Get(m_Settings.host, m_Settings.port, kPath, m_Settings.http);
    if (!answer.bOk || answer.status != 200) {
        if (answer.bOk) WriteDebugOutputF("Dodeda zaziru cooldown lookup: status %d\n", static_cast<int>(answer.status));
        else WriteDebugOutputF("Dodeda zaziru cooldown lookup: %s\n", answer.error.c_str());
        WriteDebugOutput("\n********** FAILED to get dodeda zaziru cooldown time from server **********\n\n");
        return;
    }
    const int32_t minutes = GoldenDonkeyTimer::ParseMinutes(answer.body);
    GoldenDonkeyTimer::SetRechargeMinutes(minutes);
    WriteDebugOutputF("\n********** Dodeda zaziru cooldown time from server = %d mins **********\n\n",
                      static_cast<int>(minutes));
}
