/*
 * Builds option rows bound to the screen's own value fields and lets the chosen match type limit
 * the scheme and players rows.
 */
#include "game/lobby/OnlineSettingsScreen.h"

#include <algorithm>

#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/lobby/OnlineLists.h"

void OnlineSettingsScreen::Shutdown()
{
    // Afterwards the list pointers are null, which ApplyRankedRestriction allows for in the scheme
    // names.
    m_pSchemeNames.reset();
    m_pPlayerCounts.reset();
    m_pMatchTypes.reset();
    BaseMultiPlayerScreen::Shutdown();
}

void OnlineSettingsScreen::BuildMatchTypes()
{
    m_pMatchTypes = OnlineLists::KeyTexts({"FEXText.Ranked", "FEXText.Friends", "FEXText.Anyone"});
    m_nMatchType = kAnyone;
    // No match type equals -1, so the first ApplyRankedRestriction call cannot return early.
    m_nPreviousMatchType = -1;
}

OptionMenuItem* OnlineSettingsScreen::AddOption(const char* pId, const char* pLabelKey, const StringList& options,
                                                int32_t* pValue, float height)
{
    ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr;
    // Without a list box or menu there is no row, so callers must expect null.
    if (!menu) return nullptr;
    return menu->AddOptionItem(pId, pLabelKey, options.GetStrings(), options.GetCount(), pValue, nullptr, nullptr,
                               kRowWidth, height, 0.5f, 0.5f, 1.0f, 0);
}

void OnlineSettingsScreen::ApplyRankedRestriction(int32_t allSchemes)
{
    if (m_nMatchType == m_nPreviousMatchType) return;
    const char* const* schemes = m_pSchemeNames ? m_pSchemeNames->GetStrings() : nullptr;
    if (m_nMatchType == kRanked) {
        m_nPlayersIndex = 0;
        if (m_pPlayersItem) m_pPlayersItem->m_bEnabled = 0;
        if (m_pSchemeItem) m_pSchemeItem->SetOptions(schemes, std::min(allSchemes, kRankedSchemes));
        // The index is limited along with the options: 6 becomes 3, while 2 stays.
        m_nSchemeIndex = std::min(m_nSchemeIndex, kRankedSchemes - 1);
    } else {
        if (m_pSchemeItem) {
            m_pSchemeItem->m_bEnabled = 1;
            m_pSchemeItem->SetOptions(schemes, allSchemes);
        }
        if (m_pPlayersItem) m_pPlayersItem->m_bEnabled = 1;
    }
    // Remembered last, so later calls with the same type leave the rows alone.
    m_nPreviousMatchType = m_nMatchType;
}
