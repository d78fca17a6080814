// One device of an online run in a process of its own: wpdevice host|join ADDRESS. The host
// creates a room and, once the joiner is in, sends a 500-byte session packet in the lobby
// until the joiner answers it, hides the room and does the same in the game; the joiner
// searches, joins the first game found and answers every packet. Both then leave the room.
// Ticks come every 2 ms (the transport counts ticks, not time); a run gives up after 20,000.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "game/framework/SaveStore.h"
#include "net/transport/NetiPhoneInternet.h"

namespace {

using Impl = NetiPhoneInternetImpl;
constexpr uint32_t kTicks = 20000;
constexpr uint32_t kPacketBytes = 500;

struct Device {
    NetiPhoneInternet t;
    uint32_t tick = 0;
    // One tick; the kind byte of a received packet (0 when none).
    uint8_t Tick()
    {
        t.Update();
        ++tick;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        uint8_t buffer[NetiPhoneAbstract::kMaxPacket];
        uint32_t size = 0, peer = 0;
        t.ReceiveSomeData(buffer, sizeof(buffer), &size, &peer);
        if (size != kPacketBytes) return 0;
        std::printf("received %u bytes '%c' from %u\n", size, buffer[0], peer);
        return buffer[0];
    }
    template <class Done>
    bool TickUntil(Done done)
    {
        while (!done()) {
            if (tick >= kTicks || t.IsMatchingCancelled() || t.HasRequestTimedOut()) return false;
            Tick();
        }
        return true;
    }
    void Send(uint8_t kind)
    {
        uint8_t packet[kPacketBytes];
        std::memset(packet, kind, sizeof(packet));
        t.SendSomeData(packet, sizeof(packet));
    }
    // Sends the packet every 10 ticks until its answer comes.
    bool SendUntilAnswered(uint8_t kind, uint8_t answer)
    {
        for (uint32_t k = 0; tick < kTicks; ++k) {
            if (k % 10 == 0) Send(kind);
            if (Tick() == answer) return true;
        }
        return false;
    }
    bool Leave()
    {
        t.DisconnectFromNetwork();
        return TickUntil([&] { return t.GetImpl()->GetRoomInfo().m_uGameID == 0; });
    }
};

bool RunHost(Device& d)
{
    d.t.StartNetworkSearch(true);
    if (!d.TickUntil([&] { return d.t.GetNumPeersConnected() == 1; })) return false;
    std::printf("host: room %u has 2 members\n", d.t.GetImpl()->GetGameID());
    if (!d.SendUntilAnswered('L', 'l')) return false;
    d.t.StopAdvertisingGame();
    if (!d.TickUntil([&] { return d.t.GetImpl()->GetRoomInfo().m_bHidden != 0; })) return false;
    std::printf("host: room hidden\n");
    if (!d.SendUntilAnswered('G', 'g')) return false;
    // The joiner leaves first; the host stays until it has gone.
    if (!d.TickUntil([&] { return d.t.GetNumPeersConnected() == 0; })) return false;
    return d.Leave();
}

bool RunJoiner(Device& d)
{
    uint8_t last = 0;
    for (uint32_t attempt = 0; attempt < 20 && d.t.GetNumFoundGames() == 0; ++attempt) {
        d.t.StartNetworkSearch(false);
        if (!d.TickUntil([&] { return d.t.GetImpl()->GetMatchingState() == Impl::eMatchingIdle; })) return false;
        for (uint32_t k = 0; k < 100 && d.t.GetNumFoundGames() == 0; ++k) d.Tick();
    }
    if (d.t.GetNumFoundGames() == 0) return false;
    const std::string id = d.t.GetFoundGame(0)->pPeerId;
    std::printf("joiner: found \"%s\"\n", d.t.GetFoundGame(0)->pPeerDescription.c_str());
    d.t.JoinGame(id.c_str());
    while (d.tick < kTicks && last != 'G') {
        const uint8_t kind = d.Tick();
        if (kind == 'L' || kind == 'G') d.Send(static_cast<uint8_t>(kind + 32));
        if (kind) last = kind;
    }
    // Answers the game packets that are still on their way, then leaves.
    for (uint32_t k = 0; k < 50; ++k)
        if (d.Tick() == 'G') d.Send('g');
    return last == 'G' && d.Leave();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "host") && std::strcmp(argv[1], "join"))) {
        std::fprintf(stderr, "usage: wpdevice host|join ADDRESS\n");
        return 2;
    }
    const bool host = !std::strcmp(argv[1], "host");
    NetiPhoneInternetImpl::SetServerHostName(argv[2]);
    SaveStore* store = SaveStore::GetInstance();
    store->SetUInt("WiFiGameMaxPlayers", 2);
    store->SetUInt("WiFiGameStyle", 1);
    store->SetString("WiFiGameName", "Online Loop");
    store->SetUInt("WiFiSearchMaxPlayers", 99);
    store->SetUInt("WiFiSearchStyle", 99);
    Device d;
    const bool ok = host ? RunHost(d) : RunJoiner(d);
    std::printf("%s %s after %u ticks\n", host ? "host" : "joiner", ok ? "done" : "failed", d.tick);
    return ok ? 0 : 1;
}
