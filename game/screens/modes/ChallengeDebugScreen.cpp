/*
 * Edits entry kChallenge of the challenge table through option rows described by kRows. Init fills
 * the string lists, turns the table's values into list positions and builds one list box for each
 * page, whose items work directly on m_Positions. A change comes back through OnRowChanged with
 * the row's index, and the position is converted the other way and stored. The seed goes round by
 * the keyboard instead: OnSeedEntry shows it, and OnSeedConfirm parses the text, stores the number
 * and rebuilds the row's list.
 */
#include "game/screens/modes/ChallengeDebugScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/framework/popups/SWKeyboard2.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/setup/GameDataMan.h"

QIM_DEFINE_GUID(CLSID_ChallengeDebugScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x69);

QIM_BEGIN_INTERFACE_MAP(ChallengeDebugScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ChallengeDebugScreen, BaseScreen, &CLSID_ChallengeDebugScreen)

using W = ChallengeDebugScreen::Write;
using T = ChallengeTable;

// The order matters: kSeedRow and kThemeRow are indices into this table, and they pick out the two
// rows whose pField is null. The Write mode has to fit the list: kTeamSizes starts at 1, hence
// kPlusOne, and kHealth goes in tens, hence kTimesTen.
const ChallengeDebugScreen::Row ChallengeDebugScreen::kRows[kRowCount] = {
    {"Scheme", "Scheme", 0, kSchemes, &T::Scheme, W::kPosition},
    {"HumanPellums", "Human Pellums", 0, kTeamSizes, &T::NumHumanPellums, W::kPlusOne},
    {"HumanHealth", "Human Health", 0, kHealth, &T::HumanPellumsHealth, W::kTimesTen},
    {"Seed", "Seed", 0, kSeed, nullptr, W::kPosition},
    {"Theme", "Theme", 0, kThemeNames, nullptr, W::kPosition},
    {"Mines", "Mines", 0, kSmallCounts, &T::NumMines, W::kPosition},
    {"Barrels", "Barrels", 0, kSmallCounts, &T::NumBarrels, W::kPosition},
    {"AI1Level", "AI1 Level", 1, kComputerValues, &T::AI1Level, W::kPosition},
    {"AI2Level", "AI2 Level", 1, kComputerValues, &T::AI2Level, W::kPosition},
    {"AI3Level", "AI3 Level", 1, kComputerValues, &T::AI3Level, W::kPosition},
    {"PellumsInTeam1", "PellumsInTeam1", 1, kComputerValues, &T::PellumsInTeam1, W::kPosition},
    {"PellumsInTeam2", "PellumsInTeam2", 1, kComputerValues, &T::PellumsInTeam2, W::kPosition},
    {"PellumsInTeam3", "PellumsInTeam3", 1, kComputerValues, &T::PellumsInTeam3, W::kPosition},
    {"AIHealth", "Pellums Health (AI)", 1, kHealth, &T::PellumsHealth, W::kTimesTen},
};

namespace {

using Action = GenericCallback::ZeroParam<ChallengeDebugScreen>;
using RowAction = GenericCallback::OneParam<ChallengeDebugScreen, uint32_t>;

constexpr uint32_t kPages = 2;
constexpr float kRowWidth = 400.0f, kRowHeight = 20.0f, kPadHeight = 4.0f;
const char* const kSchemeNames[] = {"0 (Beg)",   "1 (Int)",   "2 (Pro)",   "3 (BnG)",  "4 (Close)",
                                    "5 (Gun)",   "6 (Above)", "7 (Light)", "8 (Dark)", "9 (Full)"};

ChallengeTable* Table() { return g_pGameDataMan ? &g_pGameDataMan->EditChallengeTable() : nullptr; }

// Both ends are included, so 0 to 200 in steps of 10 gives 21 entries. The step must not be 0, or
// the loop would never end.
std::unique_ptr<StringList> Numbers(uint32_t first, uint32_t last, uint32_t step)
{
    auto list = std::make_unique<StringList>();
    for (uint32_t n = first; n <= last; n += step) list->Add(std::to_string(n).c_str(), static_cast<int32_t>(n));
    return list;
}

}  // namespace

