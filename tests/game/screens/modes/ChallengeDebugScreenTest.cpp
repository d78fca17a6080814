// The challenge debug screen over the campaign table's first challenge: its two pages, where
// each row opens from the table's values (those outside the lists too), what a change writes
// back, and the seed typed on the number keyboard.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "frontend/framework/popups/SWKeyboard2.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/screens/modes/ChallengeDebugScreen.h"
#include "tests/game/lobby/LobbyScreenTest.h"

namespace {

// Edits the first challenge of the live campaign table through the debug screen and checks both
// directions: the table's values as the rows open, and the table after a row changes. A test fills
// the table first and then calls Open, since the rows take their positions at that moment. Changes
// go through Choose, which moves a row's position and notifies the screen, or through TypeSeed,
// which drives the keyboard. ValueOf and Position read back the text shown and the index behind
// it.
class ChallengeDebug : public LobbyScreenTest {
protected:
    // A reference into the game's own table, not a copy, so what the screen writes can be read
    // here at once.
    ChallengeTable& Table() const { return g_pGameDataMan->EditChallengeTable(); }
    ChallengeDebugScreen* Open()
    {
        BaseScreen::ScreenStackPushT(CLSID_ChallengeDebugScreen, "ChallengeDebugScreen", true);
        auto* s = Shown<ChallengeDebugScreen>();
        EXPECT_TRUE(s);
        return s;
    }
    // Compares as std::string, since comparing the bare pointers would compare addresses. An
    // unknown id marks the test as failed but still returns 0, so the test runs on with the first
    // row.
    static uint32_t RowIndex(const char* pId)
    {
        for (uint32_t i = 0; i < ChallengeDebugScreen::kRowCount; ++i)
            if (std::string(ChallengeDebugScreen::kRows[i].pId) == pId) return i;
        ADD_FAILURE() << pId;
        return 0;
    }
    // Null when no window has that id or when it is not an option row, as with the pads.
    OptionMenuItem* Item(ChallengeDebugScreen* s, const char* pId) const
    {
        return dynamic_cast<OptionMenuItem*>(s->m_pPageRoot->FindWindow(pId));
    }
    // The row moved to the position as its arrows would move it.
    void Choose(ChallengeDebugScreen* s, const char* pId, int32_t position)
    {
        // The position has to be in place before the notification, because OnRowChanged is given
        // the row's index and not the new value.
        s->m_Positions[RowIndex(pId)] = position;
        s->OnRowChanged(RowIndex(pId));
    }
    int32_t Position(ChallengeDebugScreen* s, const char* pId) const { return s->m_Positions[RowIndex(pId)]; }
    std::string ValueOf(ChallengeDebugScreen* s, const char* pId) const
    {
        OptionMenuItem* item = Item(s, pId);
        return item && item->m_nCurrent >= 0 && item->m_nCurrent < item->m_nCount
                   ? item->m_Options[static_cast<size_t>(item->m_nCurrent)].c_str()
                   : "<none>";
    }
    void TypeSeed(ChallengeDebugScreen* s, const char* pText)
    {
        // Opens the keyboard with the current seed in it; the text is then replaced whole and the
        // done callback run, as when a player confirms.
        s->OnSeedEntry();
        // A failure here leaves this helper, not the test that called it.
        ASSERT_TRUE(s->m_pKeyboard);
        s->m_pKeyboard->m_CurrentText = pText;
        Run(s->m_pKeyboard->m_pDoneCallback);
    }
};

TEST_F(ChallengeDebug, TwoPagesOfOptionRowsAndBack)
{
    // Gives the back button a screen to return to.
    BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "Below", false);
    ChallengeDebugScreen* s = Open();
    ASSERT_TRUE(s);
    // Each page holds seven option rows with a pad between neighbours and none after the last. At
    // heights of 20 and 4 that makes 7 x 20 + 6 x 4 = 164.
    const std::vector<std::vector<std::string>> pages = {
        {"Scheme", "Pad", "HumanPellums", "Pad", "HumanHealth", "Pad", "Seed", "Pad", "Theme", "Pad", "Mines", "Pad",
         "Barrels"},
        {"AI1Level", "Pad", "AI2Level", "Pad", "AI3Level", "Pad", "PellumsInTeam1", "Pad", "PellumsInTeam2", "Pad",
         "PellumsInTeam3", "Pad", "AIHealth"},
    };
    // Gathered by walking the children, because both boxes carry the id "Page1" and a search by id
    // could not tell them apart.
    std::vector<ListBox*> boxes;
    for (uint32_t i = 0; i < s->m_pPageRoot->GetChildCount(); ++i)
        if (auto* box = dynamic_cast<ListBox*>(s->m_pPageRoot->GetChild(static_cast<int32_t>(i)))) boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 2u);
    for (size_t p = 0; p < boxes.size(); ++p) {
        SCOPED_TRACE(p);
        ListBox* box = boxes[p];
        EXPECT_STREQ(box->m_Id.c_str(), "Page1");
        // The pages stand side by side, 480 apart: the first at 0, the second at 480.
        EXPECT_EQ(box->m_Position.x, 480.0f * static_cast<float>(p));
        EXPECT_EQ(box->m_Position.y, 15.0f);
        EXPECT_EQ(box->m_bBackgroundShown, 0);
        // Arrays compare the four channels at once; the outer brackets keep the commas inside from
        // splitting the macro's arguments.
        EXPECT_EQ((std::array<int, 4>{box->m_FillColour.r, box->m_FillColour.g, box->m_FillColour.b, box->m_FillColour.a}),
                  (std::array<int, 4>{0, 80, 40, 255}));
        std::vector<std::string> ids;
        for (uint32_t i = 0; i < box->m_pMenu->GetItemCount(); ++i) {
            BaseMenuItem* row = box->m_pMenu->GetItem(i);
            ids.push_back(row->m_Id.c_str());
            if (auto* option = dynamic_cast<OptionMenuItem*>(row)) {
                EXPECT_EQ(option->m_fHeight, 20.0f);
                EXPECT_TRUE(option->m_pCallbacks[kLeftCallback] && option->m_pCallbacks[kRightCallback]);
            } else {
                EXPECT_EQ(row->m_fHeight, 4.0f);
            }
        }
        EXPECT_EQ(ids, pages[p]);
    }
    // Twenty-one entries, the last of them 200. The steps are of ten: position 7 writes 70 and
    // position 20 writes 200 in the next test.
    EXPECT_EQ(s->m_pLists[ChallengeDebugScreen::kHealth]->GetCount(), 21u);
    EXPECT_STREQ(s->m_pLists[ChallengeDebugScreen::kHealth]->GetString(20), "200");
    EXPECT_STREQ(s->m_pLists[ChallengeDebugScreen::kSchemes]->GetString(9), "9 (Full)");
    Run(s->m_pBackCallback);
    EXPECT_EQ(TopName(), "Below");
}

