// Session packets relayed through the test game server between two devices on loopback: the
// session's broadcast through the online transport, the server's relay and the other device's
// receive (one datagram per tick, as the transport's tick takes them), beside bare sendto and
// recvfrom of relay datagrams through the same server by two sockets registered by hand.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/BenchRatios.h"
#include "game/framework/SaveStore.h"
#include "net/transport/NetiPhoneInternet.h"
#include "net/session/tNetBytes.h"
#include "net/session/tNetSession.h"
#include "tests/wpserver/WPTestServer.h"

namespace {

// Packets sent before the server is pumped once, and taken by the receiver in each iteration.
constexpr int kBatch = 16;
constexpr uint8_t kServerHost = 84;

// The length must be at least 2, since the first two bytes are overwritten after the fill; the
// benchmarks pass 11 and 566.
std::vector<uint8_t> Packet(int64_t length)
{
    std::vector<uint8_t> packet(static_cast<size_t>(length), 0x33);
    packet[0] = 4, packet[1] = 40;
    return packet;
}

// A socket that registers and enters a room by hand; the reply to each request is awaited.
struct BareDevice {
    tNetUdpSocket socket;
    uint32_t user = 0, key = 0, room = 0;
    // Finishes and sends the request, then pumps the server and looks for the answer up to 100
    // times. The server runs on this thread, so without the pump no reply would come. An empty
    // vector means none arrived.
    std::vector<uint8_t> Ask(WPTestServer& server, uint8_t* pRequest, uint32_t size)
    {
        WPFinishPacket(pRequest, size);
        socket.Send(pRequest, size);
        uint8_t reply[kWPSearchReplySize];
        uint32_t from = 0;
        uint16_t port = 0;
        for (int tries = 0; tries < 100; ++tries) {
            server.Pump();
            const int32_t n = socket.Receive(reply, sizeof(reply), &from, &port);
            // The copy is capped at the buffer, even if the reported size is larger.
            if (n >= 0) return std::vector<uint8_t>(reply, reply + std::min<int32_t>(n, sizeof(reply)));
            socket.Poll(1);
        }
        return {};
    }
    bool Register(WPTestServer& server, const char* pId)
    {
        if (!socket.Open(0, 0) || !socket.Connect(tNetUdpSocket::Loopback(kServerHost), kWPServerPort)) return false;
        uint8_t p[kWPCreateUserSize];
        WPBeginPacket(p, sizeof(p), eWPT_CREATEUSER);
        WPWriteText(p + 52, pId, 41);
        const std::vector<uint8_t> r = Ask(server, p, sizeof(p));
        // Both fields end at byte 28, so this test also covers the two reads below.
        if (r.size() < 29) return false;
        user = tNetReadU32(r.data() + 20);
        key = tNetReadU32(r.data() + 24);
        return true;
    }
    bool Host(WPTestServer& server)
    {
        uint8_t p[kWPCreateGameSize];
        WPBeginPacket(p, sizeof(p), eWPT_CREATE_GAME);
        tNetWriteU32(p + 20, user);
        tNetWriteU32(p + 24, 2);
        tNetWriteU32(p + 32, key);
        const std::vector<uint8_t> r = Ask(server, p, sizeof(p));
        // A short reply gives room 0, which counts as failure.
        room = r.size() >= 28 ? tNetReadU32(r.data() + 20) : 0;
        return room != 0;
    }
    bool Join(WPTestServer& server, uint32_t game)
    {
        uint8_t p[kWPJoinGameSize];
        WPBeginPacket(p, sizeof(p), eWPT_JOIN_GAME);
        tNetWriteU32(p + 20, user);
        tNetWriteU32(p + 24, game);
        tNetWriteU32(p + 28, key);
        // Set before the answer is known, so callers must go by the return value and not by room.
        room = game;
        return Ask(server, p, sizeof(p)).size() == 156;
    }
};

void BM_OnlineRelay(benchmark::State& state)
{
    SaveStore* store = SaveStore::GetInstance();
    store->SetUInt("WiFiGameMaxPlayers", 2);
    store->SetUInt("WiFiSearchMaxPlayers", 99);
    store->SetUInt("WiFiSearchStyle", 99);
    // The last part of this name must stay equal to kServerHost, or the transports would look for
    // a server where none listens.
    NetiPhoneInternetImpl::SetServerHostName("127.0.0.84");
    WPTestServer server;
    if (!server.Open(tNetUdpSocket::Loopback(kServerHost))) return state.SkipWithError("server port taken");
    NetiPhoneInternet host, joiner;
    // Steps both devices and the server in turn on this thread, at most 5000 rounds. The final
    // done() also accepts a condition met in the last round.
    auto run = [&](auto done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            host.Update();
            joiner.Update();
            server.Pump();
        }
        return done();
    };
    // The joiner needs its user and the host its room before the game id below can be read and
    // joined.
    host.StartNetworkSearch(true);
    if (!run([&] { return joiner.GetImpl()->IsUserCreated() && host.IsConnected(); }))
        return state.SkipWithError("no room");
    joiner.JoinGame(std::to_string(host.GetImpl()->GetGameID()).c_str());
    // Both ends must count one peer before the timing starts, or the first packets could go out
    // with nobody to relay them to.
    if (!run([&] { return host.GetNumPeersConnected() == 1 && joiner.GetNumPeersConnected() == 1; }))
        return state.SkipWithError("no join");
    tNetSession session;
    const std::vector<uint8_t> packet = Packet(state.range(0));
    uint8_t buffer[NetiPhoneAbstract::kMaxPacket];
    int64_t received = 0;
    for (auto _ : state) {
        // Broadcast takes no transport argument and goes through the installed instance, so the
        // host is installed here; the joiner is called directly.
        NetiPhoneAbstract::SetInstanceForTests(&host);
        for (int i = 0; i < kBatch; ++i) session.Broadcast(packet.data(), static_cast<uint32_t>(packet.size()));
        server.Pump();
        for (int i = 0; i < kBatch; ++i) {
            joiner.Update();
            uint32_t size = 0, peer = 0;
            joiner.ReceiveSomeData(buffer, sizeof(buffer), &size, &peer);
            // Counts a receive only when it has the packet's length, so an empty tick adds
            // nothing.
            received += size == packet.size();
        }
    }
    // A tick that took a ping's answer left a relayed packet for the ticks after the loop.
    for (int i = 0; i < 1000 && received < state.iterations() * kBatch; ++i) {
        joiner.Update();
        uint32_t size = 0, peer = 0;
        joiner.ReceiveSomeData(buffer, sizeof(buffer), &size, &peer);
        received += size == packet.size();
    }
    // Cleared while host still exists, since the instance pointer refers to this local.
    NetiPhoneAbstract::SetInstanceForTests(nullptr);
    NetiPhoneInternetImpl::SetServerHostName("");
    if (received != state.iterations() * kBatch) state.SkipWithError("packets lost on loopback");
    state.SetItemsProcessed(received);
}
BENCHMARK(BM_OnlineRelay)->Arg(11)->Arg(566);

