// The fixture of the network lobby screens: a front end of its own over profiles built in code,
// a network manager whose flags and players each case sets, and a transport that records the
// peers it is asked to disconnect.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "game/data/GameData.h"
#include "game/data/RankData.h"
#include "game/data/TeamData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveStore.h"
#include "net/transport/NetOfflineTransport.h"
#include "net/transport/NetiPhoneAbstract.h"
#include "net/NetworkMan.h"
#include "net/session/tNetMirror.h"
#include "tests/game/screens/FrontEndScreenTest.h"

class RecordingTransport : public NetOfflineTransport {
public:
    void DisconnectPeer(uint32_t peerId) override { disconnected.push_back(peerId); }
    std::vector<uint32_t> disconnected;
};

struct LobbyTeamRow {
    const char* pName;
    uint32_t control;
    bool defaultTeam = false;
};

class LobbyScreenTest : public FrontEndScreenTest {
protected:
    void SetUp() override
    {
        FrontEndScreenTest::SetUp();
        WriteTuning({});
        ASSERT_EQ(LoadMemory("art", KindBundle({NewSheet("NetworkIcons").get(), NewSheet("topsecret").get(),
                                                 NewSheet("ScreenButtons").get(), NewSheet("feSlider").get(),
                                                 NewSheet("WindowBox").get(), NewSheet("SelectBack").get()})),
                  S_OK);
        const std::pair<const char*, const char*> bank[] = {
            {"FEText.RemovePlayer", "Remove %PlayerName%?"},
            {"FEText.RemovePlayerWifi", "Throw %PlayerName% out?"},
            {"FEText.LeaveGame", "Leave?"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        NetiPhoneAbstract::SetInstanceForTests(&transport);
        NetiPhoneAbstract::SetPeerToPeer(true);
        for (SchemeData* s : Profile().m_Scheme) {
            s->SetLockedLevel(0);
            s->SetReadOnly(true);
        }
        Profile().SetCurrentSchemeIndex(0);
    }
    void TearDown() override
    {
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
        net.SetPlayersForTests({});
        NetiPhoneAbstract::SetInstanceForTests(nullptr);
        NetiPhoneAbstract::SetPeerToPeer(false);
        FrontEndScreenTest::TearDown();
    }

    SaveGameData& Profile() const { return *g_pGameDataMan->GetSaveGameData(); }
    GameData& Match() const { return *g_pGameDataMan->GetGameData(); }
    SaveStore& Store() const { return *SaveStore::GetInstance(); }
    void UseTeams(const std::vector<LobbyTeamRow>& teams, uint32_t current = 0)
    {
        XMFArray<TeamData*>& list = Profile().m_Team;
        ASSERT_EQ(list.Remove(0, list.GetCount()), S_OK);
        for (const LobbyTeamRow& t : teams) {
            QimPtr<TeamData> team = NewTeam(t.pName);
            team->SetControl(t.control);
            team->SetDefaultTeam(t.defaultTeam);
            team->SetAlliedGroup(3);
            team->SetNumPellums(2);
            ASSERT_EQ(list.Append(team.get()), S_OK);
        }
        Profile().SetCurrentTeamIndex(current);
    }
    // A team as a profile holds one, with its rank records, so that a mirror can carry it.
    static QimPtr<TeamData> NewTeam(const char* pName)
    {
        QimPtr<TeamData> team = CreateDataObject<TeamData>();
        team->SetTeamName(XString(pName));
        team->SetDeathMatchRank(CreateDataObject<RankData>());
        team->SetTotalMatchRank(CreateDataObject<RankData>());
        team->SetNetworkRank(CreateDataObject<RankData>());
        return team;
    }
    // The team the player with the key holds in its mirror, read back; null when none.
    QimPtr<TeamData> Published(uint16_t key) const { return net.GetPlayerGameData<TeamData>(key); }
    // How many teams the session's players have had published, all told.
    uint32_t Publications() const
    {
        uint32_t n = 0;
        for (uint32_t i = 0; i < net.GetNumPlayers(); ++i)
            if (const tNetMirror* mirror = net.GetPlayer(i)->GetMirror()) n += mirror->GetVersion();
        return n;
    }
    // The screen on show, of the class asked for.
    template <class S>
    S* Shown() const
    {
        return dynamic_cast<S*>(frontend->GetCurrentScreen());
    }
    std::string TopName() const { return frontend->GetTopScreen() ? frontend->GetTopScreen()->name.c_str() : "<none>"; }
    // The pop-up of that id over the screen, or null.
    static PopupConfirmWindow* Popup(BaseScreen* pScreen, const char* pId)
    {
        return dynamic_cast<PopupConfirmWindow*>(pScreen->m_pOverlayRoot->FindWindow(pId));
    }

    RecordingTransport transport;
    NetworkMan net;
};
