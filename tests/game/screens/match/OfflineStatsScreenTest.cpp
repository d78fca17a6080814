// The offline statistics over profiles built in code: which teams are listed and in what order,
// the lost count, the five shown, the empty table, the league reset, the column help and the
// columns' places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/framework/DeviceInfo.h"
#include "game/screens/match/OfflineStatsScreen.h"
#include "tests/game/lobby/LobbyScreenTest.h"

namespace {

// One team's row of input. The last two fields count pellums; lost games have no field, as the
// screen works them out from the first three.
struct Counts {
    const char* name;
    uint32_t played, won, drawn, killed, lost;
};

class OfflineStats : public LobbyScreenTest {
protected:
    void TearDown() override
    {
        LobbyScreenTest::TearDown();
        // The reset test writes a league start date to the store, which would otherwise carry over
        // to later tests.
        SaveStore::Reset();
    }
    // Human teams with league counts, and the same counts times ten in their history.
    void UseCounts(const std::vector<Counts>& counts)
    {
        std::vector<LobbyTeamRow> rows;
        for (const Counts& c : counts) rows.push_back({c.name, 0});
        UseTeams(rows);
        for (size_t i = 0; i < counts.size(); ++i) {
            const Counts& c = counts[i];
            // Page 0 is the league record and page 1 the history. The factor of ten tells them
            // apart in any result: 3 wins in the league read as 30 in the history.
            for (uint32_t page = 0; page < 2; ++page) {
                RankData* r = OfflineStatsScreen::PageRecord(Profile().m_Team[static_cast<uint32_t>(i)], page);
                const uint32_t k = page == 0 ? 1 : 10;
                r->SetGamesPlayed(c.played * k);
                r->SetGamesWon(c.won * k);
                r->SetGamesDrawn(c.drawn * k);
                r->SetPellumsKilled(c.killed * k);
                r->SetPellumsLost(c.lost * k);
                // Any value other than zero will do. It lets the reset test see the points go back
                // to 0.
                r->SetRankPoints(7);
            }
        }
    }
    std::vector<TeamData*> Teams() const
    {
        std::vector<TeamData*> teams;
        for (TeamData* t : Profile().m_Team) teams.push_back(t);
        return teams;
    }
    static std::vector<std::string> Names(const std::vector<OfflineStatsScreen::Row>& rows)
    {
        std::vector<std::string> names;
        for (const auto& r : rows) names.push_back(r.name);
        return names;
    }
    // Pushes the screen and waits for it to be the one shown. To open it again with other teams, a
    // test must first clear and pop the one on show, as its rows are built from the profile at
    // opening.
    OfflineStatsScreen* Open()
    {
        OfflineStatsScreen::ScreenStackPush();
        auto* s = Shown<OfflineStatsScreen>();
        EXPECT_TRUE(s);
        return s;
    }
    // The texts of one column's rows (edit rows: label and value), spacers left out.
    static std::vector<std::string> ColumnTexts(OfflineStatsScreen* s, uint32_t page, uint32_t column)
    {
        std::vector<std::string> texts;
        ScrolledMenu* menu = s->m_pColumns[page][column]->m_pMenu;
        for (uint32_t i = 0; i < menu->GetItemCount(); ++i) {
            const BaseMenuItem* row = menu->GetItem(i);
            // Label and value are joined without a space. A row that is neither an edit row nor a
            // text row, such as the gap at the top, adds nothing, so an index here counts only
            // rows with text.
            if (auto* edit = dynamic_cast<const EditMenuItem*>(row)) texts.push_back(std::string(edit->m_Text.c_str()) + edit->m_Value.c_str());
            else if (auto* text = dynamic_cast<const TextMenuItem*>(row)) texts.push_back(text->m_Text.c_str());
        }
        return texts;
    }
};

TEST_F(OfflineStats, TeamsRankByGamesThenPellumsThenNameIgnoringCase)
{
    UseCounts({
        {"delta", 4, 2, 0, 5, 5},   // won 2, lost 2: 0
        {"Charlie", 4, 2, 0, 9, 1}, // 0, pellums +8
        {"bravo", 3, 1, 1, 0, 0},   // won 1, lost 1: 0, pellums 0
        {"Alpha", 3, 1, 1, 0, 0},   // the same as bravo: by name, ignoring case
        {"echo", 2, 2, 0, 0, 0},    // +2
        {"fox", 1, 3, 2, 0, 0},     // won and drawn above played: none lost, +3
    });
    // Games come first, as won less lost, where lost is played less won less drawn. Four teams tie
    // there at 0. Pellums killed less lost then lifts Charlie with +8, and the other three,
    // including delta with 5 - 5 = 0, are left to their names.
    const std::vector<OfflineStatsScreen::Row> rows = OfflineStatsScreen::BuildRows(Teams(), 0);
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"fox", "echo", "Charlie", "Alpha", "bravo", "delta"}));
    EXPECT_EQ(rows[4].won, 1u);
    EXPECT_EQ(rows[4].lost, 1u) << "3 played, 1 won, 1 drawn";
    // In unsigned arithmetic 1 - 3 - 2 would wrap to 4294967292 lost games and put fox last. The
    // count stops at 0 instead.
    EXPECT_EQ(rows[0].lost, 0u);
}

