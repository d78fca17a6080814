// The network manager's match between two devices of one run: a host and a joiner on queue
// transports that the test connects, one fake millisecond clock, and a game clock each (the
// task service of the device that updates). A follower's game clock moves only while the
// throttle lets it. The loading handshake, the turn cycle from
// either side, the choice of the owner, the results and the match's end and restart; and the
// turn's commands on their own.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/framework/SaveStore.h"
#include "game/framework/TaskMan.h"
#include "net/transport/NetPeerToPeer.h"
#include "net/transport/NetPeerToPeerImpl.h"
#include "net/NetworkLink.h"
#include "net/NetworkMan.h"
#include "net/session/tNetDataGram.h"
#include "net/session/tNetDataPipe.h"
#include "net/transport/tNetFoundGame.h"
#include "net/session/tNetMirror.h"
#include "net/session/tNetMemory.h"
#include "net/session/tNetPlayerSet.h"
#include "net/session/tNetResyncher.h"
#include "net/session/tNetSequencer.h"
#include "net/session/tNetSession.h"
#include "net/session/tNetThrottle.h"
#include "tests/net/NetFakeClock.h"
#include "tests/net/transport/NetQueueTransport.h"
#include "platform/net/LocalUdpSession.h"
#include "tests/net/NetTestSnapshot.h"

namespace {

class MatchFlow : public testing::Test {
protected:
    struct Device {
        uint32_t peer;
        NetQueueTransport transport;
        // Over loopback: the peer-to-peer transport of the device's own session side.
        std::unique_ptr<NetPeerToPeerImpl> impl;
        std::unique_ptr<NetPeerToPeer> peerToPeer;
        LocalUdpSession::Settings settings;
        NetiPhoneAbstract* Transport() { return peerToPeer ? static_cast<NetiPhoneAbstract*>(peerToPeer.get()) : &transport; }
        std::optional<NetworkMan> man;
    };

