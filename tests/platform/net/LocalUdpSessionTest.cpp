// The local session over UDP on loopback: sessions on 127.0.0.1 to 3 with free ports and one
// fake clock; every step moves the clock by 20 ms and pumps each session.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/net/LocalUdpSession.h"

namespace {

// Fake milliseconds shared by every session here. Nothing sets the clock back between tests, so a
// test may rely on time that has passed but not on the value itself.
uint32_t g_uNow = 1000;
uint32_t FakeNow() { return g_uNow; }

// Keeps each report in the order it came and removes none, so a test can check both the newest
// state and that nothing further was reported. Received bytes are copied, which lets them be
// compared after the callback has returned.
struct Recorder : NetLocalSessionDelegate {
    bool OnConnectionRequest(uint32_t peerId) override
    {
        // Noted before the answer is given, so a denied request counts too.
        requests.push_back(peerId);
        return accept;
    }
    void OnPeerStateChange(uint32_t peerId, const std::string& name, int32_t state) override
    {
        states.emplace_back(peerId, name, state);
    }
    void OnReceiveData(const uint8_t* pBytes, uint32_t length, uint32_t peerId) override
    {
        data.emplace_back(peerId, std::vector<uint8_t>(pBytes, pBytes + length));
    }
    void OnFailure(int32_t code, const char*) override { failures.push_back(code); }
    // The last state reported for the peer, -1 when none was.
    int32_t StateOf(uint32_t peerId) const
    {
        // Searched from the back, because a peer has one entry for each report and the newest one
        // counts.
        for (auto it = states.rbegin(); it != states.rend(); ++it)
            if (std::get<0>(*it) == peerId) return std::get<2>(*it);
        return -1;
    }

    bool accept = true;
    std::vector<uint32_t> requests;
    std::vector<std::tuple<uint32_t, std::string, int32_t>> states;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> data;
    std::vector<int32_t> failures;
};

// Holds the devices of one test and moves them through time together. A host has to be added
// before its browsers, because Browser copies the host's port into its probes.
class LocalSession : public testing::Test {
protected:
    // The session is given a pointer to the recorder. Members are destroyed in reverse order, so
    // the session goes first and its recorder outlives it.
    struct Device {
        Recorder recorder;
        std::unique_ptr<LocalUdpSession> session;
    };

    // A host on 127.0.0.1 under the session id.
    Device& Host(const char* pSessionId = "Pellums.app1.0", const char* pName = "tag0000ZCGame")
    {
        LocalUdpSession::Settings s;
        s.address = tNetUdpSocket::Loopback(1);
        // Port 0 lets the system choose a free one; Add reads the real number back from the
        // socket.
        s.port = 0;
        s.pfnNow = &FakeNow;
        return Add(s, pSessionId, pName, NetLocalSession::Mode::kServer);
    }
    // A browser on 127.0.0.n that probes the first host (and a port where nothing listens).
    Device& Browser(uint8_t n, const char* pSessionId = "Pellums.app1.0")
    {
        LocalUdpSession::Settings s;
        s.address = tNetUdpSocket::Loopback(n);
        s.port = 0;
        s.pfnNow = &FakeNow;
        // m_uHostPort is read here and now: a browser made before the host would probe port 1 and
        // find no one.
        s.probes = {{tNetUdpSocket::Loopback(9), 9}, {tNetUdpSocket::Loopback(1), m_uHostPort}};
        // For n = 2 the name is "tag0002FFdevice 2", which later tests compare in full.
        return Add(s, pSessionId, "tag000" + std::to_string(n) + "FFdevice " + std::to_string(n),
                   NetLocalSession::Mode::kClient);
    }
    Device& Add(const LocalUdpSession::Settings& s, const std::string& id, const std::string& name, NetLocalSession::Mode mode)
    {
        // Each device lives on the heap, so the returned reference and the recorder's address stay
        // good when the vector grows.
        auto d = std::make_unique<Device>();
        d->session = std::make_unique<LocalUdpSession>(s, id, name, mode, &d->recorder);
        EXPECT_TRUE(d->session->IsOpen());
        d->session->SetAvailable(true);
        if (mode == NetLocalSession::Mode::kServer) m_uHostPort = d->session->GetSocket().GetPort();
        m_Devices.push_back(std::move(d));
        return *m_Devices.back();
    }
    // Two rounds at the same clock value: what a later device sends in the first round can be read
    // by an earlier one in the second. With the host added first, a browser's probe and the host's
    // answer fit into one step.
    void Step(uint32_t ms = 20)
    {
        g_uNow += ms;
        for (int round = 0; round < 2; ++round)
            for (auto& d : m_Devices)
                if (d->session) d->session->Pump();
    }
    void Run(uint32_t ms)
    {
        // Time passes in whole steps of 20 ms, so a length is rounded up: 2980 gives 149 steps,
        // 2990 would give 150.
        for (uint32_t t = 0; t < ms; t += 20) Step();
    }
    // The browser connects to the host and both see it connected.
    void Join(Device& browser, Device& host)
    {
        // Gives the browser time to hear of the host before it asks to connect.
        Run(100);
        browser.session->Connect(host.session->GetPeerId(), 80000);
        browser.session->SetAvailable(false);
        Run(100);
        // A failed ASSERT leaves only this helper, and the calling test goes on. ASSERT also needs
        // a function that returns void.
        ASSERT_EQ(browser.recorder.StateOf(host.session->GetPeerId()), kNetPeerConnected);
        ASSERT_EQ(host.recorder.StateOf(browser.session->GetPeerId()), kNetPeerConnected);
    }

