// The screen on which a player sets what to look for before joining a network game: the
// connection (Bluetooth, the peer-to-peer transport; Wi-Fi, the online game server), for Wi-Fi
// public games or one private game by its name, for Bluetooth and public Wi-Fi the scheme ("any"
// allowed), for Bluetooth the largest number of players ("any" allowed), and the own team. The
// search text stores the filters and asks the network manager to search; once it lists found
// games the list of games comes up. The joining twin of the hosting screen.
#pragma once
#include <cstdint>
#include <memory>

#include "frontend/framework/windows/StringList.h"
#include "game/screens/match/BaseMultiPlayerScreen.h"

QIM_DECLARE_GUID(CLSID_WifiBluetoothJoin);

class SWKeyboard2;

class WifiBluetoothJoin : public BaseMultiPlayerScreen {
    QIM_DECLARE_CLASS(WifiBluetoothJoin)
public:
    static constexpr int32_t kInfoHotSpot = 7;
    static constexpr int32_t kAny = 99;
    enum Connection : int32_t { kConnectionBluetooth = 0, kConnectionWifi = 1 };

    WifiBluetoothJoin();
    ~WifiBluetoothJoin();

    // The screen's record ("WifiBluetoothJoin"), shown at once.
    static void ScreenStackPush();

    // The games list once games are listed, back after a failed session, the icons and the
    // search text's availability; 20.
    uint32_t Update(uint32_t gameTime) override;
    void Init() override;
    // The four own lists go.
    void Shutdown() override;

    void OnNetworkTypeChanged();
    void OnShowNetworkInfo();
    void OnGameTypeChanged();
    void OnShowGameTypeInfo();
    void OnSchemeChanged();
    void OnShowSchemeInfo();
    void OnClosePopup();
    void OnEditName();
    void OnNameEntered();
    void OnSearch();

    // Whether the search may start: always for Bluetooth, for Wi-Fi while the server is
    // reachable.
    bool IsSearchAvailable() const;
    bool IsWifi() const;
    bool IsPrivate() const;

    std::unique_ptr<StringList> m_pSchemes;
    int32_t m_nSchemeChoice = 0;
    int32_t m_nMaxPlayersChoice = 0;
    std::unique_ptr<StringList> m_pMaxPlayers;
    std::unique_ptr<StringList> m_pConnections;
    std::unique_ptr<StringList> m_pGameTypes;
    int32_t m_nGameTypeChoice = 0;
    int32_t m_nConnectionChoice = 0;
    OptionMenuItem* m_pGameTypeItem = nullptr;  // the tree holds the rows
    OptionMenuItem* m_pSchemeItem = nullptr;
    OptionMenuItem* m_pConnectionItem = nullptr;
    EditMenuItem* m_pNameEditItem = nullptr;
    OptionMenuItem* m_pMaxPlayersItem = nullptr;
    TextMenuItem* m_pNameTextItem = nullptr;
    QimPtr<ListBox> m_pOptionsBox;
    QimPtr<ListBox> m_pNameBox;
    QimPtr<ListBox> m_pNetworkBox;
    QimPtr<StaticText> m_pSearchText;
    QimPtr<StaticText> m_pTitleText;
    QimPtr<StaticGraphics> m_pNetIcons[2];
    QimPtr<SWKeyboard2> m_pKeyboard;
    bool m_bSearchAvailable = true;
    XString m_GameName;
    uint32_t m_uSchemeCount = 0;

private:
    void RebuildOptions();
    // The search text follows the availability, on a change only.
    void UpdateSearchText();
    void AddNameRow(ScrolledMenu* pMenu, float width, float height);
    void ShowInfo(const char* pId, const char* pTitle, const char* pBody);
};
