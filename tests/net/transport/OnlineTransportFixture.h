// The online transport against a server on 127.0.0.N port 6681 (each test its own N from 60
// on, since the tests run in parallel): either a raw socket the test answers by hand, or the
// test game server pumped after every tick. The save store starts empty but for the lobby
// choices, and the reachability monitor works for real.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "net/transport/NetiPhoneInternet.h"
#include "net/session/tNetBytes.h"
#include "net/transport/tNetUdpSocket.h"
#include "tests/wpserver/WPTestServer.h"

class OnlineTransportFixture : public ::testing::Test {
protected:
    // Sets the host before any transport of the test is made.
    void UseHost(uint8_t n)
    {
        m_uHost = n;
        SaveStore::Reset();
        SaveStore* store = SaveStore::GetInstance();
        store->SetString("RSUIString", "");
        store->SetUInt("WiFiGameMaxPlayers", 4);
        store->SetUInt("WiFiGameStyle", 3);
        store->SetString("WiFiGameName", "Loop Game");
        store->SetInt("WiFiGameIsPrivate", 0);
        store->SetUInt("WiFiSearchMaxPlayers", 99);
        store->SetUInt("WiFiSearchStyle", 99);
        SetDeviceType(7);
        NetiPhoneInternetImpl::SetServerHostName(("127.0.0." + std::to_string(n)).c_str());
    }
    void TearDown() override
    {
        NetiPhoneInternetImpl::SetServerHostName("");
        Reachability::SetOverrideForTests(Reachability::Override::kNone);
    }
    // The raw server socket.
    bool OpenRaw() { return m_Raw.Open(tNetUdpSocket::Loopback(m_uHost), 6681); }
    // Every datagram waiting at the raw socket, in order; remembers the last sender.
    std::vector<std::vector<uint8_t>> ReadRaw()
    {
        std::vector<std::vector<uint8_t>> all;
        uint8_t buffer[2048];
        for (int32_t n; (n = m_Raw.Receive(buffer, sizeof(buffer), &m_uClientAddress, &m_uClientPort)) >= 0;)
            all.emplace_back(buffer, buffer + n);
        return all;
    }
    // A reply of that type and size from the raw socket, the fields set by the caller.
    static std::vector<uint8_t> Reply(uint32_t type, uint32_t size)
    {
        std::vector<uint8_t> r(size, 0);
        std::memcpy(r.data(), "KVTRBLQ ", 8);
        tNetWriteU32(r.data() + 8, 0x00010019);
        tNetWriteU32(r.data() + 16, type);
        return r;
    }
    void SendRaw(const std::vector<uint8_t>& bytes)
    {
        m_Raw.SendTo(m_uClientAddress, m_uClientPort, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    // Ticks the transport, counting the requests the raw socket hears at each tick.
    std::vector<uint32_t> TicksWithRequests(NetiPhoneInternet& t, uint32_t ticks)
    {
        std::vector<uint32_t> at;
        for (uint32_t i = 0; i < ticks; ++i) {
            t.Update();
            for (size_t k = ReadRaw().size(); k > 0; --k) at.push_back(i);
        }
        return at;
    }
    // Ticks every transport and pumps the test server after each, n times.
    void Run(std::vector<NetiPhoneInternet*> transports, WPTestServer& server, uint32_t ticks)
    {
        for (uint32_t i = 0; i < ticks; ++i)
            for (NetiPhoneInternet* t : transports) {
                t->Update();
                server.Pump();
            }
    }
    // Ticks until the condition holds, at most that many ticks; whether it held.
    template <class Done>
    bool RunUntil(std::vector<NetiPhoneInternet*> transports, WPTestServer& server, Done done, uint32_t ticks = 2000)
    {
        for (uint32_t i = 0; i < ticks && !done(); ++i) Run(transports, server, 1);
        return done();
    }
    // Creates the user of a transport through the raw socket's hand-made reply.
    void CreateUserByHand(NetiPhoneInternet& t, uint32_t userId, uint32_t key)
    {
        for (uint32_t i = 0; i < 153 && ReadRaw().empty(); ++i) t.Update();
        std::vector<uint8_t> r = Reply(9, 32);
        tNetWriteU32(r.data() + 20, userId);
        tNetWriteU32(r.data() + 24, key);
        SendRaw(r);
        t.Update();
    }

    uint8_t m_uHost = 0;
    tNetUdpSocket m_Raw;
    uint32_t m_uClientAddress = 0;
    uint16_t m_uClientPort = 0;
};
