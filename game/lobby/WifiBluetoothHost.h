// The set-up of a network game this device hosts: the connection (Bluetooth, the peer-to-peer
// transport; Wi-Fi, the online game server), public or private for Wi-Fi, the scheme, the
// largest number of players for Bluetooth and the own team, under the name typed before. The
// start text makes the device's network player, sends it the team and asks the network manager
// to host; the screen goes on to the lobby once the session is open, back when it is not. The
// settings stay in the save store, where the transports read them when they advertise the game.
#pragma once
#include <cstdint>
#include <memory>

#include "frontend/framework/windows/StringList.h"
#include "game/screens/match/BaseMultiPlayerScreen.h"

QIM_DECLARE_GUID(CLSID_WifiBluetoothHost);

class TeamData;

class WifiBluetoothHost : public BaseMultiPlayerScreen {
    QIM_DECLARE_CLASS(WifiBluetoothHost)
public:
    static constexpr int32_t kInfoHotSpot = 7;
    // A scheme the player made has its profile index plus this as its id, and is advertised
    // as this.
    static constexpr int32_t kPlayerMadeScheme = 100;
    enum Connection : int32_t { kConnectionBluetooth = 0, kConnectionWifi = 1 };

    WifiBluetoothHost();
    ~WifiBluetoothHost();

    // The screen's record ("WifiBluetoothHost"), shown at once.
    static void ScreenStackPush();

    // The icons follow the connection; back after a failed session; the poll step; the start
    // text follows the availability. 20.
    uint32_t Update(uint32_t gameTime) override;
    void Init() override;
    // The four own lists go and the front end's logos are hidden.
    void Shutdown() override;

    void OnNetworkTypeChanged();
    void OnShowNetworkInfo();
    void OnGameTypeChanged();
    void OnShowGameTypeInfo();
    void OnSchemeChanged();
    void OnShowSchemeInfo();
    void OnClosePopup();
    void OnHostGame();
    void PollHostStart();
    void PollHostResult();

    // The id of the chosen entry of a list, or -1 when the choice lies outside it.
    static int32_t ChosenId(const StringList* pList, int32_t choice);
    // The profile index of the chosen scheme, or -1 without one.
    int32_t ChosenSchemeIndex() const;
    // Whether the start text may be tapped: a scheme and a team to host with, and for Wi-Fi
    // the online game server reachable.
    bool IsStartAvailable() const;

    using Poll = void (WifiBluetoothHost::*)();
    Poll m_pfnPoll = nullptr;
    QimPtr<ListBox> m_pOptionsBox;
    QimPtr<ListBox> m_pTitleBox;
    QimPtr<ListBox> m_pNetworkBox;
    QimPtr<StaticText> m_pStartText;
    QimPtr<StaticGraphics> m_pNetIcons[2];
    OptionMenuItem* m_pGameTypeItem = nullptr;  // the tree holds the rows
    int32_t m_nGameTypeChoice = 0;
    std::unique_ptr<StringList> m_pGameTypes;
    std::unique_ptr<StringList> m_pSchemes;
    int32_t m_nSchemeChoice = 0;
    std::unique_ptr<StringList> m_pConnections;
    int32_t m_nConnectionChoice = 0;
    QimPtr<TeamData> m_pTeamCopy;
    bool m_bStartAvailable = true;
    int32_t m_nMaxPlayersChoice = 0;
    std::unique_ptr<StringList> m_pMaxPlayers;
    OptionMenuItem* m_pSchemeItem = nullptr;
    OptionMenuItem* m_pNetworkItem = nullptr;
    OptionMenuItem* m_pMaxPlayersItem = nullptr;

private:
    void RebuildOptions();
    void BuildSchemeList();
    void UpdateStartButton();
    void SendHostTeam(const char* pName);
    void ShowInfo(const char* pId, const char* pTitle, const char* pBody);
    bool IsWifi() const { return ChosenId(m_pConnections.get(), m_nConnectionChoice) == kConnectionWifi; }
};
