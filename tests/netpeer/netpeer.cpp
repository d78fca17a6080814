// A device of a network match in a process of its own, for runs of several processes on
// loopback: the network manager on the peer-to-peer transport and the local session, a main
// thread that pumps the session and sends one packet per 32 ms frame, and a logic thread that
// runs the manager every 20 ms under the logic lock. In place of the lobby screens it hosts or
// joins, accepts every player, publishes a set-up and starts once all are there; in place of
// the game it plays scripted turns: the owner's device sends pad states, every device folds
// the pad states of the turn into its game state, and each turn's hand-over prints the turn
// number and the CRC-32 of both snapshot blocks; a session that ends prints its last message.
//   netpeer --address N (--host | --join) --devices D --turns T [--flip-at K] [--probe N PORT]
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/framework/SaveStore.h"
#include "game/framework/TaskMan.h"
#include "net/transport/NetPeerToPeer.h"
#include "net/transport/NetPeerToPeerImpl.h"
#include "net/NetworkLink.h"
#include "net/NetworkMan.h"
#include "net/session/tNetDataGram.h"
#include "net/transport/tNetFoundGame.h"
#include "net/session/tNetMirror.h"
#include "net/session/tNetSession.h"
#include "net/session/tNetThrottle.h"
#include "platform/net/LocalUdpSession.h"
#include "tests/net/NetTestSnapshot.h"

namespace {

constexpr uint32_t kTurnTicks = 25;
constexpr uint32_t kGraceTicks = 150;

struct Options {
    uint8_t address = 1;
    bool host = false;
    uint32_t devices = 2;
    uint32_t turns = 10;
    // After that hand-over one byte of the landscape is flipped (none: -1).
    int32_t flipAt = -1;
    // Where a joiner looks for the host (a fault proxy may stand between).
    LocalUdpSession::Endpoint probe{tNetUdpSocket::Loopback(1), LocalUdpSession::kDefaultPort};
};

uint32_t Crc(const std::vector<uint8_t>& b) { return static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), b.data(), static_cast<uInt>(b.size()))); }

NetTestGame g_Game;
NetTestSnapshot g_Local(g_Game), g_Working(g_Game);

// The game's step of a pad state: its buttons move the state.
void Apply(uint32_t buttons)
{
    std::vector<uint8_t>& s = g_Game.taskState;
    for (uint32_t i = 0; i < 4; ++i) s[(buttons * 7 + i * 131) % s.size()] ^= static_cast<uint8_t>(buttons >> (8 * i));
}

class Device {
public:
    explicit Device(const Options& o) : m_Options(o), m_Transport(&m_Impl) {}

    // One 20 ms update and the script; false once the run is over.
    bool Tick()
    {
        const bool following = m_Man.GetState() == &NetworkMan::UpdateRTurn;
        if (following) m_Throttle.Update(20);
        if (!following || m_Throttle.GetSpeed() != 0.0f) m_Tasks.m_uGameTime += 20;
        g_Game.Tick();
        NetiPhoneAbstract::SetInstanceForTests(&m_Transport);
        m_Man.TimedUpdate(0);
        return Script();
    }
    NetPeerToPeerImpl& Impl() { return m_Impl; }

