// The base of the two settings screens of games on the online server, hosting and the custom
// search: a "Host" list box of a match type, a scheme, the team and a number of players. A
// ranked match allows only the first four schemes and two players: every tick on which the
// match type has changed (and the first) the scheme and players rows follow it.
#pragma once
#include <cstdint>
#include <memory>

#include "frontend/framework/windows/StringList.h"
#include "game/screens/match/BaseMultiPlayerScreen.h"

class OptionMenuItem;

class OnlineSettingsScreen : public BaseMultiPlayerScreen {
public:
    enum MatchType : int32_t { kRanked = 0, kFriends = 1, kAnyone = 2 };
    static constexpr int32_t kRankedSchemes = 4;
    static constexpr float kRowWidth = 360.0f;

    // The lists go, then the base's deactivation.
    void Shutdown() override;

    // On the first call and whenever the match type differs from the last call's: ranked sets
    // the players row to its first entry and disables it, offers the first four schemes and
    // brings a scheme index above 3 to 3; the other types enable both rows and offer that many
    // schemes. The type is remembered.
    void ApplyRankedRestriction(int32_t allSchemes);

    QimPtr<ListBox> m_pListBox;
    std::unique_ptr<StringList> m_pSchemeNames;
    std::unique_ptr<StringList> m_pPlayerCounts;
    std::unique_ptr<StringList> m_pMatchTypes;
    int32_t m_nSchemeIndex = 0;
    // The rows open on the last match type and the last player count.
    int32_t m_nMatchType = kAnyone;
    int32_t m_nPreviousMatchType = -1;  // none seen yet
    int32_t m_nPlayersIndex = 0;
    OptionMenuItem* m_pMatchTypeItem = nullptr;  // the tree holds the rows
    OptionMenuItem* m_pSchemeItem = nullptr;
    OptionMenuItem* m_pPlayersItem = nullptr;

protected:
    // The three match types as their texts; the type on the last, no type seen yet.
    void BuildMatchTypes();
    // An option row of the list box's menu bound to the value, label and value halves, scale 1.
    OptionMenuItem* AddOption(const char* pId, const char* pLabelKey, const StringList& options, int32_t* pValue,
                              float height);
};
