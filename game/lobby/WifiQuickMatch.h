// The quick match on the online server: the team and the match type (ranked or standard). Its
// search item stores the team and asks for nothing: no request of the network manager opens a
// quick-match search, so its waiting screen comes up only once something reports one open.
#pragma once
#include <cstdint>
#include <memory>

#include "frontend/framework/windows/StringList.h"
#include "game/screens/match/BaseMultiPlayerScreen.h"

QIM_DECLARE_GUID(CLSID_WifiQuickMatch);

class WifiQuickMatch : public BaseMultiPlayerScreen {
    QIM_DECLARE_CLASS(WifiQuickMatch)
public:
    enum MatchType : int32_t { kRanked = 0, kStandard = 1 };

    WifiQuickMatch();
    ~WifiQuickMatch();

    // The screen's record ("WifiQuickMatch"), shown at once.
    static void ScreenStackPush();

    // Found games: the games list; a failed session: back; a quick-match search open: its
    // waiting screen; 20.
    uint32_t Update(uint32_t gameTime) override;
    void Init() override;
    // Both lists go, then the base's deactivation.
    void Shutdown() override;

    void OnSearch();

    QimPtr<ListBox> m_pListBox;
    // Built at activation, not shown.
    std::unique_ptr<StringList> m_pSchemeNames;
    // The row opens on its last entry.
    int32_t m_nMatchType = kStandard;
    std::unique_ptr<StringList> m_pMatchTypes;
    OptionMenuItem* m_pMatchTypeItem = nullptr;  // the tree holds the row
};