    void Start()
    {
        m_Man.SetThrottleForTests(&m_Throttle);
        const std::string name = m_Options.host ? "host" : "joiner" + std::to_string(m_Options.address);
        const char* names[] = {name.c_str()};
        m_Man.AddLocalPlayers(1, names, names);
        NetiPhoneAbstract::SetInstanceForTests(&m_Transport);
        if (m_Options.host)
            m_Man.HostGame(name.c_str());
        else
            m_Man.SearchForGames();
    }

private:
    bool Script()
    {
        NetworkMan& m = m_Man;
        if (m.GetCurrentMessage()) m_uLastMessage = m.GetCurrentMessage();
        if (m.TestFlag(kNetworkIdle) && m_bStarted) {
            std::printf("session ended with message %u\n", m_uLastMessage);
            return false;
        }
        m_bStarted = true;
        if (tNetPlayer* p = m.GetPendingJoinRequest()) m.AcceptPlayer(p->GetPlayerKey());
        if (!m_Options.host && m.GetStateNumber() == 3 && m.GetNumFoundGames() > 0 && !m_bJoined) {
            m_bJoined = true;
            m.JoinGame(m.GetFoundGame(0)->GetName());
        }
        if (m.GetState() == &NetworkMan::UpdateLobby && m.GetNumPlayers() == m_Options.devices && !m_bInLobby) {
            m_bInLobby = true;
            // The set-up, as the lobby would publish it, and its sender.
            const uint8_t setUp[] = {1, 2, 3, 4};
            if (m_Options.host)
                m.GetMirror()->SetData(setUp, sizeof(setUp));
            else if (const tNetPlayer* lead = m.GetPlayerById(64))
                m.GetMirror()->SetSender(lead->GetAddress());
            m.RequestEndMatch();
        }
        if (m.GetState() == &NetworkMan::UpdateLobbyDone && m_Options.host && !m_bStartAsked) {
            m_bStartAsked = true;
            m.RequestStartGame();
        }
        if (m.TestFlag(kNetworkLoading) && !m_bLoaded) {
            m_bLoaded = true;
            m.LoadingComplete();
        }
        const bool waiting = m.GetState() == &NetworkMan::UpdateTurnWait;
        if (waiting && m_bInTurn) {
            m_bInTurn = false;
            // Applied to the snapshot's copy at the next capture, as the game's state.
            std::printf("turn %u crc %08x %08x\n", m_uTurn, Crc(g_Game.landscape), Crc(g_Game.taskState));
            // A fault of this device alone: the next resync must repair it.
            if (static_cast<int32_t>(m_uTurn) == m_Options.flipAt) g_Game.landscape[100] ^= 0x40;
            ++m_uTurn;
        }
        if (waiting && m.GetRequestedAction() == kNetActionNone && !m_bInTurn) {
            if (m_uTurn == m_Options.turns) {
                // The others may still wait for the last turn's end: it goes on being sent.
                if (m_uGrace == 0) std::printf("done after %u restores\n", g_Game.nRestores);
                return ++m_uGrace < kGraceTicks;
            }
            // The owners take turns by id, highest first.
            std::vector<uint8_t> ids;
            for (uint32_t i = 0; i < m.GetNumPlayers(); ++i) ids.push_back(m.GetPlayer(i)->GetId());
            std::sort(ids.rbegin(), ids.rend());
            m_uTick = 0;
            m_bInTurn = true;
            m.BeginTurn(ids[m_uTurn % ids.size()]);
        }
        if (m.GetState() == &NetworkMan::UpdateLTurn) {
            if (m_uTick < kTurnTicks && m_uTick % 3 != 2) {
                tNetDataGramPadState d;
                d.SetButtons(m_uTurn * 1000 + m_uTick + 1);
                m.SendDatagram(d);
                Apply(d.GetButtons());
            }
            if (++m_uTick == kTurnTicks + 5) m.EndTurn();
        }
        if (m.GetState() == &NetworkMan::UpdateRTurn) {
            const uint8_t kind = m.HasDatagram();
            if (kind == kNetDataGramPadState) Apply(m.Recv()->GetButtons());
            if (kind == kNetDataGramTurnEnd) m.EndTurn();
        }
        return true;
    }

    Options m_Options;
    TaskMan m_Tasks;
    tNetThrottle m_Throttle;
    NetPeerToPeerImpl m_Impl;
    NetPeerToPeer m_Transport;
    NetworkMan m_Man;
    bool m_bStarted = false, m_bJoined = false, m_bInLobby = false, m_bStartAsked = false, m_bLoaded = false;
    bool m_bInTurn = false;
    uint32_t m_uTurn = 0, m_uTick = 0, m_uGrace = 0, m_uLastMessage = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    // Line by line, so that a killed device leaves what it printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--host") o.host = true;
        else if (a == "--join") o.host = false;
        else if (a == "--address" && more) o.address = static_cast<uint8_t>(std::atoi(argv[++i]));
        else if (a == "--devices" && more) o.devices = static_cast<uint32_t>(std::atoi(argv[++i]));
        else if (a == "--turns" && more) o.turns = static_cast<uint32_t>(std::atoi(argv[++i]));
        else if (a == "--flip-at" && more) o.flipAt = std::atoi(argv[++i]);
        else if (a == "--probe" && i + 2 < argc) {
            o.probe.address = tNetUdpSocket::Loopback(static_cast<uint8_t>(std::atoi(argv[++i])));
            o.probe.port = static_cast<uint16_t>(std::atoi(argv[++i]));
        }
        else {
            std::fprintf(stderr, "netpeer: %s: unknown argument\n", a.c_str());
            return 2;
        }
    }
    SaveStore* store = SaveStore::GetInstance();
    store->SetUInt("WiFiGameStyle", 2, true);
    store->SetUInt("WiFiGameMaxPlayers", o.devices, true);
    store->SetString("WiFiGameName", "netpeer", true);
    LocalUdpSession::Settings settings;
    settings.address = tNetUdpSocket::Loopback(o.address);
    settings.probes = {o.probe};
    LocalUdpSession::Install(settings);
    NetiPhoneAbstract::SetPeerToPeer(true);
    tNetSession::m_bNetworkInit = 1;
    g_Game.landscape = NetTestPattern(4000, 7);
    g_Game.taskState = NetTestPattern(1500, 8);
    NetworkLink::s_pfnGetSnapshots = [](tNetSnapshot** ppLocal, tNetSnapshot** ppWorking) {
        *ppLocal = &g_Local, *ppWorking = &g_Working;
    };

    auto device = std::make_unique<Device>(o);
    std::mutex logicLock;
    std::atomic<bool> running = true;
    {
        std::lock_guard<std::mutex> hold(logicLock);
        device->Start();
    }
    std::thread logic([&] {
        auto next = std::chrono::steady_clock::now();
        while (running) {
            next += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(next);
            std::lock_guard<std::mutex> hold(logicLock);
            if (!device->Tick()) running = false;
        }
    });
    // The frame routine: the session's reports and one packet a frame, before the logic lock.
    auto next = std::chrono::steady_clock::now();
    while (running) {
        next += std::chrono::milliseconds(32);
        std::this_thread::sleep_until(next);
        device->Impl().pumpSession();
        device->Impl().sendNextDataInQueue();
    }
    logic.join();
    return 0;
}
