// Where the players of a network session meet before the match: the game's name, its scheme and
// one row per joined player (display name and team), highest player id first, each in its team
// colour. Every tick it follows the network manager: the rows are rebuilt when the data version
// moves, the host admits connecting players one at a time and may remove remote ones, Start is
// offered to the host once every player is ready (joined, with a published team name, not busy),
// the match is requested when the manager starts loading, and the screen goes back once the
// session has ended.
#pragma once
#include <cstdint>
#include <memory>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/StringList.h"

QIM_DECLARE_GUID(CLSID_WifiGameLobby);

class NetworkMan;
class OptionMenuItem;
class PopupWindow;
class tNetPlayer;

class WifiGameLobby : public BaseScreen {
    QIM_DECLARE_CLASS(WifiGameLobby)
public:
    static constexpr uint32_t kMaxListed = 4;
    static constexpr int32_t kInfoHotSpot = 7;
    static constexpr uint32_t kCustomScheme = 100;
    static constexpr uint32_t kRequestToMatch = 2;
    enum Lock : int32_t { kLockLeaving = -1, kLockNone = 0, kLockStarted = 1 };

    WifiGameLobby();
    ~WifiGameLobby();

    // The screen's record ("WifiGameLobby"), shown at once.
    static void ScreenStackPush();

    uint32_t Update(uint32_t gameTime) override;
    // The lists, the title and the match set-up; the first tick refreshes.
    void Init() override;
    // The scheme names go and the front end's logos are hidden.
    void Shutdown() override;

    void RefreshPlayers();
    void TryStart();
    void OnLeave();
    void OnLeaveConfirmed();
    void OnLeaveCancelled();
    void OnKick(int32_t key);
    void OnKickConfirmed(int32_t key);
    void OnKickCancelled() {}
    void ToggleFocus();
    void OnShowScheme();
    void OnCloseScheme();

    // This device hosts the session.
    bool IsHost() const;
    // The profile's current scheme index when it names one of its schemes, else the custom 100
    // (a hand-edited profile or a joined game's index past the list).
    static uint32_t ShownSchemeIndex();

    NetworkMan* m_pNet = nullptr;
    uint32_t m_uSeenVersion = 0;
    QimPtr<ListBox> m_pGameStyleList;
    QimPtr<ListBox> m_pPlayerList;
    QimPtr<ListBox> m_pTitleList;
    OptionMenuItem* m_pSchemeItem = nullptr;  // the tree holds it
    std::unique_ptr<StringList> m_pSchemeNames;
    int32_t m_nSelectedScheme = 0;
    QimPtr<PopupWindow> m_pPopup1;
    QimPtr<BaseWindow> m_pLeaveQuestion;
    QimPtr<StaticText> m_pStartButton;
    QimPtr<StaticGraphics> m_pNetIcons[2];
    tNetPlayer* m_apListed[kMaxListed] = {};
    uint32_t m_uListed = 0;
    uint16_t m_uAdmittedKey = 0;
    uint8_t m_bStarted = 0;
    int32_t m_nLock = kLockNone;
    uint8_t m_bStartRequested = 0;
    uint8_t m_bAllReady = 0;
    uint8_t m_bStartPending = 0;
    uint8_t m_bFocusCallbacksSet = 0;
    uint8_t m_bQuestionOpen = 0;
    // The list that holds the selection (the game-style or the player list).
    ListBox* m_pSelectedList = nullptr;

private:
    // Whether the version moved since it was last acted on; it is then taken.
    bool TakeNewVersion();
    void SetUpMatch();
};
