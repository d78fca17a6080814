// The Dodeda Zaziru's recharge period as the turn logic sees it, until the lookup on its worker
// thread is built: the period in seconds that the server gave, 3,600 while none was fetched.
#pragma once

class GoldenDonkeyTimer {
public:
    static constexpr double kDefaultRechargeSeconds = 3600.0;

    static GoldenDonkeyTimer* GetInstance()
    {
        static GoldenDonkeyTimer s_timer;
        return &s_timer;
    }
    double GetRechargeSeconds() const { return m_dRechargeSeconds; }

    double m_dRechargeSeconds = kDefaultRechargeSeconds;
};