    std::vector<std::unique_ptr<Device>> m_Devices;
    uint16_t m_uHostPort = 1;
};

TEST_F(LocalSession, ABrowserSeesTheHostAvailableThenUnavailableWhenItGoes)
{
    Device& host = Host();
    Device& browser = Browser(2);
    Step();
    // Asserted, since the next line reads the first entry and there must be one.
    ASSERT_EQ(browser.recorder.states.size(), 1u);
    EXPECT_EQ(browser.recorder.states[0], std::make_tuple(host.session->GetPeerId(), std::string("tag0000ZCGame"), 0));
    EXPECT_NE(host.session->GetPeerId(), 0u);
    // Answers keep it available; a host that stops advertising answers no more.
    Run(5000);
    // Still one entry after five seconds: repeated answers with the same state are not reported
    // again.
    EXPECT_EQ(browser.recorder.states.size(), 1u);
    host.session->SetAvailable(false);
    // The two runs bracket the loss: nothing is reported 2980 ms after the host falls silent, and
    // by 3020 ms it is unavailable.
    Run(2980);
    EXPECT_EQ(browser.recorder.states.size(), 1u);
    Run(40);
    EXPECT_EQ(browser.recorder.StateOf(host.session->GetPeerId()), kNetPeerUnavailable);
    host.session->SetAvailable(true);
    Run(600);
    EXPECT_EQ(browser.recorder.StateOf(host.session->GetPeerId()), kNetPeerAvailable);
    // A browser that only probes is no peer of the host, so the host has nothing to report.
    EXPECT_TRUE(host.recorder.states.empty());
}

TEST_F(LocalSession, OtherBuildVersionsAreNotSeen)
{
    Device& host = Host("Pellums.app1.1");
    Device& browser = Browser(2, "Pellums.app1.0");
    Run(2000);
    EXPECT_TRUE(browser.recorder.states.empty());
    // The count shows that probes did arrive and were turned away. Without it, the empty list
    // above could also mean that no packet got through.
    EXPECT_GT(host.session->GetNumIgnored(), 0u);
}

TEST_F(LocalSession, TheHostIntroducesItsPeersSoEveryoneHearsEveryone)
{
    Device& host = Host();
    Device& a = Browser(2);
    Device& b = Browser(3);
    Join(a, host);
    Join(b, host);
    const uint32_t h = host.session->GetPeerId(), ia = a.session->GetPeerId(), ib = b.session->GetPeerId();
    // The host is asked once for each browser, in the order they joined.
    EXPECT_EQ(host.recorder.requests, (std::vector<uint32_t>{ia, ib}));
    // Neither browser called Connect for the other. As a joined before b existed to the host, a
    // can have learned of b only after b's own join.
    EXPECT_EQ(a.recorder.StateOf(ib), kNetPeerConnected);
    EXPECT_EQ(b.recorder.StateOf(ia), kNetPeerConnected);
    // The host keeps each browser's whole name; the browsers learn each other's from it.
    EXPECT_EQ(std::get<1>(host.recorder.states[0]), "tag0002FFdevice 2");
    // The newest report b holds is about a, as b met the host first.
    EXPECT_EQ(std::get<1>(b.recorder.states.back()), "tag0002FFdevice 2");
    const uint8_t bytes[] = {4, 5, 6};
    // Host and b must each get one copy under a's own id, and a must not hear itself.
    a.session->SendDataToAllPeers(bytes, sizeof(bytes));
    Step();
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> fromA = {{ia, {4, 5, 6}}};
    EXPECT_EQ(host.recorder.data, fromA);
    EXPECT_EQ(b.recorder.data, fromA);
    EXPECT_TRUE(a.recorder.data.empty());
    // Heartbeats keep every link through a long quiet time.
    Run(20000);
    for (Device* d : {&host, &a, &b})
        for (const auto& s : d->recorder.states) EXPECT_NE(std::get<2>(s), kNetPeerDisconnected);
    // The host drops a: a loses the host, b loses a.
    host.session->DisconnectPeerFromAllPeers(ia);
    Step();
    EXPECT_EQ(host.recorder.StateOf(ia), kNetPeerDisconnected);
    EXPECT_EQ(a.recorder.StateOf(h), kNetPeerDisconnected);
    EXPECT_EQ(b.recorder.StateOf(ia), kNetPeerDisconnected);
    // Only the links to a end; b and the host stay connected.
    EXPECT_EQ(b.recorder.StateOf(h), kNetPeerConnected);
}

TEST_F(LocalSession, ADeniedRequestDisconnectsTheBrowser)
{
    Device& host = Host();
    // Set before any request can come, as the recorder answers with the value it holds at that
    // moment.
    host.recorder.accept = false;
    Device& browser = Browser(2);
    Run(100);
    browser.session->Connect(host.session->GetPeerId(), 80000);
    Run(100);
    EXPECT_EQ(browser.recorder.StateOf(host.session->GetPeerId()), kNetPeerDisconnected);
    EXPECT_EQ(host.recorder.requests.size(), 1u);
    // A denied browser never became a peer, so not even a disconnect is reported to the host.
    EXPECT_TRUE(host.recorder.states.empty());
    // Data of a peer that is not connected goes nowhere.
    const uint8_t byte = 1;
    browser.session->SendDataToAllPeers(&byte, 1);
    Step();
    EXPECT_TRUE(host.recorder.data.empty());
}

TEST_F(LocalSession, AConnectionGivesUpAfterEightySeconds)
{
    Device& host = Host();
    Device& browser = Browser(2);
    Run(100);
    // Read while the session exists; the id is needed after it is gone.
    const uint32_t h = host.session->GetPeerId();
    // The host goes without a word.
    m_Devices[0]->session.reset();
    browser.session->Connect(h, 80000);
    browser.session->SetAvailable(false);
    Run(79980);
    // The one entry is the first sighting. The host has been silent far longer than the three
    // seconds that make it unavailable, yet a browser that is connecting reports nothing until its
    // 80000 ms are over: not at 79980, but by 80020.
    EXPECT_EQ(browser.recorder.states.size(), 1u);
    Run(40);
    EXPECT_EQ(browser.recorder.StateOf(h), kNetPeerDisconnected);
}

TEST_F(LocalSession, ASilentPeerIsDisconnectedAfterFiveSeconds)
{
    Device& host = Host();
    Device& browser = Browser(2);
    Join(browser, host);
    const uint32_t b = browser.session->GetPeerId();
    // Heard last at most one heartbeat before it went.
    m_Devices[1]->session.reset();
    Run(4480);
    EXPECT_EQ(host.recorder.StateOf(b), kNetPeerConnected);
    Run(540);
    EXPECT_EQ(host.recorder.StateOf(b), kNetPeerDisconnected);
}

TEST_F(LocalSession, StrangersAreIgnored)
{
    Device& host = Host();
    Device& browser = Browser(2);
    Join(browser, host);
    tNetUdpSocket stranger;
    ASSERT_TRUE(stranger.Open(tNetUdpSocket::Loopback(4), 0));
    uint8_t buffer[64];
    LocalUdpSession::Packet p;
    p.kind = LocalUdpSession::kData;
    p.sessionId = "Pellums.app1.0";
    const uint8_t bytes[] = {9};
    p.pData = bytes;
    p.dataLength = 1;
    // Another peer's id from another address, and an unknown id.
    for (uint32_t sender : {browser.session->GetPeerId(), 1234u}) {
        p.sender = sender;
        const uint32_t n = LocalUdpSession::WritePacket(p, buffer, sizeof(buffer));
        ASSERT_GT(n, 0u);
        stranger.SendTo(tNetUdpSocket::Loopback(1), m_uHostPort, buffer, n);
    }
    // Three bytes are fewer than the four of the magic, so this cannot hold even the start of a
    // head.
    const uint8_t junk[] = {'Q', 'L', 'S'};
    stranger.SendTo(tNetUdpSocket::Loopback(1), m_uHostPort, junk, sizeof(junk));
    // Read after sending but before the step: the datagrams wait in the socket until Pump reads
    // them, so the three are not in this count yet.
    const uint32_t before = host.session->GetNumIgnored();
    Step();
    EXPECT_TRUE(host.recorder.data.empty());
    EXPECT_EQ(host.session->GetNumIgnored(), before + 3);
}

TEST_F(LocalSession, ASessionThatCannotBindFailsOnce)
{
    Recorder recorder;
    LocalUdpSession::Settings s;
    s.address = 0x0A000001;  // off the machine
    LocalUdpSession session(s, "id", "name", NetLocalSession::Mode::kServer, &recorder);
    EXPECT_FALSE(session.IsOpen());
    session.Pump();
    session.Pump();
    // One entry after two pumps: the failure is reported once and not again at each pump.
    EXPECT_EQ(recorder.failures, std::vector<int32_t>{NetLocalSession::kErrorUnavailable});
}

TEST(LocalSessionPackets, EveryKindReadsBackAndEveryCutIsRefused)
{
    const uint8_t data[] = {1, 2, 3};
    // One row for each kind, with the fields that kind does not carry left empty or zero, so that
    // they can be compared after reading as well.
    struct Case {
        LocalUdpSession::Kind kind;
        const char* pName;
        uint32_t peer;
        uint32_t address;
        uint16_t port;
        uint32_t dataLength;
    } cases[] = {
        {LocalUdpSession::kProbe, "", 0, 0, 0, 0},           {LocalUdpSession::kAdvert, "tagZCName", 0, 0, 0, 0},
        {LocalUdpSession::kConnect, "tagFFme", 0, 0, 0, 0},  {LocalUdpSession::kAccept, "", 0, 0, 0, 0},
        {LocalUdpSession::kDeny, "", 0, 0, 0, 0},            {LocalUdpSession::kIntroduce, "x", 77, 0x7F000003, 7130, 0},
        {LocalUdpSession::kGone, "", 78, 0, 0, 0},           {LocalUdpSession::kData, "", 0, 0, 0, 3},
        {LocalUdpSession::kHeartbeat, "", 0, 0, 0, 0},       {LocalUdpSession::kBye, "", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        LocalUdpSession::Packet p;
        p.kind = c.kind;
        p.sender = 0xA1B2C3D4;
        p.sessionId = "Pellums.app1.0";
        p.name = c.pName;
        p.peer = c.peer;
        p.endpoint = {c.address, c.port};
        // Set for every kind, but the length is 0 except for data, so no other packet carries
        // these bytes.
        p.pData = data;
        p.dataLength = c.dataLength;
        uint8_t buffer[128];
        const uint32_t n = LocalUdpSession::WritePacket(p, buffer, sizeof(buffer));
        LocalUdpSession::Packet r;
        ASSERT_TRUE(LocalUdpSession::ReadPacket(buffer, n, &r)) << c.kind;
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.sender, 0xA1B2C3D4u);
        EXPECT_EQ(r.sessionId, "Pellums.app1.0");
        if (c.kind == LocalUdpSession::kAdvert || c.kind == LocalUdpSession::kConnect || c.kind == LocalUdpSession::kIntroduce) {
            EXPECT_EQ(r.name, c.pName);
        }
        EXPECT_EQ(r.peer, c.peer);
        if (c.kind == LocalUdpSession::kIntroduce) {
            EXPECT_EQ(r.endpoint.port, 7130);
        }
        EXPECT_EQ(r.dataLength, c.dataLength);
        // 4 magic, kind, 4 sender, 1 + 14 session id, then the body.
        const uint32_t body = n - 24;
        // Introduce has 11 fixed bytes: peer 4, address 4, port 2 and the name's length 1; with
        // "x" that makes 12. Gone has the 4 of its peer. Advert and connect have a length byte and
        // the name, so "tagZCName" gives 1 + 9 = 10. Data is its 3 bytes alone.
        EXPECT_EQ(body, (c.kind == LocalUdpSession::kIntroduce ? 11u : c.kind == LocalUdpSession::kGone ? 4u : 0u) +
                            (*c.pName && c.kind != LocalUdpSession::kIntroduce ? 1u : 0u) +
                            static_cast<uint32_t>(std::string(c.pName).size()) + c.dataLength);
        // Cut anywhere: refused, except data, whose body may be any length.
        for (uint32_t cut = 0; cut < n; ++cut) {
            LocalUdpSession::Packet q;
            const bool read = LocalUdpSession::ReadPacket(buffer, cut, &q);
            // The data packet is 24 + 3 = 27 bytes long, so cuts at 24, 25 and 26 still read, as
            // 0, 1 and 2 bytes of data. A cut inside the head is refused for data too.
            EXPECT_EQ(read, c.kind == LocalUdpSession::kData && cut >= 24) << c.kind << " cut at " << cut;
        }
        // One byte more is refused for every kind but data.
        buffer[n] = 0;
        LocalUdpSession::Packet q;
        EXPECT_EQ(LocalUdpSession::ReadPacket(buffer, n + 1, &q), c.kind == LocalUdpSession::kData) << c.kind;
    }
}

TEST(LocalSessionPackets, ForeignHeadsAndAddressesAreRefused)
{
    LocalUdpSession::Packet p;
    p.kind = LocalUdpSession::kIntroduce;
    p.sender = 5;
    p.sessionId = "s";
    p.peer = 6;
    p.endpoint = {0xC0A80001, 7130};  // off the machine
    uint8_t buffer[64];
    uint32_t n = LocalUdpSession::WritePacket(p, buffer, sizeof(buffer));
    LocalUdpSession::Packet r;
    EXPECT_FALSE(LocalUdpSession::ReadPacket(buffer, n, &r));
    p.endpoint.address = 0x7F000002;
    p.peer = 0;
    n = LocalUdpSession::WritePacket(p, buffer, sizeof(buffer));
    EXPECT_FALSE(LocalUdpSession::ReadPacket(buffer, n, &r)) << "introduces no one";
    p.peer = 6;
    p.sender = 0;
    n = LocalUdpSession::WritePacket(p, buffer, sizeof(buffer));
    EXPECT_FALSE(LocalUdpSession::ReadPacket(buffer, n, &r)) << "from no one";
    p.sender = 5;
    n = LocalUdpSession::WritePacket(p, buffer, sizeof(buffer));
    // Each refusal above had one wrong field. The same packet reads once all are right, so it was
    // that field that was refused.
    ASSERT_TRUE(LocalUdpSession::ReadPacket(buffer, n, &r));
    // The first and last byte of the magic, then the kind. Each byte is put back afterwards, so
    // only one is wrong at a time.
    for (uint32_t at : {0u, 3u, 4u}) {
        const uint8_t keep = buffer[at];
        buffer[at] = at == 4 ? 11 : 'X';
        EXPECT_FALSE(LocalUdpSession::ReadPacket(buffer, n, &r)) << at;
        buffer[at] = keep;
    }
    // Together with the 11 above this tests both ends of the kinds: neither 0 nor 11 is one.
    buffer[4] = 0;
    EXPECT_FALSE(LocalUdpSession::ReadPacket(buffer, n, &r)) << "kind 0";
}

}  // namespace