    void SetUp() override
    {
        NetFakeClock::Set(m_uNow);
        tNetSession::m_bNetworkInit = 1;
        // Each device's snapshots of its own game, given while it updates.
        s_pSnapshots = m_Snapshots;
        NetworkLink::s_pfnGetSnapshots = [](tNetSnapshot** ppLocal, tNetSnapshot** ppWorking) {
            *ppLocal = &s_pSnapshots[s_uActive].local, *ppWorking = &s_pSnapshots[s_uActive].working;
        };
        for (uint32_t k = 0; k < 2; ++k) {
            m_Games[k].landscape = NetTestPattern(3000, 7);
            m_Games[k].taskState = NetTestPattern(1200, 8);
            m_Devices[k].peer = k + 1;
            m_Devices[k].transport.m_bEveryPeerConnected = true;
            m_Devices[k].man.emplace();
            m_Devices[k].man->SetThrottleForTests(&m_Throttles[k]);
        }
        for (TaskMan& t : m_Tasks) t.m_uGameTime = 100000;
    }
    void TearDown() override
    {
        for (Device& d : m_Devices) d.man.reset();
        NetworkLink::s_pfnGetSnapshots = nullptr;
        NetworkLink::s_pfnHasRoundBeenWon = nullptr;
        NetiPhoneAbstract::SetInstanceForTests(nullptr);
        NetiPhoneAbstract::SetPeerToPeer(false);
        NetLocalSession::s_pfnCreate = nullptr;
    }
    // The devices on the local session over loopback, 127.0.0.base+k, instead of the queues.
    void OverLoopback(uint8_t base)
    {
        SaveStore::Reset();
        SaveStore* store = SaveStore::GetInstance();
        store->SetUInt("WiFiGameStyle", 2);
        store->SetUInt("WiFiGameMaxPlayers", 2);
        store->SetString("WiFiGameName", "Loop");
        NetiPhoneAbstract::SetPeerToPeer(true);
        for (uint32_t k = 0; k < 2; ++k) {
            Device& d = m_Devices[k];
            d.impl = std::make_unique<NetPeerToPeerImpl>();
            d.peerToPeer = std::make_unique<NetPeerToPeer>(d.impl.get());
            d.settings.address = tNetUdpSocket::Loopback(static_cast<uint8_t>(base + k));
            d.settings.port = LocalUdpSession::kDefaultPort;
            d.settings.probes = {{tNetUdpSocket::Loopback(base), LocalUdpSession::kDefaultPort}};
            d.settings.pfnNow = &tNetNow;
        }
    }
    NetworkMan& Man(uint32_t k) { return *m_Devices[k].man; }
    // 20 ms: each device's game clock moves (a follower's as its throttle lets it), it updates
    // on its transport, then what it sent reaches the other.
    void Step()
    {
        m_uNow += 20;
        NetFakeClock::Set(m_uNow);
        for (uint32_t k = 0; k < 2; ++k) {
            g_pTaskMan = &m_Tasks[k];
            const bool following = m_Devices[k].man && In(Man(k), &NetworkMan::UpdateRTurn);
            if (following) m_Throttles[k].Update(20);
            if (!following || m_Throttles[k].GetSpeed() != 0.0f) m_Tasks[k].m_uGameTime += 20;
            s_uActive = k;
            m_Games[k].Tick();
            Device& d = m_Devices[k];
            // The frame routine's part: the session's reports, then one queued packet.
            if (d.impl) {
                LocalUdpSession::Install(d.settings);
                d.impl->pumpSession();
                d.impl->sendNextDataInQueue();
            }
            NetiPhoneAbstract::SetInstanceForTests(d.Transport());
            if (d.man) d.man->TimedUpdate(0);
            if (m_Hook) m_Hook(k);
        }
        for (uint32_t k = 0; k < 2; ++k) {
            for (const auto& p : m_Devices[k].transport.m_Sent)
                if (m_Devices[1 - k].man && !m_bCut) m_Devices[1 - k].transport.Deliver(m_Devices[k].peer, p.data(), static_cast<uint32_t>(p.size()));
            m_Devices[k].transport.m_Sent.clear();
        }
    }
    bool StepUntil(const std::function<bool()>& done, uint32_t maxSteps = 2000)
    {
        for (uint32_t i = 0; i < maxSteps && !done(); ++i) Step();
        return done();
    }
    static bool In(NetworkMan& m, NetworkMan::State s) { return m.GetState() == s; }
    // Host and joiner in the lobby with one player each.
    void Meet()
    {
        const char* host[] = {"hal"};
        const char* joiner[] = {"jo"};
        ASSERT_TRUE(Man(0).AddLocalPlayers(1, host, host));
        ASSERT_TRUE(Man(1).AddLocalPlayers(1, joiner, joiner));
        Man(0).HostGame("hal");
        ASSERT_TRUE(StepUntil([&] { return Man(0).TestFlag(kNetworkLobby); }));
        PeerInformationImpl game;
        game.pPeerId = "g1";
        m_Devices[1].transport.m_Found.push_back(game);
        Man(1).SearchForGames();
        ASSERT_TRUE(StepUntil([&] { return Man(1).GetStateNumber() == 3 && Man(1).GetNumFoundGames() > 0; }));
        Man(1).JoinGame(Man(1).GetFoundGame(0)->GetName());
        ASSERT_TRUE(StepUntil([&] {
            if (tNetPlayer* p = Man(0).GetPendingJoinRequest()) Man(0).AcceptPlayer(p->GetPlayerKey());
            return Man(1).TestFlag(kNetworkLobby) && Man(0).GetNumPlayers() == 2;
        }));
        // The host's set-up, as the game would publish it (the joiner takes it from the host's
        // lead, which its manager names its mirror's sender).
        const uint8_t setUp[] = {1, 2, 3, 4};
        ASSERT_TRUE(Man(0).GetMirror()->SetData(setUp, sizeof(setUp)));
    }
    // Both start loading, report it loaded and reach the turn wait.
    void Load()
    {
        for (uint32_t k = 0; k < 2; ++k) Man(k).RequestEndMatch();
        ASSERT_TRUE(StepUntil([&] { return In(Man(0), &NetworkMan::UpdateLobbyDone) && In(Man(1), &NetworkMan::UpdateLobbyDone); }));
        Man(0).RequestStartGame();
        Man(1).RequestStartGame();
        ASSERT_TRUE(StepUntil([&] { return Man(0).TestFlag(kNetworkLoading) && Man(1).TestFlag(kNetworkLoading); }));
        Man(0).LoadingComplete();
        Man(1).LoadingComplete();
        ASSERT_TRUE(StepUntil([&] { return In(Man(0), &NetworkMan::UpdateTurnWait) && In(Man(1), &NetworkMan::UpdateTurnWait); }));
    }

