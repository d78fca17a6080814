// A local session for tests: every call is written to its log in order, data sent is kept, and
// the test plays the session's reports to the delegate itself, or has them played when the
// session is pumped. Install makes it the
// platform's maker; the newest one made is at hand.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/transport/NetLocalSession.h"

class FakeLocalSession : public NetLocalSession {
public:
    static void Install() { NetLocalSession::s_pfnCreate = &Make; }
    static void Uninstall() { NetLocalSession::s_pfnCreate = nullptr; }

    uint32_t GetPeerId() const override { return 1; }
    void SetAvailable(bool available) override { calls.push_back(available ? "available" : "unavailable"); }
    void Connect(uint32_t peerId, uint32_t timeoutMs) override
    {
        calls.push_back("connect " + std::to_string(peerId) + " " + std::to_string(timeoutMs));
    }
    void CancelConnect(uint32_t peerId) override { calls.push_back("cancel " + std::to_string(peerId)); }
    void DisconnectFromAllPeers() override { calls.push_back("disconnect all"); }
    void DisconnectPeerFromAllPeers(uint32_t peerId) override { calls.push_back("disconnect " + std::to_string(peerId)); }
    void SendDataToAllPeers(const uint8_t* pBytes, uint32_t length) override { sent.emplace_back(pBytes, pBytes + length); }
    void Pump() override
    {
        ++pumps;
        if (onPump) onPump(*this);
    }

    std::string sessionId, displayName;
    Mode mode = Mode::kClient;
    NetLocalSessionDelegate* pDelegate = nullptr;
    std::vector<std::string> calls;
    std::vector<std::vector<uint8_t>> sent;
    uint32_t pumps = 0;
    // What the session reports when pumped.
    std::function<void(FakeLocalSession&)> onPump;
    static inline FakeLocalSession* s_pNewest = nullptr;

private:
    static std::unique_ptr<NetLocalSession> Make(const std::string& sessionId, const std::string& displayName, Mode mode,
                                                 NetLocalSessionDelegate* pDelegate)
    {
        auto session = std::make_unique<FakeLocalSession>();
        session->sessionId = sessionId, session->displayName = displayName, session->mode = mode;
        session->pDelegate = pDelegate;
        s_pNewest = session.get();
        return session;
    }
};
