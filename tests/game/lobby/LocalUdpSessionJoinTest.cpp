// A game found and joined through the menus over the local session on loopback: a host device
// (its network manager asked directly) at 127.0.0.110 and a joining device at 127.0.0.111 that
// goes from the multiplayer chooser through the join screen's search and the list of found games
// to the lobby, on one fake millisecond clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/lobby/ChooseMultiplayerPlatform.h"
#include "game/lobby/WifiBluetoothJoin.h"
#include "game/lobby/WifiGamesAvailable.h"
#include "net/transport/NetPeerToPeer.h"
#include "net/transport/NetPeerToPeerImpl.h"
#include "net/transport/tNetFoundGame.h"
#include "net/session/tNetSession.h"
#include "platform/net/LocalUdpSession.h"
#include "tests/game/lobby/LobbyScreenTest.h"
#include "tests/net/NetFakeClock.h"

namespace {

constexpr uint8_t kHostAddress = 110, kJoinerAddress = 111;

class LocalUdpSessionJoin : public LobbyScreenTest {
protected:
    struct Side {
        std::unique_ptr<NetPeerToPeerImpl> impl = std::make_unique<NetPeerToPeerImpl>();
        std::unique_ptr<NetPeerToPeer> transport = std::make_unique<NetPeerToPeer>(impl.get());
        LocalUdpSession::Settings settings;
    };
    void SetUp() override
    {
        LobbyScreenTest::SetUp();
        NetFakeClock::Set(m_uNow);
        tNetSession::m_bNetworkInit = 1;
        UseTeams({{"Reds", 0}});
        for (Side* side : {&m_Host, &m_Joiner}) {
            side->settings.port = LocalUdpSession::kDefaultPort;
            side->settings.pfnNow = &tNetNow;
        }
        m_Host.settings.address = tNetUdpSocket::Loopback(kHostAddress);
        m_Joiner.settings.address = tNetUdpSocket::Loopback(kJoinerAddress);
        m_Joiner.settings.probes = {{tNetUdpSocket::Loopback(kHostAddress), LocalUdpSession::kDefaultPort}};
        // The host's manager was made last: the joining device's is the one its screens reach.
        NetworkMan::SetInstanceForTests(&net);
    }
    void TearDown() override
    {
        NetworkMan::SetInstanceForTests(&net);
        NetLocalSession::s_pfnCreate = nullptr;
        LobbyScreenTest::TearDown();
    }
    // 20 ms: the host updates and takes whoever asks to join, then the joining device updates
    // with its screen and its front end.
    void Step()
    {
        m_uNow += 20;
        NetFakeClock::Set(m_uNow);
        for (Side* side : {&m_Host, &m_Joiner}) {
            LocalUdpSession::Install(side->settings);
            side->impl->pumpSession();
            side->impl->sendNextDataInQueue();
            NetiPhoneAbstract::SetInstanceForTests(side->transport.get());
            NetworkMan* man = side == &m_Host ? &m_HostMan : &net;
            NetworkMan::SetInstanceForTests(man);
            man->TimedUpdate(0);
            if (side == &m_Host)
                if (tNetPlayer* p = man->GetPendingJoinRequest()) man->AcceptPlayer(p->GetPlayerKey());
        }
        if (BaseScreen* screen = frontend->GetCurrentScreen()) screen->Update(m_uNow);
        frontend->Update(m_uNow);
    }
    bool StepUntil(const std::function<bool()>& done, uint32_t maxSteps = 1500)
    {
        for (uint32_t i = 0; i < maxSteps && !done(); ++i) Step();
        return done();
    }

    uint32_t m_uNow = 100000;
    NetFakeClock m_Clock;
    Side m_Host, m_Joiner;
    NetworkMan m_HostMan;
};

TEST_F(LocalUdpSessionJoin, FromTheChooserThroughTheSearchAndTheListToTheLobby)
{
    SaveStore* store = SaveStore::GetInstance();
    store->SetUInt("WiFiGameStyle", 1);
    store->SetUInt("WiFiGameMaxPlayers", 3);
    store->SetString("WiFiGameName", "Loop");
    NetiPhoneAbstract::SetPeerToPeer(true);
    const char* host[] = {"hal"};
    ASSERT_TRUE(m_HostMan.AddLocalPlayers(1, host, host));
    m_HostMan.HostGame("hal");
    ASSERT_TRUE(StepUntil([&] { return m_HostMan.TestFlag(kNetworkLobby); }));

    ChooseMultiplayerPlatform::ScreenStackPush();
    auto* chooser = Shown<ChooseMultiplayerPlatform>();
    ASSERT_TRUE(chooser);
    Fire(chooser->m_pOverlayRoot->FindWindow("Join"));
    ASSERT_EQ(TopName(), "WifiBluetoothJoin");
    ASSERT_TRUE(StepUntil([&] { return net.TestFlag(kNetworkIdle); }));
    auto* join = Shown<WifiBluetoothJoin>();
    ASSERT_TRUE(join);
    Fire(join->m_pSearchText.get());
    ASSERT_TRUE(StepUntil([&] {
        auto* list = Shown<WifiGamesAvailable>();
        return list && !list->m_Rows.empty();
    }));
    auto* list = Shown<WifiGamesAvailable>();
    ASSERT_EQ(list->m_Rows.size(), 1u);
    JoinGameMenuItem* row = list->m_Rows[0].pItem;
    ASSERT_TRUE(row);
    EXPECT_EQ(row->m_nCurrent, 1) << "the host's scheme";
    EXPECT_EQ(row->m_nMaxPlayers, 3);
    ASSERT_TRUE(StepUntil([&] { return net.GetStateNumber() == WifiGamesAvailable::kBrowseState; }));
    Fire(row, JoinGameMenuItem::kJoinHotSpot);
    EXPECT_EQ(TopName(), "WifiJoin");
    ASSERT_TRUE(StepUntil([&] { return TopName() == "WifiGameLobby"; }));
    EXPECT_EQ(m_HostMan.GetNumPlayers(), 2u);
    EXPECT_TRUE(net.TestFlag(kNetworkLobby));
    EXPECT_TRUE(m_Joiner.impl->IsConnected());
}

}  // namespace
