// The list of the network games a running search has found, one join row each (spacer, row,
// spacer), from which the player picks the game to join. With the peer-to-peer transport the
// list is rebuilt every 500 ms and fully every 5 s while nine search dots run, games are filtered
// by the scheme and the player count the join screen stored, a game whose peer stops answering
// is greyed and then dropped; with the online game server the list is the server's, and a
// refresh button comes once its results are in. The screen goes back once the network manager
// is idle (the search left, failed or closed).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/StringList.h"

QIM_DECLARE_GUID(CLSID_WifiGamesAvailable);

class BaseMenuItem;
class JoinGameMenuItem;
class NetworkMan;
class tNetFoundGame;

class WifiGamesAvailable : public BaseScreen {
    QIM_DECLARE_CLASS(WifiGamesAvailable)
public:
    static constexpr uint32_t kAny = 99;
    static constexpr uint32_t kCustomScheme = 100;
    static constexpr uint32_t kMaxFound = 25;
    static constexpr uint32_t kDots = 9;
    static constexpr uint32_t kDotStepMs = 500;
    static constexpr uint32_t kDotSteps = 10;
    static constexpr uint32_t kDropAfterMs = 5000;
    static constexpr uint32_t kMaxShown = 6;
    static constexpr uint32_t kRowsBeforeFull = 14;
    static constexpr uint8_t kTooManyPlayers = 5;
    static constexpr uint32_t kBrowseState = 3;
    static constexpr float kRowHeight = 21.0f;
    static constexpr float kRowGap = 2.0f;

    WifiGamesAvailable();
    ~WifiGamesAvailable();

    // The screen's record ("WifiGamesAvailable"), shown at once.
    static void ScreenStackPush();

    // The rebuilds, back once the manager is idle, the refresh button and the dots; 20.
    uint32_t Update(uint32_t now) override;
    void Init() override;
    // The scheme names go.
    void Shutdown() override;

    // The records sorted, filtered and aged (peer-to-peer) and their rows made, updated or
    // removed; nothing while leaving or without a network manager.
    void RebuildList(uint32_t now, bool full);
    // Online only: the highlighted forward button with a full rebuild, or none.
    void ShowRefreshButton(bool show);
    void BuildSchemeNames();
    void CreateSearchDots();
    void CreateNetIcons();
    // qsort's contract: hidden records last, then the longer seen first, then by name; two
    // hidden records compare equal.
    static int CompareFoundGames(tNetFoundGame* pA, tNetFoundGame* pB);

    void OnBack();
    void OnRefresh();
    void OnJoinGame(JoinGameMenuItem* pItem);
    void OnShowScheme(uint32_t id);
    void OnCloseScheme();

    // The scheme-name position a remote scheme id shows: the id when it names one of the
    // profile's listed schemes, else the custom entry (the last position).
    uint32_t OptionForScheme(uint32_t id) const;
    // The position of "FEText.CustomGame".
    uint32_t CustomPosition() const { return m_pSchemeNames ? m_pSchemeNames->GetCount() - 1 : 0; }

    // The three rows of one listed game, by the record's name.
    struct Row {
        std::string name;
        BaseMenuItem* pBefore = nullptr;  // the tree holds the rows
        JoinGameMenuItem* pItem = nullptr;
        BaseMenuItem* pAfter = nullptr;
    };
    Row* FindRow(const char* pName);

    QimPtr<ListBox> m_pListBox;
    NetworkMan* m_pNet = nullptr;
    uint32_t m_uDataVersion = 0;
    std::unique_ptr<StringList> m_pSchemeNames;
    uint32_t m_uSchemeCount = 0;
    QimPtr<StaticText> m_pTitle;
    uint32_t m_uDotStep = 99;
    uint8_t m_bRebuildPending = 0;
    uint32_t m_uNow = 0;
    uint8_t m_bJoining = 0;
    uint8_t m_bLeaving = 0;
    uint32_t m_uSearchStyle = kAny;
    uint32_t m_uSearchMaxPlayers = kAny;
    QimPtr<StaticGraphics> m_pDots[kDots];
    QimPtr<StaticGraphics> m_pDotBorders[kDots];
    QimPtr<StaticGraphics> m_pNetIcons[2];
    std::vector<Row> m_Rows;

private:
    // The filters and the aging of one record seen now.
    void AgeRecord(tNetFoundGame* pGame, uint32_t now, bool full) const;
    void RemoveRow(const char* pName);
    void UpdateDots(uint32_t now);
};
