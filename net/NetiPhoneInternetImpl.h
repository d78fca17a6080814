// The internet transport as the shell sees it, until the transports are built: its socket is
// put to sleep and closed when the application resigns and woken when it comes back; the
// calls are counted.
#pragma once
#include <cstdint>

class NetiPhoneInternetImpl {
public:
    NetiPhoneInternetImpl() { theInstance = this; }
    ~NetiPhoneInternetImpl() { theInstance = nullptr; }
    static inline NetiPhoneInternetImpl* theInstance = nullptr;

    void SleepSocket() { ++m_nSleeps; }
    void disconnectAndCloseSocket() { ++m_nCloses; }
    void WakeUpSocket() { ++m_nWakes; }

    uint32_t m_nSleeps = 0, m_nCloses = 0, m_nWakes = 0;
};
