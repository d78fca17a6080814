// The network manager. So far only its flag word, which the rest of the game tests to see
// whether a network match is open (bit 7).
#pragma once
#include <cstdint>

class NetworkMan {
public:
    static constexpr uint32_t kFlagMatchOpen = 7;

    NetworkMan();
    ~NetworkMan();
    NetworkMan(const NetworkMan&) = delete;
    NetworkMan& operator=(const NetworkMan&) = delete;

    // Null while no network manager lives.
    static NetworkMan* GetInstance() { return s_pInstance; }
    bool TestFlag(uint32_t bit) const { return bit < 32 && (m_uFlags >> bit & 1u) != 0; }
    void SetFlag(uint32_t bit, bool on);

    // Whether a network manager exists and has a network match open.
    static bool IsMatchOpen() { return s_pInstance && s_pInstance->TestFlag(kFlagMatchOpen); }

private:
    uint32_t m_uFlags = 0;
    static inline NetworkMan* s_pInstance = nullptr;
};