ChallengeDebugScreen::ChallengeDebugScreen() = default;

ChallengeDebugScreen::~ChallengeDebugScreen() = default;

void ChallengeDebugScreen::ScreenStackPush()
{
    BaseScreen::ScreenStackPushT(CLSID_ChallengeDebugScreen, "ChallengeDebugScreen", true);
}

// The limit is checked after each digit, while the 64-bit value still has ample room, so a long
// text cannot wrap round to a small number: "4294967296" gives 0. "12a" gives 12, and a null text
// gives 0.
uint32_t ChallengeDebugScreen::LeadingNumber(const char* pText)
{
    uint64_t value = 0;
    for (const char* p = pText; p && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        if (value > UINT32_MAX) return 0;
    }
    return static_cast<uint32_t>(value);
}

// The reverse of the conversion in OnRowChanged. A team size of 3 is position 2; a health of 75 is
// position 7, which shows 70, though the table keeps 75 until the row is changed. A health of 250
// would be position 25 and is held to 20, the last of 21. A count of 0 is tested first because
// count - 1 would wrap.
int32_t ChallengeDebugScreen::PositionOf(const Row& row, uint32_t value, uint32_t count)
{
    uint32_t position = value;
    if (row.write == Write::kPlusOne) position = value ? value - 1 : 0;
    else if (row.write == Write::kTimesTen) position = value / 10;
    return count ? static_cast<int32_t>(std::min(position, count - 1)) : 0;
}

void ChallengeDebugScreen::BuildSeedList()
{
    m_pLists[kSeed] = std::make_unique<StringList>();
    m_pLists[kSeed]->Add(std::to_string(m_uSeed).c_str(), 0);
    m_pLists[kSeed]->Add("New", 1);
}

void ChallengeDebugScreen::Init()
{
    BaseScreen::Init();
    m_pLists[kTeamSizes] = Numbers(1, 4, 1);
    m_pLists[kComputerValues] = Numbers(0, 4, 1);
    m_pLists[kSchemes] = std::make_unique<StringList>();
    for (const char* name : kSchemeNames) m_pLists[kSchemes]->Add(name, 0);
    m_pLists[kHealth] = Numbers(0, 200, 10);
    m_pLists[kThemeNames] = std::make_unique<StringList>();
    for (const char* theme : kThemes) m_pLists[kThemeNames]->Add(theme, 0);
    m_pLists[kSmallCounts] = Numbers(0, 10, 1);

    const ChallengeTable* table = Table();
    m_uSeed = table ? table->RandomLand[kChallenge] : 0;
    BuildSeedList();
    // The positions come after the lists, whose lengths limit them, and before the items, which
    // are given their addresses. Without a table every row starts at 0.
    for (uint32_t i = 0; i < kRowCount; ++i) {
        const Row& row = kRows[i];
        const uint32_t count = m_pLists[row.list]->GetCount();
        if (i == kThemeRow) {
            const char* theme = table ? table->Theme[kChallenge].c_str() : "";
            // A theme name that matches none of kThemes leaves the row on the first one.
            m_Positions[i] = 0;
            for (uint32_t t = 0; t < kThemeCount; ++t)
                if (std::strcmp(theme, kThemes[t]) == 0) m_Positions[i] = static_cast<int32_t>(t);
        } else {
            m_Positions[i] = table && row.pField ? PositionOf(row, (table->*row.pField)[kChallenge], count) : 0;
        }
    }

    m_pSeedItem = nullptr;
    for (uint32_t page = 0; page < kPages; ++page) {
        QimPtr<ListBox> box = AddListBox(static_cast<int32_t>(page), "Page1", 0.0f, 15.0f, 0.0f, 50.0f, 50.0f,
                                         {0, 80, 40, 255}, {20, 224, 100, 255}, {255, 255, 255, 255}, 0, 0);
        if (!box || !box->m_pMenu) continue;
        box->SetBackgroundVisible(false);
        bool first = true;
        for (uint32_t i = 0; i < kRowCount; ++i) {
            const Row& row = kRows[i];
            if (row.uPage != page) continue;
            if (!first) box->m_pMenu->AddSpacer("Pad", kPadHeight);
            first = false;
            const StringList& list = *m_pLists[row.list];
            // The item gets the address of the row's position and a callback that carries the
            // row's index, so OnRowChanged finds the new choice in m_Positions[row].
            OptionMenuItem* item = box->m_pMenu->AddOptionItem(
                row.pId, row.pLabel, list.GetStrings(), list.GetCount(), &m_Positions[i], nullptr,
                RowAction::Make(this, i, &ChallengeDebugScreen::OnRowChanged), kRowWidth, kRowHeight, 0.49f, 0.45f, 1.0f, 0);
            if (i == kSeedRow) m_pSeedItem = item;
        }
    }
    SetBackCallback(Action::Make(this, &ChallengeDebugScreen::Back));
}