    struct Snapshots {
        explicit Snapshots(NetTestGame& game) : local(game), working(game) {}
        NetTestSnapshot local, working;
    };
    static inline Snapshots* s_pSnapshots = nullptr;
    static inline uint32_t s_uActive = 0;

    // Meet, load, and a turn of the host's player with pad states on most ticks: the follower
    // is given each at the clock it was made.
    void PlayATurn()
    {
    Meet();
    Load();
    // The host's player owns the turn.
    for (uint32_t k = 0; k < 2; ++k) Man(k).BeginTurn(64);
    ASSERT_TRUE(StepUntil([&] { return In(Man(0), &NetworkMan::UpdateLTurn) && In(Man(1), &NetworkMan::UpdateRTurn); }));
    EXPECT_EQ(Man(1).GetDataPipe()->GetOwnerId(), 64u);
    EXPECT_TRUE(Man(0).GetDataPipe()->TestFlag(kPipeSend));
    EXPECT_TRUE(Man(1).GetDataPipe()->TestFlag(kPipeReceive));
    // Each step the owner sends a pad state of a new button; the follower records each one it
    // is given with the clock it was given at.
    std::vector<std::pair<uint32_t, uint32_t>> sent, received;
    uint32_t n = 0;
    m_Hook = [&](uint32_t k) {
        if (k == 0 && n < 10 && (n % 3) != 2) {
            tNetDataGramPadState d;
            d.SetButtons(n + 1);
            Man(0).SendDatagram(d);
            sent.emplace_back(tNetThrottle::GetClock(), n + 1);
        }
        if (k == 0) ++n;
        if (k == 1 && Man(1).HasDatagram() == kNetDataGramPadState)
            received.emplace_back(tNetThrottle::GetClock(), Man(1).Recv()->GetButtons());
    };
    for (int i = 0; i < 40; ++i) Step();
    Man(0).EndTurn();
    ASSERT_TRUE(StepUntil([&] { return In(Man(0), &NetworkMan::UpdateTurnWait) && Man(1).HasDatagram() == kNetDataGramTurnEnd; }));
    m_Hook = nullptr;
    EXPECT_EQ(received, sent);
    Man(1).EndTurn();
    ASSERT_TRUE(StepUntil([&] { return In(Man(1), &NetworkMan::UpdateTurnWait); }));
    }