TEST_F(ChallengeDebug, RowsOpenOnTheTablesValuesAndWriteTheirChanges)
{
    ChallengeTable& t = Table();
    t.NumHumanPellums[0] = 2;
    t.HumanPellumsHealth[0] = 250;
    t.PellumsHealth[0] = 70;
    t.Scheme[0] = 6;
    t.NumMines[0] = 3;
    t.AI2Level[0] = 4;
    t.PellumsInTeam3[0] = 1;
    t.Theme[0] = "Moon";
    // A marker in the second challenge's entry, checked at the end to show that no change strays
    // past the first.
    t.NumHumanPellums[1] = 9;
    ChallengeDebugScreen* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(ValueOf(s, "HumanPellums"), "2");
    EXPECT_EQ(ValueOf(s, "HumanHealth"), "200") << "250 lies beyond the list";
    EXPECT_EQ(ValueOf(s, "AIHealth"), "70");
    EXPECT_EQ(ValueOf(s, "Scheme"), "6 (Above)");
    EXPECT_EQ(ValueOf(s, "Mines"), "3");
    EXPECT_EQ(ValueOf(s, "AI2Level"), "4");
    EXPECT_EQ(ValueOf(s, "PellumsInTeam3"), "1");
    EXPECT_EQ(ValueOf(s, "Theme"), "Manhattan") << "a name that is none of the six";
    EXPECT_STREQ(t.Theme[0].c_str(), "Moon") << "kept until the row changes";

    // The player's count starts at 1, so position 3 writes 4. The teams' counts further down start
    // at 0, so position 0 writes 0.
    Choose(s, "HumanPellums", 3);
    EXPECT_EQ(t.NumHumanPellums[0], 4u);
    Choose(s, "HumanHealth", 7);
    EXPECT_EQ(t.HumanPellumsHealth[0], 70u);
    Choose(s, "AIHealth", 20);
    EXPECT_EQ(t.PellumsHealth[0], 200u);
    Choose(s, "Scheme", 9);
    EXPECT_EQ(t.Scheme[0], 9u);
    Choose(s, "Barrels", 10);
    EXPECT_EQ(t.NumBarrels[0], 10u);
    Choose(s, "AI1Level", 2);
    EXPECT_EQ(t.AI1Level[0], 2u);
    Choose(s, "PellumsInTeam2", 0);
    EXPECT_EQ(t.PellumsInTeam2[0], 0u);
    // The theme is written as a name and not as a number: position 2 becomes "Sport" and position
    // 5, the last of the six, "Warzone".
    Choose(s, "Theme", 2);
    EXPECT_STREQ(t.Theme[0].c_str(), "Sport");
    Choose(s, "Theme", 5);
    EXPECT_STREQ(t.Theme[0].c_str(), "Warzone");
    EXPECT_EQ(t.NumHumanPellums[1], 9u) << "only the first challenge";

    // A change through the row's own arrow.
    OptionMenuItem* item = Item(s, "Mines");
    ASSERT_TRUE(item);
    // Compared with the position the row ends on, so the check does not depend on how far one
    // press moves it.
    Run(item->m_pCallbacks[kRightCallback]);
    EXPECT_EQ(t.NumMines[0], static_cast<uint32_t>(Position(s, "Mines")));
}