TEST_F(OfflineStats, DifferencesNearTwoToTheThirtyTwoSortInSixtyFourBits)
{
    UseCounts({{"small", 1, 1, 0, 0, 0}, {"huge", 0, 0, 0, 0, 0}});
    // Written straight to the league record, because UseCounts would also multiply the value by
    // ten for the history and wrap it.
    RankData* huge = OfflineStatsScreen::PageRecord(Profile().m_Team[1], 0);
    huge->SetGamesPlayed(0xFFFFFFFFu);
    huge->SetGamesWon(0xFFFFFFFFu);  // won - lost = 4294967295, -1 in 32 bits
    EXPECT_EQ(Names(OfflineStatsScreen::BuildRows(Teams(), 0)), (std::vector<std::string>{"huge", "small"}));
}

TEST_F(OfflineStats, BuiltInComputerAndUnrecordedTeamsAreNeverListed)
{
    // Control 0 is a human team, so Bot with 3 is left out on both pages, and so is the team
    // flagged as built in.
    UseTeams({{"Mine", 0}, {"Builtin", 0, true}, {"Bot", 3}, {"Bare", 0}});
    // Only the league record is taken away. Bare therefore drops off page 0 but keeps its place on
    // page 1, where its name puts it ahead of Mine with the counts equal.
    Profile().m_Team[3]->SetTotalMatchRank(nullptr);
    EXPECT_EQ(Names(OfflineStatsScreen::BuildRows(Teams(), 0)), (std::vector<std::string>{"Mine"}));
    EXPECT_EQ(Names(OfflineStatsScreen::BuildRows(Teams(), 1)), (std::vector<std::string>{"Bare", "Mine"}));
}

TEST_F(OfflineStats, TheBestFiveAreNumberedAndAnEmptyTableHasNoSpacers)
{
    // Six teams for five places: f, with the lowest difference, must not appear on either page.
    UseCounts({{"a", 6, 6, 0, 0, 0}, {"b", 5, 5, 0, 0, 0}, {"c", 4, 4, 0, 0, 0}, {"d", 3, 3, 0, 0, 0},
               {"e", 2, 2, 0, 0, 0}, {"f", 1, 1, 0, 0, 0}});
    OfflineStatsScreen* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(ColumnTexts(s, 0, 0), (std::vector<std::string>{"1. a", "2. b", "3. c", "4. d", "5. e"}));
    EXPECT_EQ(ColumnTexts(s, 0, 1), (std::vector<std::string>{"6", "5", "4", "3", "2"}));
    EXPECT_EQ(ColumnTexts(s, 1, 1), (std::vector<std::string>{"60", "50", "40", "30", "20"}));
    // Item 0 is a spacer and not the first team, which is why ColumnTexts leaves it out. With no
    // teams even this spacer is absent, as the counts of 0 below show.
    EXPECT_EQ(s->m_pColumns[0][1]->m_pMenu->GetItem(0)->m_fHeight, 50.0f) << "the first-row gap";
    frontend->ClearCurrentScreen();
    frontend->PopScreen();
    UseTeams({});
    s = Open();
    ASSERT_TRUE(s);
    for (uint32_t page = 0; page < 2; ++page)
        for (uint32_t c = 0; c < OfflineStatsScreen::kColumns; ++c) EXPECT_EQ(s->m_pColumns[page][c]->m_pMenu->GetItemCount(), 0u);
}