    uint32_t m_uNow = 5000;
    NetFakeClock m_Clock;
    NetTestGame m_Games[2];
    Snapshots m_Snapshots[2] = {Snapshots(m_Games[0]), Snapshots(m_Games[1])};
    TaskMan m_Tasks[2];
    tNetThrottle m_Throttles[2];
    Device m_Devices[2];
    std::function<void(uint32_t)> m_Hook;
    bool m_bCut = false;
};

TEST_F(MatchFlow, TheJoinerTakesTheSetUpFromTheHostsLeadAndAPlayersTeamFromItsDevice)
{
    Meet();
    auto holds = [](const tNetMirror* pMirror, const std::vector<uint8_t>& block) {
        const uint8_t* bytes = nullptr;
        uint32_t length = 0;
        return pMirror && pMirror->GetData(&bytes, &length) && std::vector<uint8_t>(bytes, bytes + length) == block;
    };
    ASSERT_TRUE(StepUntil([&] { return holds(Man(1).GetMirror(), {1, 2, 3, 4}); }));
    // The joiner's own player's mirror carries its block to the host's copy of that player.
    tNetPlayer* mine = nullptr;
    for (uint32_t i = 0; i < Man(1).GetNumPlayers(); ++i)
        if (Man(1).GetPlayer(i)->GetFlag(kNetPlayerLocal)) mine = Man(1).GetPlayer(i);
    ASSERT_NE(mine, nullptr);
    const uint8_t team[] = {9, 8, 7};
    mine->SetMirrorData(team, sizeof(team));
    const tNetPlayer* there = Man(0).GetPlayerById(mine->GetId());
    ASSERT_NE(there, nullptr);
    ASSERT_TRUE(StepUntil([&] { return holds(there->GetMirror(), {9, 8, 7}); }));
}

TEST_F(MatchFlow, TheLoadingHandshakeMeetsAtFourBarriersAndAFollowerIsCarriedAlong)
{
    Meet();
    for (uint32_t k = 0; k < 2; ++k) Man(k).RequestEndMatch();
    ASSERT_TRUE(StepUntil([&] { return In(Man(0), &NetworkMan::UpdateLobbyDone) && In(Man(1), &NetworkMan::UpdateLobbyDone); }));
    const uint8_t before = Man(0).GetSequencer()->GetCurrent();
    // Only the host starts: the joiner follows it past the lobby.
    Man(0).RequestStartGame();
    ASSERT_TRUE(StepUntil([&] { return Man(0).TestFlag(kNetworkLoading) && Man(1).TestFlag(kNetworkLoading); }));
    EXPECT_FALSE(Man(0).TestFlag(kNetworkLobby));
    EXPECT_EQ(static_cast<uint8_t>(Man(0).GetSequencer()->GetCurrent() - before), 2u) << "steps 1 and 3";
    // Only the host reports its loading: the slow joiner follows it.
    Man(0).LoadingComplete();
    ASSERT_TRUE(StepUntil([&] { return In(Man(0), &NetworkMan::UpdateTurnWait) && In(Man(1), &NetworkMan::UpdateTurnWait); }));
    EXPECT_EQ(static_cast<uint8_t>(Man(0).GetSequencer()->GetCurrent() - before), 4u) << "steps 5 and 7";
    EXPECT_EQ(static_cast<uint8_t>(Man(1).GetSequencer()->GetCurrent() - before), 4u);
    for (uint32_t k = 0; k < 2; ++k) {
        EXPECT_FALSE(Man(k).TestFlag(kNetworkLoading));
        EXPECT_TRUE(Man(k).TestFlag(kNetworkMatchRunning));
        EXPECT_FALSE(Man(k).TestFlag(kNetworkBusy));
    }
    // The results list the players by id, highest first: the host's 64 before the joiner's.
    ASSERT_EQ(Man(1).GetNumPlayerResults(), 2u);
    EXPECT_EQ(Man(1).GetPlayerResult(0).name, "hal");
    EXPECT_EQ(Man(1).GetPlayerResult(1).name, "jo");
}

TEST_F(MatchFlow, AStalledBarrierFromStepSixShowsMessageEight)
{
    Meet();
    for (uint32_t k = 0; k < 2; ++k) Man(k).RequestEndMatch();
    ASSERT_TRUE(StepUntil([&] { return In(Man(1), &NetworkMan::UpdateLobbyDone) && In(Man(0), &NetworkMan::UpdateLobbyDone); }));
    Man(0).RequestStartGame();
    ASSERT_TRUE(StepUntil([&] { return Man(0).TestFlag(kNetworkLoading) && Man(1).TestFlag(kNetworkLoading); }));
    // The joiner hears nothing more until the host has waited at step 6 for over 3 s.
    m_bCut = true;
    Man(0).LoadingComplete();
    ASSERT_TRUE(StepUntil([&] { return In(Man(0), &NetworkMan::UpdateLoading6); }));
    const uint32_t start = m_uNow;
    ASSERT_TRUE(StepUntil([&] { return Man(0).GetCurrentMessage() == 8; }, 400));
    EXPECT_GT(m_uNow - start, 2980u);
    EXPECT_LE(m_uNow - start, 3020u);
    m_bCut = false;
    ASSERT_TRUE(StepUntil([&] { return In(Man(0), &NetworkMan::UpdateTurnWait) && In(Man(1), &NetworkMan::UpdateTurnWait); }));
    EXPECT_EQ(Man(0).GetCurrentMessage(), 0u);
}

TEST_F(MatchFlow, AResyncOverThreeSecondsShowsMessageNine)
{
    Meet();
    Load();
    m_bCut = true;
    for (uint32_t k = 0; k < 2; ++k) Man(k).BeginTurn(64);
    const uint32_t start = m_uNow;
    ASSERT_TRUE(StepUntil([&] { return Man(0).GetCurrentMessage() == 9; }, 400));
    EXPECT_EQ(Man(0).GetState(), &NetworkMan::UpdateResync);
    EXPECT_GT(m_uNow - start, 2980u);
    EXPECT_LE(m_uNow - start, 3040u);
    m_bCut = false;
    ASSERT_TRUE(StepUntil([&] { return In(Man(0), &NetworkMan::UpdateLTurn) && In(Man(1), &NetworkMan::UpdateRTurn); }));
    EXPECT_EQ(Man(0).GetCurrentMessage(), 0u);
}

TEST_F(MatchFlow, TheOwnerSendsItsTurnAndTheFollowerReplaysItAtTheOwnersClock) { PlayATurn(); }

TEST_F(MatchFlow, OverTheLocalSessionOnLoopbackTheTurnIsTheSame)
{
    OverLoopback(211);
    PlayATurn();
    // Each device's session side heard the other connected.
    EXPECT_TRUE(m_Devices[0].impl->IsConnected());
    EXPECT_TRUE(m_Devices[1].impl->IsConnected());
}

TEST_F(MatchFlow, AJoinerThatTheHostDeniesFailsWithMessageTwentyFour)
{
    OverLoopback(221);
    const char* host[] = {"hal"};
    const char* joiner[] = {"jo"};
    ASSERT_TRUE(Man(0).AddLocalPlayers(1, host, host));
    ASSERT_TRUE(Man(1).AddLocalPlayers(1, joiner, joiner));
    Man(0).HostGame("hal");
    ASSERT_TRUE(StepUntil([&] { return Man(0).TestFlag(kNetworkLobby); }));
    Man(1).SearchForGames();
    ASSERT_TRUE(StepUntil([&] { return Man(1).GetStateNumber() == 3 && Man(1).GetNumFoundGames() > 0; }));
    // The host takes no one from now on.
    SaveStore::GetInstance()->SetUInt("WiFiGameMaxPlayers", 0);
    Man(1).JoinGame(Man(1).GetFoundGame(0)->GetName());
    ASSERT_TRUE(StepUntil([&] { return Man(1).GetCurrentMessage() == 24; }, 3000));
    EXPECT_EQ(Man(1).GetState(), &NetworkMan::UpdateCleanUp);
    EXPECT_EQ(Man(0).GetNumPlayers(), 1u);
    EXPECT_FALSE(m_Devices[1].impl->IsConnected());
}

TEST_F(MatchFlow, WithoutAnOwnerTheDeviceOfTheHighestFirstIdSends)
{
    Meet();
    Load();
    // Nobody holds the owner id: the host's first player, id 64, is the highest.
    for (uint32_t k = 0; k < 2; ++k) Man(k).BeginTurn(NetworkMan::kNoOwner);
    ASSERT_TRUE(StepUntil([&] { return In(Man(0), &NetworkMan::UpdateLTurn); }));
    EXPECT_EQ(Man(0).GetDataPipe()->GetOwnerId(), tNetDataPipe::kNoOwner);
    EXPECT_TRUE(Man(0).GetDataPipe()->TestFlag(kPipeSend));
    // The follower finds no owner among its players and leaves the turn at once.
    ASSERT_TRUE(StepUntil([&] { return In(Man(1), &NetworkMan::UpdateTurnWait); }));
    EXPECT_EQ(Man(1).GetDataPipe()->GetOwnerId(), tNetDataPipe::kNoOwner);
    EXPECT_TRUE(Man(1).GetDataPipe()->TestFlag(kPipeReceive));
}

TEST_F(MatchFlow, ASnapshotEndsTheMatchAndAStartLoadsTheNext)
{
    Meet();
    Load();
    for (uint32_t k = 0; k < 2; ++k) Man(k).RequestSnapshot();
    ASSERT_TRUE(StepUntil([&] { return In(Man(0), &NetworkMan::UpdateMatchEnd1) && In(Man(1), &NetworkMan::UpdateMatchEnd1); }));
    for (uint32_t k = 0; k < 2; ++k) Man(k).RequestEndMatch();
    ASSERT_TRUE(StepUntil([&] { return In(Man(0), &NetworkMan::UpdateRestart) && In(Man(1), &NetworkMan::UpdateRestart); }));
    EXPECT_TRUE(Man(0).TestFlag(kNetworkMatchOver));
    // A round won keeps the results of the last match.
    NetworkLink::s_pfnHasRoundBeenWon = [] { return true; };
    for (uint32_t k = 0; k < 2; ++k) Man(k).RequestStartGame();
    ASSERT_TRUE(StepUntil([&] { return Man(0).TestFlag(kNetworkLoading) && Man(1).TestFlag(kNetworkLoading); }));
    EXPECT_FALSE(Man(0).TestFlag(kNetworkMatchOver));
    EXPECT_EQ(Man(0).GetNumPlayerResults(), 2u);
}

TEST_F(MatchFlow, AnOwnerThatLeavesEndsTheTurnWithMessageThree)
{
    Meet();
    Load();
    for (uint32_t k = 0; k < 2; ++k) Man(k).BeginTurn(64);
    ASSERT_TRUE(StepUntil([&] { return In(Man(1), &NetworkMan::UpdateRTurn); }));
    // The host goes without a word.
    m_Devices[0].man.reset();
    ASSERT_TRUE(StepUntil([&] { return Man(1).GetCurrentMessage() == 3; }, 3000));
    EXPECT_EQ(Man(1).GetState(), &NetworkMan::UpdateCleanUp);
}

class TurnCommands : public testing::Test {
protected:
    void SetUp() override
    {
        m_pPipe = tNetMemory::New<tNetDataPipe>();
        m_pPipe->Open(&m_Session);
        m_pPipe->Update();
        m_Man.SetDataPipeForTests(m_pPipe);
        m_Man.SetFlagsForTests({kNetworkMatchOpen});
    }
    std::vector<uint32_t> Deltas()
    {
        std::vector<uint32_t> out;
        while (const uint8_t* c = m_pPipe->Recv())
            if (c[0] == kNetDataGramFrameDelta) out.push_back(c[1]);
        return out;
    }

    TaskMan m_TaskMan;
    tNetSession m_Session;
    tNetDataPipe* m_pPipe = nullptr;
    NetworkMan m_Man;
};

TEST_F(TurnCommands, LongStepsAreSentAsSeveralDeltasOfAtMost255)
{
    struct Case {
        uint32_t step;
        std::vector<uint32_t> deltas;
    } cases[] = {{0, {}}, {20, {20}}, {255, {255}}, {256, {255, 1}}, {600, {255, 255, 90}}, {765, {255, 255, 255}}};
    m_pPipe->SetMode(64, true);
    for (const Case& c : cases) {
        m_Man.SetTurnForTests(64, 50000);
        tNetThrottle::SetClock(50000 + c.step);
        m_Man.SendDatagram(tNetDataGramPadState());
        EXPECT_EQ(Deltas(), c.deltas) << c.step;
    }
    // Not in send mode, or not in turn: nothing.
    m_pPipe->SetMode(64, false);
    m_Man.SetTurnForTests(64, 1000);
    tNetThrottle::SetClock(1100);
    m_Man.SendDatagram(tNetDataGramPadState());
    m_pPipe->SetMode(64, true);
    EXPECT_EQ(m_pPipe->GetWritePosition(), 0u);
}

}  // namespace
