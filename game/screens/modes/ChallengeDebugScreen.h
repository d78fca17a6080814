// A developer screen of two pages that edits the set-up of the first challenge in the campaign
// table: the scheme, the human team's creatures and health, the landscape seed (typed on the
// number keyboard) and theme, mines and barrels, and the three computer teams' levels,
// creatures and health. Every change is written into the table at once, so the next start of
// the challenge uses it; nothing is saved, and the values last until the table is read again.
#pragma once
#include <cstdint>
#include <memory>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/StringList.h"
#include "game/data/setup/ChallengeTable.h"

QIM_DECLARE_GUID(CLSID_ChallengeDebugScreen);

class OptionMenuItem;
class SWKeyboard2;

class ChallengeDebugScreen : public BaseScreen {
    QIM_DECLARE_CLASS(ChallengeDebugScreen)
public:
    static constexpr uint32_t kChallenge = 0;
    static constexpr uint32_t kThemeCount = 6;
    static constexpr const char* kThemes[kThemeCount] = {"Manhattan", "Medieval", "Sport", "Construction", "Cheese", "Warzone"};
    enum List : uint32_t { kTeamSizes, kComputerValues, kSchemes, kHealth, kThemeNames, kSmallCounts, kSeed, kListCount };
    // How a row's position becomes the table's value.
    enum class Write : uint8_t { kPosition, kPlusOne, kTimesTen };
    struct Row {
        const char* pId;
        const char* pLabel;
        uint32_t uPage;
        List list;
        // Null for the seed and the theme, which have their own steps.
        uint32_t (ChallengeTable::*pField)[ChallengeTable::kEntries];
        Write write;
    };
    static constexpr uint32_t kRowCount = 14;
    static const Row kRows[kRowCount];
    static constexpr uint32_t kSeedRow = 3, kThemeRow = 4;

    ChallengeDebugScreen();
    ~ChallengeDebugScreen();

    // The screen's record ("ChallengeDebugScreen"), shown at once.
    static void ScreenStackPush();

    // The lists, the rows' positions from the table's first challenge, then both pages.
    void Init() override;
    // The lists go.
    void Shutdown() override;

    // The row's position written into the table (the seed row opens the keyboard instead).
    void OnRowChanged(uint32_t row);
    // The seed row back on its value, and the keyboard on the seed as nine digits.
    void OnSeedEntry();
    // The typed number, when it is one from 1 to 4,294,967,295, becomes the seed; then the
    // keyboard closes.
    void OnSeedConfirm();
    void OnSeedCancel();

    // The number a text starts with; 0 when it does not start with a digit or the number does
    // not fit 32 bits.
    static uint32_t LeadingNumber(const char* pText);
    // A table value's position in a list of that many entries (the last for one beyond it).
    static int32_t PositionOf(const Row& row, uint32_t value, uint32_t count);

    std::unique_ptr<StringList> m_pLists[kListCount];
    int32_t m_Positions[kRowCount] = {};
    uint32_t m_uSeed = 0;
    OptionMenuItem* m_pSeedItem = nullptr;  // the tree holds the rows
    QimPtr<SWKeyboard2> m_pKeyboard;

private:
    void BuildSeedList();
};