TEST_F(OfflineStats, AResetZeroesTheLeagueUnderTodaysDateAndLeavesTheHistory)
{
    // The differences are +3, -2 and +1, so the league order before the reset is zed, bob, Amy.
    // With all counts at zero only the names decide, which turns it into Amy, bob, zed. The
    // history keeps the old order.
    UseCounts({{"zed", 3, 3, 0, 1, 0}, {"Amy", 2, 0, 0, 0, 4}, {"bob", 1, 1, 0, 0, 0}});
    Store().SetString("LeagueStartDate", "long ago");
    OfflineStatsScreen* s = Open();
    ASSERT_TRUE(s);
    Fire(s->m_pResetButton.get());
    PopupConfirmWindow* question = Popup(s, "ConfirmResetLeagueStats");
    ASSERT_TRUE(question);
    // Called directly in place of pressing the popup's button. The test has already checked that
    // the reset button opens the question.
    s->OnConfirmResetLeague();
    EXPECT_EQ(ColumnTexts(s, 0, 0), (std::vector<std::string>{"1. Amy", "2. bob", "3. zed"}));
    EXPECT_EQ(ColumnTexts(s, 0, 4), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(Profile().m_Team[0]->GetTotalMatchRank()->GetRankPoints(), 0u);
    EXPECT_EQ(Profile().m_Team[0]->GetDeathMatchRank()->GetGamesWon(), 30u);
    EXPECT_EQ(ColumnTexts(s, 1, 0), (std::vector<std::string>{"1. zed", "2. bob", "3. Amy"}));
    EXPECT_EQ(Store().GetString("LeagueStartDate"), GetLocalDateString());
}

TEST_F(OfflineStats, AHeaderTapExplainsItsColumnAndBackSavesTheProfile)
{
    // Puts another screen underneath, so the statistics are not alone on the stack when Back runs.
    BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "PlayScreen", false);
    OfflineStatsScreen* s = Open();
    ASSERT_TRUE(s);
    s->OnShowColumnHelp(3);
    // The help window is looked for only after a frontend update.
    frontend->Update(0);
    EXPECT_TRUE(Popup(s, "ShowHelp"));
    Run(s->m_pBackCallback);
    EXPECT_EQ(TopName(), "AutoSaveScreen");
}

TEST(OfflineStatsColumns, StandWhereTheRuleSays)
{
    // The three middle columns stand 63 apart and have text as wide as their box. The two outer
    // ones have a box 10 wider than the text, and their header sits 5 further out, half of that
    // extra. For the first column both the box, -121 - 85.25, and the text under its header, -126
    // - 80.25, start at -206.25.
    const float centres[] = {-121.0f, -10.5f, 52.5f, 115.5f, 173.5f};
    const float widths[] = {170.5f, 55.5f, 55.5f, 55.5f, 65.5f};
    const float texts[] = {160.5f, 55.5f, 55.5f, 55.5f, 55.5f};
    const float headers[] = {-126.0f, -10.5f, 52.5f, 115.5f, 178.5f};
    for (uint32_t i = 0; i < OfflineStatsScreen::kColumns; ++i) {
        const OfflineStatsScreen::Column c = OfflineStatsScreen::ColumnAt(i);
        EXPECT_FLOAT_EQ(c.centre, centres[i]) << i;
        EXPECT_FLOAT_EQ(c.boxWidth, widths[i]) << i;
        EXPECT_FLOAT_EQ(c.textWidth, texts[i]) << i;
        EXPECT_FLOAT_EQ(c.header, headers[i]) << i;
    }
}

}  // namespace