void BM_BareRelay(benchmark::State& state)
{
    WPTestServer server;
    if (!server.Open(tNetUdpSocket::Loopback(kServerHost))) return state.SkipWithError("server port taken");
    BareDevice a, b;
    // The order matters: both sockets register first, then a opens the room whose id b joins. The
    // first failure skips the rest.
    if (!a.Register(server, "bare a") || !b.Register(server, "bare b") || !a.Host(server) || !b.Join(server, a.room))
        return state.SkipWithError("no room");
    // Header plus payload, built once and sent unchanged; the payload lengths are those of
    // BM_OnlineRelay.
    std::vector<uint8_t> datagram(kWPPeerDataHeader + static_cast<size_t>(state.range(0)), 0x33);
    WPBeginPacket(datagram.data(), kWPPeerDataHeader, eWPT_PEER_DATA_IN_LOBBY);
    tNetWriteU32(datagram.data() + 20, a.user);
    tNetWriteU32(datagram.data() + 24, a.room);
    uint8_t buffer[1024];
    int64_t received = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) a.socket.Send(datagram.data(), static_cast<uint32_t>(datagram.size()));
        server.Pump();
        uint32_t from = 0;
        uint16_t port = 0;
        // Tries one receive per datagram sent and does not retry, so a missing one shows up in the
        // count after the loop.
        for (int i = 0; i < kBatch; ++i) received += b.socket.Receive(buffer, sizeof(buffer), &from, &port) > 0;
    }
    if (received != state.iterations() * kBatch) state.SkipWithError("packets lost on loopback");
    state.SetItemsProcessed(received);
}
BENCHMARK(BM_BareRelay)->Arg(11)->Arg(566);

}  // namespace

int main(int argc, char** argv)
{
    // Pairs by payload length, so each ratio sets the session and transport work against the bare
    // sockets for equal data.
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_OnlineRelay/11", "BM_BareRelay/11"},
                                    {"BM_OnlineRelay/566", "BM_BareRelay/566"}});
}