TEST_F(ChallengeDebug, TableValuesOutsideTheListsOpenOnAnEntryInRange)
{
    ChallengeTable& t = Table();
    t.NumHumanPellums[0] = 0;
    // As an unsigned value -10 is 4294967286, so it must open at the top of the health list and
    // not at the bottom.
    t.HumanPellumsHealth[0] = static_cast<uint32_t>(-10);
    t.PellumsHealth[0] = 5;
    t.AI1Level[0] = 7;
    t.PellumsInTeam1[0] = 0xFFFFFFFFu;
    t.NumMines[0] = 99;
    t.Scheme[0] = 12;
    ChallengeDebugScreen* s = Open();
    ASSERT_TRUE(s);
    // Too small a value opens on the first entry and too large a one on the last: 0 pellums gives
    // position 0, 99 mines gives 10, scheme 12 gives 9. A health of 5 lies between the steps of
    // ten and falls to position 0.
    const std::pair<const char*, int32_t> expected[] = {
        {"HumanPellums", 0}, {"HumanHealth", 20}, {"AIHealth", 0}, {"AI1Level", 4},
        {"PellumsInTeam1", 4}, {"Mines", 10},      {"Scheme", 9},
    };
    for (auto [id, position] : expected) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Position(s, id), position);
    }
}

TEST_F(ChallengeDebug, TheSeedIsTypedOnTheNumberKeyboard)
{
    Table().RandomLand[0] = 4711;
    ChallengeDebugScreen* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(ValueOf(s, "Seed"), "4711");
    EXPECT_EQ(s->m_Positions[ChallengeDebugScreen::kSeedRow], 0) << "always on the seed";
    // Either arrow opens the keyboard on nine digits.
    OptionMenuItem* seed = Item(s, "Seed");
    ASSERT_TRUE(seed);
    Run(seed->m_pCallbacks[kRightCallback]);
    ASSERT_TRUE(s->m_pKeyboard);
    EXPECT_EQ(s->m_pKeyboard->m_iType, SWKeyboard2::kDigitsType);
    // The seed is padded with zeros to nine digits: 4711 has four, so five zeros stand before it.
    EXPECT_STREQ(s->m_pKeyboard->m_CurrentText.c_str(), "000004711");
    EXPECT_EQ(s->m_Positions[ChallengeDebugScreen::kSeedRow], 0);
    EXPECT_TRUE(s->m_pKeyboard->m_bVisible);

    // Zero, a number beyond 32 bits and a text without a leading digit change nothing.
    for (const char* refused : {"000000000", "99999999999", "4294967296", "x12", ""}) {
        // 4294967296 is the first number that no longer fits in 32 bits. The keyboard must close
        // even on a refused text, leaving the table and the screen's own copy at 4711.
        SCOPED_TRACE(refused);
        TypeSeed(s, refused);
        EXPECT_EQ(Table().RandomLand[0], 4711u);
        EXPECT_EQ(s->m_uSeed, 4711u);
        EXPECT_TRUE(s->m_pKeyboard->IsClosed());
    }
    TypeSeed(s, "123");
    EXPECT_EQ(Table().RandomLand[0], 123u);
    EXPECT_EQ(ValueOf(s, "Seed"), "123");
    // The largest 32-bit value is still taken, although its ten digits are more than the nine the
    // keyboard opens with.
    TypeSeed(s, "4294967295");
    EXPECT_EQ(Table().RandomLand[0], 4294967295u);
    TypeSeed(s, "12ab");
    EXPECT_EQ(Table().RandomLand[0], 12u) << "the leading number";
    // The next entry offers the seed as it stands.
    s->OnSeedEntry();
    EXPECT_STREQ(s->m_pKeyboard->m_CurrentText.c_str(), "000000012");
}

}  // namespace