void ChallengeDebugScreen::Shutdown()
{
    for (std::unique_ptr<StringList>& list : m_pLists) list.reset();
    BaseScreen::Shutdown();
}

void ChallengeDebugScreen::OnRowChanged(uint32_t row)
{
    if (row >= kRowCount) return;
    // The seed and the theme must be dealt with before the general case, since their pField is
    // null and is dereferenced at the end. The seed also goes ahead of the table check, so its
    // keyboard opens even without a table.
    if (row == kSeedRow) return OnSeedEntry();
    ChallengeTable* table = Table();
    if (!table) return;
    const uint32_t position = static_cast<uint32_t>(std::max(m_Positions[row], 0));
    if (row == kThemeRow) {
        table->Theme[kChallenge] = kThemes[std::min(position, kThemeCount - 1)];
        return;
    }
    // Position 2 of the human team size is stored as 3, and position 7 of a health row as 70.
    const Row& r = kRows[row];
    uint32_t value = position;
    if (r.write == Write::kPlusOne) value = position + 1;
    else if (r.write == Write::kTimesTen) value = position * 10;
    (table->*r.pField)[kChallenge] = value;
}

void ChallengeDebugScreen::OnSeedEntry()
{
    // Choosing "New" has moved the row to position 1; this puts it back on the number.
    m_Positions[kSeedRow] = 0;
    const QimPtr<FrontEndCallback> confirm = Action::Make(this, &ChallengeDebugScreen::OnSeedConfirm);
    // The keyboard is created at the first use and closed at once, so that the first entry and
    // later ones all go through the same SetText and Show below.
    if (!m_pKeyboard) {
        m_pKeyboard = SWKeyboard2::Open(confirm, Action::Make(this, &ChallengeDebugScreen::OnSeedCancel), nullptr, nullptr,
                                        this, SWKeyboard2::kDigitsType, "");
        if (!m_pKeyboard) return;
        m_pKeyboard->Close();
    }
    char digits[16];
    // A seed of 42 is shown as "000000042", which LeadingNumber reads back as 42. Nine is only the
    // minimum width: a larger seed takes ten digits, and the buffer has room for them.
    std::snprintf(digits, sizeof(digits), "%09u", m_uSeed);
    m_pKeyboard->SetText(digits);
    m_pKeyboard->m_pDoneCallback = confirm;
    m_pKeyboard->Show();
}

void ChallengeDebugScreen::OnSeedConfirm()
{
    if (!m_pKeyboard) return;
    if (const uint32_t value = LeadingNumber(m_pKeyboard->m_CurrentText.c_str()); value != 0) {
        m_uSeed = value;
        if (ChallengeTable* table = Table()) table->RandomLand[kChallenge] = value;
        // Rebuilding destroys the old list, so the item has to be given the new list's strings
        // straight afterwards.
        BuildSeedList();
        if (m_pSeedItem) m_pSeedItem->SetOptions(m_pLists[kSeed]->GetStrings(), static_cast<int32_t>(m_pLists[kSeed]->GetCount()));
    }
    m_pKeyboard->Close();
}

void ChallengeDebugScreen::OnSeedCancel()
{
    if (m_pKeyboard) m_pKeyboard->Close();
}
