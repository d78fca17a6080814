// The single-player mode screens over profiles built in code: the campaign's and the war
// zone's locks, frames, stars, best times, pages, backdrops, highlight pulse and starts; the
// survival locations and their scores; the play menu's rows by game service and suspended
// match; and the Dodeda Zaziru's first-use screen over the paused match.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/TrophyData.h"
#include "game/data/save/SaveData.h"
#include "game/framework/ParserMan.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/TuningArchive.h"
#include "game/framework/services/AnalyticsEventFile.h"
#include "game/framework/services/StudioAdServerClient.h"
#include "game/screens/modes/CampaignScreen.h"
#include "game/screens/modes/GoldenDonkeyUseScreen.h"
#include "game/screens/menus/PlayScreen.h"
#include "game/screens/modes/SurvivalScreen.h"
#include "game/screens/modes/WarzoneScreen.h"
#include "tests/game/HandArchive.h"
#include "tests/game/lobby/LobbyScreenTest.h"
#include "tests/support/TestGameService.h"
#include "tests/support/TestAdverts.h"

namespace {

// Runs the mode screens from profile to match request. UseModeTeams fills the profile with teams
// and their completed challenges and missions, the save store holds ratings, best teams and
// scores, and Open pushes a screen that reads these as it opens. That is why the tests prepare
// their data first, or open the screen again after changing it. Taps then go through Fire or a
// handler, and the outcome is read from the match data, the game flow's request, the advert double
// and the last analytics line.
struct ModeTeam {
    const char* pName;
    uint32_t control;
    // One bit for each entry, bit n for challenge or mission n counted from 0.
    uint64_t challenges = 0, missions = 0;
};

// The lowest n bits set: Bits(6) is 0x3F, entries 0 to 5. A 64-bit shift by 64 is undefined in
// C++, so 64 and above are answered separately.
constexpr uint64_t Bits(uint32_t n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

class ModeScreens : public LobbyScreenTest {
protected:
    void SetUp() override
    {
        LobbyScreenTest::SetUp();
        ASSERT_EQ(LoadMemory("modes", KindBundle({NewSheet("CampaignIcons").get(), NewSheet("CampaignIconStars").get(),
                                                   NewSheet("Padlock").get(), NewSheet("GDonkeyFirstUse").get()})),
                  S_OK);
        // The source points at a member of the fixture, so TearDown has to take it away before the
        // fixture is destroyed.
        StudioAdServerClient::SetSource(&adverts);
        // A seed file left behind would add a row for the suspended match to the play menu.
        SaveData::DeleteSeedFile(nullptr);
    }
    // Undoes the global state the tests set: the seed file, the replay flag, the random source,
    // the advert source and the game service. The base goes last, after this clean-up has used the
    // game data manager.
    void TearDown() override
    {
        SaveData::DeleteSeedFile(nullptr);
        g_pGameDataMan->GetDebug().nLoadReplay = 0;
        g_pGameDataMan->SetCRandSource(nullptr);
        StudioAdServerClient::SetSource(nullptr);
        TestGameService::Remove();
        LobbyScreenTest::TearDown();
    }
    // UseTeams rebuilds the list from names and controls, and the completed bits are added
    // afterwards by index, which matches because both follow the order of the rows. The current
    // index is passed on as given, even out of range, and one test depends on that.
    void UseModeTeams(const std::vector<ModeTeam>& teams, uint32_t current = 0)
    {
        std::vector<LobbyTeamRow> rows;
        for (const ModeTeam& t : teams) rows.push_back({t.pName, t.control});
        UseTeams(rows, current);
        for (size_t i = 0; i < teams.size(); ++i) {
            Profile().m_Team[static_cast<uint32_t>(i)]->SetChallengesCompleted(teams[i].challenges);
            Profile().m_Team[static_cast<uint32_t>(i)]->SetWarZoneCompleted(teams[i].missions);
        }
    }
    // The campaign's and the war zone's tables read from a tuning archive holding these texts.
    void UseCampaignTables(const std::string& challenges, const std::string& missions)
    {
        // One text for each tuning file; those not under test stay empty, but the archive still
        // has all its slots.
        std::vector<std::string> texts(kTuningFileCount);
        texts[GameDataMan::kTuningFileChallenges] = challenges;
        texts[GameDataMan::kTuningFileWarZone] = missions;
        StorageTestFolders::WriteFile(m_folders.Game() + "/AllTxtFiles.bin", HandArchive(texts, kTuningFileCount));
        // The archive must be written and loaded before the two parse calls, which fill the tables
        // from the loaded texts.
        ASSERT_EQ(g_pParserMan->LoadAllFiles(), S_OK);
        g_pGameDataMan->ParseChallengeParameters();
        g_pGameDataMan->ParseDLCChallengeParameters();
    }
    TrophyData& Record() const { return *Profile().GetCurrentTrophyData(); }
    // The record's times: these entries and no more, as an older profile holds them.
    static void SetTimes(XMFArray<int32_t>& times, const std::vector<int32_t>& values)
    {
        // Sets the length as well as giving access, so the array ends up with exactly the number
        // of values passed.
        int32_t* t = times.MakeWritable(static_cast<uint32_t>(values.size()));
        ASSERT_TRUE(t);
        for (size_t i = 0; i < values.size(); ++i) t[i] = values[i];
    }
    template <class S>
    S* Open()
    {
        // Pushes on top of whatever is open, so repeated calls build up a stack unless the test
        // clears it. The result is null when the wrong screen is on show.
        S::ScreenStackPush();
        S* s = Shown<S>();
        EXPECT_TRUE(s);
        return s;
    }
    static std::string Text(const StaticText* p) { return p ? p->m_Text.c_str() : "<none>"; }
    // The ids and heights in menu order, so a whole layout can be compared in one expectation.
    static std::vector<std::pair<std::string, float>> Rows(ScrolledMenu* pMenu)
    {
        std::vector<std::pair<std::string, float>> rows;
        for (uint32_t i = 0; i < pMenu->GetItemCount(); ++i)
            rows.emplace_back(pMenu->GetItem(i)->m_Id.c_str(), pMenu->GetItem(i)->m_fHeight);
        return rows;
    }

    // The window of that id on the screen on show, pages first; null when there is none.
    BaseWindow* Find(const char* pId) const
    {
        BaseScreen* s = frontend->GetCurrentScreen();
        if (!s) return nullptr;
        BaseWindow* w = s->m_pPageRoot ? s->m_pPageRoot->FindWindow(pId) : nullptr;
        // The overlay is searched only when the pages have no such window.
        return w ? w : s->m_pOverlayRoot ? s->m_pOverlayRoot->FindWindow(pId) : nullptr;
    }
    void Tap(const char* pId)
    {
        BaseWindow* w = Find(pId);
        // Ends this helper alone when the window is missing; the calling test goes on, marked as
        // failed.
        ASSERT_TRUE(w) << pId;
        Fire(w);
    }
    // The last analytics line written.
    static std::string LastEvent()
    {
        // Opened afresh on each call, so lines written since the last call are seen. Without a
        // file the result is an empty string.
        std::ifstream in(AnalyticsEventFile::GetPath());
        std::string last;
        for (std::string line; std::getline(in, line);) last = line;
        return last;
    }
    std::string CurrentClass() const
    {
        // Gives the screen's class, whereas TopName elsewhere gives the name it was pushed under.
        BaseScreen* s = frontend->GetCurrentScreen();
        return s ? s->GetClass()->GetName() : "none";
    }

    // Stays at location -1 until a screen names an advert location. gtest builds a new fixture for
    // each test, so nothing carries over.
    TestAdverts adverts;
};

bool Same(const XMath::XColor4ub& a, const XMath::XColor4ub& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// ---- campaign ----

TEST_F(ModeScreens, TheCampaignOpensOnThePageOfTheNextChallengeWithItsLocksAndFrames)
{
    // Frame 0 is an open icon, 1 a completed one and 2 a locked one; a rating adds 3 to each of
    // these, as the later tests show.
    struct Icon {
        uint32_t i, frame;
        bool enabled;
    };
    struct Case {
        const char* what;
        uint64_t done;
        int32_t lockFlag;  // -1 none
        uint32_t page;
        std::vector<Icon> icons;
    };
    // Pages hold six icons, so with 0 to 5 completed the next challenge, index 6, lies on page 6 /
    // 6 = 1. The last five challenges also need their lock flag: without it challenge 30 stays
    // locked even when its bit says completed.
    const Case cases[] = {
        {"none completed", 0, -1, 0, {{0, 0, true}, {1, 2, false}, {34, 2, false}}},
        {"0-5 completed", Bits(6), -1, 1, {{5, 1, true}, {6, 0, true}, {7, 2, false}}},
        {"all 35 completed", Bits(35), -1, 5, {{29, 1, true}, {30, 2, false}, {34, 2, false}}},
        {"0-29 completed, challenge 31 not bought", Bits(30), -1, 5, {{29, 1, true}, {30, 2, false}}},
        {"0-29 completed, flag 29 set", Bits(30), 29, 5, {{30, 0, true}, {31, 2, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseModeTeams({{"Alpha", 0, c.done}});
        // Flags outlive a case, so the five belonging to icons 30 to 34 are cleared before one is
        // set.
        for (int32_t f = 29; f <= 33; ++f) g_pGameDataMan->ClearLockFlag(f);
        if (c.lockFlag >= 0) g_pGameDataMan->SetLockFlag(c.lockFlag);
        CampaignScreen* s = Open<CampaignScreen>();
        ASSERT_TRUE(s);
        ASSERT_EQ(s->m_Icons.size(), 35u);
        // 35 icons at six to a page make five full pages and a sixth with five.
        EXPECT_EQ(s->m_uPageCount, 6u);
        EXPECT_EQ(s->m_uCurrentPage, c.page);
        for (const Icon& icon : c.icons) {
            const auto& r = s->m_Icons[icon.i];
            EXPECT_EQ(r.pIcon->m_uCurrentFrame, icon.frame) << "icon " << icon.i + 1;
            EXPECT_EQ(r.pIcon->m_bEnabled != 0, icon.enabled) << "icon " << icon.i + 1;
        }
        // The padlocks of the bonus challenges: shown, with the number hidden, until bought.
        for (uint32_t i = 0; i < 35; ++i) {
            const auto& r = s->m_Icons[i];
            if (i < 30) {
                EXPECT_FALSE(r.pPadlock) << i;
                continue;
            }
            // The flag number is one less than the icon's index: icon 30 goes with flag 29, icon
            // 34 with flag 33.
            const bool bought = g_pGameDataMan->GetLockFlag(static_cast<int32_t>(i) - 1);
            ASSERT_TRUE(r.pPadlock);
            EXPECT_EQ(r.pPadlock->m_bVisible != 0, !bought) << i;
            EXPECT_EQ(r.pNumber->m_bVisible != 0, bought) << i;
        }
    }
}

TEST_F(ModeScreens, TheCampaignIconsSitInTheirPagesWithTheirPartsAroundThem)
{
    UseModeTeams({{"Alpha", 0}});
    CampaignScreen* s = Open<CampaignScreen>();
    ASSERT_TRUE(s);
    struct Case {
        uint32_t i;
        float x, y;  // on the page root: page x 480 added
    };
    // x = (i mod 6 + 1) x 68.5 - 240 (+ 34 from 30), y 67 for even i, -30 for odd.
    for (const Case& c : {Case{0, -171.5f, 67.0f}, Case{5, 171.0f, -30.0f}, Case{7, 377.0f, -30.0f},
                          Case{30, 2262.5f, 67.0f}, Case{34, 2536.5f, 67.0f}}) {
        // Worked for icon 7: 7 mod 6 is 1, so (1 + 1) x 68.5 - 240 = -103, and page 1 adds 480,
        // which gives 377. Icon 30 comes to 68.5 - 240 + 34 + 5 x 480 = 2262.5.
        SCOPED_TRACE(c.i);
        const auto& r = s->m_Icons[c.i];
        EXPECT_FLOAT_EQ(r.pIcon->m_Position.x, c.x);
        EXPECT_FLOAT_EQ(r.pIcon->m_Position.y, c.y);
        EXPECT_FLOAT_EQ(r.pStars->m_Position.y, c.y - 27.0f);
        EXPECT_FLOAT_EQ(r.pNumber->m_Position.x, c.x + 32.0f);
        EXPECT_FLOAT_EQ(r.pNumber->m_Position.y, c.y + 14.0f);
        EXPECT_FLOAT_EQ(r.pTime->m_Position.y, c.y - 47.0f);
        // The number shown counts from 1, the index from 0.
        EXPECT_EQ(Text(r.pNumber.get()), std::to_string(c.i + 1));
        EXPECT_STREQ(r.pIcon->m_Id.c_str(), "CampaignIcon");
    }
    // One unit above its icon's centre at 67.
    EXPECT_FLOAT_EQ(s->m_Icons[30].pPadlock->m_Position.y, 68.0f);
}

TEST_F(ModeScreens, BestTimesShowAsHoursMinutesAndSecondsAndNoneShowsNoText)
{
    // 3725000 ms is 3725 s, or 1 h 2 min 5 s. Part seconds are dropped, so 59999 ms shows 59 s,
    // and the hours run on past 24: the largest 32-bit value is 596 h 31 min 23 s.
    struct Case {
        int32_t ms;
        const char* text;
    };
    for (const Case& c : {Case{3725000, "1:02:05"}, Case{0, ""}, Case{-5, ""}, Case{59999, "0:00:59"},
                          Case{60000, "0:01:00"}, Case{2147483647, "596:31:23"}})
        EXPECT_EQ(ChallengePagesScreen::TimeText(c.ms), c.text) << c.ms;

    // An older profile's ten times grow to 35 before they are read; the new ones are 0.
    UseModeTeams({{"Alpha", 0, Bits(3)}});
    // Ten entries in place of 35, with zero and a negative time among them; both must show as no
    // text.
    SetTimes(Record().m_ChallengeTimes, {0, 3725000, -5, 7, 1, 1, 1, 1, 1, 1});
    CampaignScreen* s = Open<CampaignScreen>();
    ASSERT_TRUE(s);
    ASSERT_EQ(Record().m_ChallengeTimes.GetCount(), 35u);
    for (uint32_t i = 10; i < 35; ++i) EXPECT_EQ(Record().m_ChallengeTimes[i], 0) << i;
    // Growing the array must keep the times that were already there.
    EXPECT_EQ(Record().m_ChallengeTimes[1], 3725000);
    EXPECT_EQ(Text(s->m_Icons[0].pTime.get()), "");
    EXPECT_EQ(Text(s->m_Icons[1].pTime.get()), "1:02:05");
    EXPECT_EQ(Text(s->m_Icons[2].pTime.get()), "");
    EXPECT_EQ(Text(s->m_Icons[20].pTime.get()), "");
    // Locked icons' times are grey.
    EXPECT_TRUE(Same(s->m_Icons[3].pTime->m_NormalColour, {255, 255, 255, 255}));
    EXPECT_TRUE(Same(s->m_Icons[4].pTime->m_NormalColour, {96, 96, 96, 255}));
}

TEST_F(ModeScreens, RatingsShowTheStarsAndTheRatedFrames)
{
    UseModeTeams({{"Alpha", 0, Bits(1)}});
    // 999 stands for no rating. A rating below it shows the stars with the rating as their frame,
    // and the icon's frame goes up by 3: completed 1 to 4, locked 2 to 5.
    struct Case {
        uint32_t i, rating;
        bool stars;
        uint32_t starFrame, iconFrame;
    };
    // Challenge 0 completed, 1 open, 2 locked.
    const Case cases[] = {{0, 0, true, 0, 4}, {1, 999, false, 0, 0}, {2, 2, true, 2, 5}, {3, 999, false, 0, 2}};
    for (const Case& c : cases) Store().SetUInt(("BestDonkeyRatingChal" + std::to_string(c.i)).c_str(), c.rating);
    CampaignScreen* s = Open<CampaignScreen>();
    ASSERT_TRUE(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const auto& r = s->m_Icons[c.i];
        EXPECT_EQ(r.uRating, c.rating);
        EXPECT_EQ(r.pStars->m_bVisible != 0, c.stars);
        if (c.stars) {
            // Checked just for visible stars, since the frame of hidden ones says nothing.
            EXPECT_EQ(r.pStars->m_uCurrentFrame, c.starFrame);
        }
        EXPECT_EQ(r.pIcon->m_uCurrentFrame, c.iconFrame);
    }
    EXPECT_TRUE(Same(s->m_Icons[2].pStars->m_NormalColour, {96, 96, 96, 255}));
    // An unrated entry's key is registered with its default.
    EXPECT_EQ(Store().GetUInt("BestDonkeyRatingChal20"), 999u);
}

TEST_F(ModeScreens, TheBestTeamsTimeLabelsPulse)
{
    // The alpha climbs by one for every two clock units, reaches 255 at 510, falls again through
    // the second half and starts over at 1024: 256 gives 128, and 1022 is back at 0.
    struct Case {
        uint32_t clock, p;
    };
    for (const Case& c : {Case{0, 0}, Case{510, 255}, Case{512, 255}, Case{1022, 0}, Case{256, 128}, Case{1024, 0}})
        EXPECT_EQ(ChallengePagesScreen::PulseAlpha(c.clock), c.p) << c.clock;

    UseModeTeams({{"Alpha", 0, Bits(2)}, {"Bravo", 0}});
    // The store names the best team of each challenge, and an icon is highlighted when that name
    // is the chosen team's. Alpha is chosen here, so icon 1 pulses while icon 0, which is Bravo's,
    // does not.
    Store().SetString("BestTeamChallenge1", "Alpha");
    Store().SetString("BestTeamChallenge0", "Bravo");
    CampaignScreen* s = Open<CampaignScreen>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_Icons[1].bHighlighted, 1);
    EXPECT_EQ(s->m_Icons[0].bHighlighted, 0);
    EXPECT_EQ(s->m_Icons[5].bHighlighted, 0) << "no best team, no highlight";
    s->Update(510);
    EXPECT_TRUE(Same(s->m_Icons[1].pTime->m_NormalColour, {255, 255, 0, 255}));
    // The label takes the pulse p as its alpha. The shadow has 255 - p for red and green and p / 4
    // for alpha: p = 255 gives 0 and 63, p = 128 gives 127 and 32.
    EXPECT_TRUE(Same(s->m_Icons[1].pTime->m_ShadowColour, {0, 0, 0, 63}));
    s->Update(256);
    EXPECT_TRUE(Same(s->m_Icons[1].pTime->m_NormalColour, {255, 255, 0, 128}));
    EXPECT_TRUE(Same(s->m_Icons[1].pTime->m_ShadowColour, {127, 127, 0, 32}));
    // A label that is not highlighted stays white while the others pulse.
    EXPECT_TRUE(Same(s->m_Icons[0].pTime->m_NormalColour, {255, 255, 255, 255}));
}

TEST_F(ModeScreens, ATeamChangeRefreshesEverythingAtOnce)
{
    // The computer team has everything completed, so if its bits were read by mistake icon 6 would
    // look completed.
    UseModeTeams({{"Alpha", 0, 0}, {"Bot", 3, Bits(35)}, {"Bravo", 0, Bits(6)}});
    Store().SetString("BestTeamChallenge2", "Bravo");
    CampaignScreen* s = Open<CampaignScreen>();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->m_Team.GetCount(), 2u) << "the computer team is not offered";
    EXPECT_EQ(s->m_Icons[6].pIcon->m_uCurrentFrame, 2u);
    EXPECT_EQ(s->m_Icons[2].bHighlighted, 0);
    s->m_Team.m_nPosition = 1;
    s->OnTeamChanged();
    // Position 1 of the two offered teams is Bravo, entry 2 of the profile, because the computer
    // team in between still counts there.
    EXPECT_EQ(Profile().GetCurrentTeamIndex(), 2u);
    EXPECT_EQ(s->m_Icons[6].pIcon->m_uCurrentFrame, 0u);
    EXPECT_EQ(s->m_Icons[2].pIcon->m_uCurrentFrame, 1u);
    EXPECT_EQ(s->m_Icons[2].bHighlighted, 1);
    // A chosen name that no team has any more keeps the team.
    Profile().m_Team[2]->SetTeamName(XString("Renamed"));
    // The offered names date from the opening, so position 1 still says "Bravo", which the profile
    // no longer holds after the renaming.
    s->m_Team.m_nPosition = 1;
    s->OnTeamChanged();
    EXPECT_EQ(Profile().GetCurrentTeamIndex(), 2u);
    EXPECT_EQ(s->m_Icons[6].pIcon->m_uCurrentFrame, 0u);
}

TEST_F(ModeScreens, TheCurrentTeamIndexIsClampedIntoTheHumanTeams)
{
    struct Case {
        uint32_t stored, chosen;
    };
    // Bot, Alpha, Bravo, Bot2: the human teams are 1 and 2.
    for (const Case& c : {Case{0xFFFFFFFFu, 1}, Case{7, 2}, Case{4, 2}, Case{0, 1}, Case{3, 1}, Case{2, 2}, Case{1, 1}}) {
        SCOPED_TRACE(c.stored);
        // A stored index past the four teams, such as 4 or 7, ends on the last human team.
        // 0xFFFFFFFF ends on the first, as -1 would. An index that names a computer team, 0 or 3,
        // also goes to the first human team.
        UseModeTeams({{"Bot", 3, Bits(35)}, {"Alpha", 0, Bits(1)}, {"Bravo", 0, Bits(2)}, {"Bot2", 4, Bits(35)}},
                     c.stored);
        CampaignScreen* s = Open<CampaignScreen>();
        ASSERT_TRUE(s);
        EXPECT_EQ(Profile().GetCurrentTeamIndex(), c.chosen);
        EXPECT_EQ(s->m_Team.m_nIndex, static_cast<int32_t>(c.chosen));
        // One less than the index, because a single computer team stands before the human ones.
        EXPECT_EQ(s->m_Team.m_nPosition, static_cast<int32_t>(c.chosen) - 1);
        // Alpha has completed one challenge and Bravo two, so the last completed index shows whose
        // progress was read; a computer team's would be 34.
        EXPECT_EQ(s->LastCompleted(), static_cast<int32_t>(c.chosen) - 1);
    }
}

TEST_F(ModeScreens, WithoutAHumanTeamNothingCanBeStarted)
{
    // Everything is completed here, so it is the missing human team alone that disables the icons.
    UseModeTeams({{"Bot", 3, Bits(35)}});
    CampaignScreen* s = Open<CampaignScreen>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_Team.GetTeam(), nullptr);
    for (const auto& r : s->m_Icons) EXPECT_EQ(r.pIcon->m_bEnabled, 0);
    EXPECT_EQ(s->m_pTeamItem->m_bEnabled, 0);
    // Goes past the disabled icon to the handler, which must not ask for a match either.
    s->OnIconChosen(0);
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestNone);
    SurvivalScreen* survival = Open<SurvivalScreen>();
    ASSERT_TRUE(survival);
    EXPECT_EQ(survival->m_pStart->m_bEnabled, 0);
    survival->OnStart();
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestNone);
}

TEST_F(ModeScreens, TappingAnOpenChallengeStartsItAndALockedOneTakesNoTap)
{
    UseModeTeams({{"Alpha", 0}});
    CampaignScreen* s = Open<CampaignScreen>();
    ASSERT_TRUE(s);
    // The handler is called directly with a locked challenge. It must return before naming an
    // advert location as well as before requesting the match.
    s->OnIconChosen(1);
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestNone);
    EXPECT_EQ(adverts.m_location, -1);
    Fire(s->m_Icons[0].pIcon.get());
    EXPECT_EQ(Match().GetUIScreen(), kChallenge);
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestToMatch);
    EXPECT_EQ(adverts.m_location, 4);
    EXPECT_EQ(Analytics::GetCurrentTimedEvent(), "Single Player");
    // The event counts challenges from 1, so icon 0 is reported as challenge 1.
    EXPECT_EQ(LastEvent(),
              R"({"event":"Single Player","parameters":{"Challenges":"Challenge = 1"},"timed":true,"type":"event"})");
}

// Each entry of the tables has its own mine count (challenge i: i + 1, mission i: i + 41), so
// the match set up tells which entry the tap chose; the chosen team, the second of two, plays
// and stays the profile's current team.
TEST_F(ModeScreens, TappingAnIconSetsUpItsOwnEntryOfTheTableForTheChosenTeam)
{
    std::string challenges, missions;
    // The two ranges, 1 to 35 and 41 to 75, do not overlap, so a mine count also tells which of
    // the two tables was read.
    for (int i = 0; i < 35; ++i) {
        challenges += "NumMines = " + std::to_string(i + 1) + "\n";
        missions += "NumMines = " + std::to_string(i + 41) + "\n";
    }
    UseCampaignTables(challenges, missions);
    struct Case {
        bool warZone;
        uint64_t completed;
        uint32_t icon;
    };
    // First, middle and last entries: challenge 7 must give 8 mines, challenge 34 gives 35 and
    // mission 29 gives 70.
    for (const Case& c : {Case{false, 0, 0}, Case{false, Bits(7), 7}, Case{false, Bits(35), 34}, Case{true, 0, 0},
                          Case{true, Bits(29), 29}}) {
        SCOPED_TRACE(testing::Message() << (c.warZone ? "mission " : "challenge ") << c.icon);
        UseModeTeams({{"Alpha", 0, c.completed, c.completed}, {"Bravo", 0, c.completed, c.completed}}, 1);
        // As the team creation names them; the set-up finds the player's team by this id.
        for (uint32_t i = 0; i < 2; ++i) Profile().m_Team[i]->SetTeamNameId(Profile().m_Team[i]->GetTeamName());
        // Flag 33 opens challenge 34, which would otherwise stay locked with all its predecessors
        // completed.
        g_pGameDataMan->SetLockFlag(33);
        frontend->ClearScreenStack();
        // The cast gives both arms of the conditional a common pointer type, since the two screen
        // classes do not convert to each other.
        ChallengePagesScreen* s = c.warZone ? static_cast<ChallengePagesScreen*>(Open<WarzoneScreen>()) : Open<CampaignScreen>();
        ASSERT_TRUE(s);
        Fire(s->m_Icons[c.icon].pIcon.get());
        EXPECT_EQ(Match().GetLogicType(), c.warZone ? kLogicTypeWarZone : kLogicTypeChallenge);
        // 0xFFFFFFFF marks the index of the mode that is not being played, so exactly one of the
        // two is a real entry.
        EXPECT_EQ(Match().GetCurrentChallenge(), c.warZone ? 0xFFFFFFFFu : c.icon);
        EXPECT_EQ(Match().GetCurrentWarZone(), c.warZone ? c.icon : 0xFFFFFFFFu);
        EXPECT_EQ(Match().GetNumLandscapeMines(), c.icon + (c.warZone ? 41u : 1u));
        ASSERT_GE(Match().m_Team.GetCount(), 1u);
        EXPECT_STREQ(Match().m_Team[0]->GetTeamName().c_str(), "Bravo");
        EXPECT_EQ(Profile().GetCurrentTeamIndex(), 1u);
        EXPECT_EQ(m_flow->m_eRequest, kFlowRequestToMatch);
        // Otherwise the next case could pass on the request left by this one.
        m_flow->m_eRequest = kFlowRequestNone;
    }
}

TEST_F(ModeScreens, EachCampaignPageShowsItsBackdropAndTheDragShowsTheNeighbours)
{
    UseModeTeams({{"Alpha", 0, Bits(35)}});
    g_pGameDataMan->SetLockFlag(29);
    CampaignScreen* s = Open<CampaignScreen>();
    ASSERT_TRUE(s);
    // The last page: one of the five.
    EXPECT_EQ(s->m_nBackgroundPage, 5);
    // The last page has no theme of its own and draws one, so the test can only hold it to the
    // range 0 to 4.
    ASSERT_GE(s->m_nShownTheme, 0);
    ASSERT_LT(s->m_nShownTheme, 5);
    for (uint32_t page = 0; page < 5; ++page) {
        s->ShowBackground(page);
        EXPECT_EQ(s->m_nShownTheme, static_cast<int32_t>(page));
    }
    // After page 4 the last page never draws "Cheese" again.
    for (int n = 0; n < 20; ++n) {
        s->ShowBackground(4);
        s->ShowBackground(5);
        EXPECT_NE(s->m_nShownTheme, 4);
    }
    s->GotoPage(2);
    s->Update(0);
    EXPECT_EQ(s->m_nBackgroundPage, 2);
    // The drag offset counts only while paging is engaged, so the flag is set by hand for the
    // cases and cleared at the end.
    s->m_bPagingEngaged = 1;
    struct Drag {
        float d;
        int32_t page;
    };
    for (const Drag& d : {Drag{300.0f, 1}, Drag{200.0f, 1}, Drag{150.0f, 2}, Drag{-200.0f, 2}, Drag{-251.0f, 3},
                          Drag{-100.0f, 2}}) {
        // A positive offset brings in the previous page's backdrop and a negative one the next
        // page's: from page 2, 300 shows page 1 and -251 shows page 3. The cases share one screen,
        // so each starts from the backdrop the one before it left.
        s->m_fDragOffset = d.d;
        s->Update(0);
        EXPECT_EQ(s->m_nBackgroundPage, d.page) << d.d;
    }
    // The last case is back on page 2, and on the first five pages the theme has the page's own
    // index.
    EXPECT_STREQ(CampaignScreen::kThemes[s->m_nShownTheme], "Sport");
    s->m_bPagingEngaged = 0;
}

TEST_F(ModeScreens, LeavingTheCampaignUnloadsTheOtherThemesAndLeavingTheWarZoneDoesNot)
{
    UseModeTeams({{"Alpha", 0}});
    m_flow->m_nPreviousTheme = 3;
    Open<WarzoneScreen>();
    frontend->ClearCurrentScreen();
    EXPECT_EQ(m_flow->m_nPreviousTheme, 3) << "the war zone leaves the bundles alone";
    Open<CampaignScreen>();
    // Opening the campaign must not unload anything yet; that belongs to leaving it.
    EXPECT_EQ(m_flow->m_nPreviousTheme, 3);
    frontend->ClearCurrentScreen();
    EXPECT_EQ(m_flow->m_nPreviousTheme, -1) << "all but the current theme's went";
}

// ---- war zone ----

TEST_F(ModeScreens, TheWarZoneHasThirtyMissionsWithoutPadlocks)
{
    // With 30 completed the last mission shows as completed, with 29 it is the next to play, and
    // with 28 it is locked although its page is already the one shown.
    struct Case {
        uint64_t done;
        uint32_t page;
        uint32_t i, frame;
        bool enabled;
    };
    for (const Case& c : {Case{Bits(30), 4, 29, 1, true}, Case{Bits(29), 4, 29, 0, true}, Case{Bits(28), 4, 29, 2, false},
                          Case{0, 0, 1, 2, false}}) {
        SCOPED_TRACE(c.done);
        UseModeTeams({{"Alpha", 0, 0, c.done}});
        WarzoneScreen* s = Open<WarzoneScreen>();
        ASSERT_TRUE(s);
        ASSERT_EQ(s->m_Icons.size(), 30u);
        // Thirty missions at six to a page fill five pages exactly.
        EXPECT_EQ(s->m_uPageCount, 5u);
        EXPECT_EQ(s->m_uCurrentPage, c.page);
        EXPECT_EQ(s->m_Icons[c.i].pIcon->m_uCurrentFrame, c.frame);
        EXPECT_EQ(s->m_Icons[c.i].pIcon->m_bEnabled != 0, c.enabled);
        for (const auto& r : s->m_Icons) EXPECT_FALSE(r.pPadlock);
        EXPECT_STREQ(s->m_Icons[0].pIcon->m_Id.c_str(), "WarzoneIcon");
        EXPECT_STREQ(s->m_Icons[0].pTime->m_Id.c_str(), "WarzoneMissionTime");
        // Mission 29 is the sixth on its page, at 6 x 68.5 - 240 = 171, without the 34 that the
        // campaign adds on its last page.
        EXPECT_FLOAT_EQ(s->m_Icons[29].pIcon->m_Position.x, 4 * 480.0f + 171.0f) << "no shift on the last page";
    }
}

TEST_F(ModeScreens, TheWarZoneTimesHoldExactlyThirtyEntriesOnceOpened)
{
    UseModeTeams({{"Alpha", 0, 0, Bits(1)}});
    ASSERT_EQ(Record().m_WarZoneTimes.GetCount(), 35u) << "a new profile's";
    Open<WarzoneScreen>();
    // Opening the screen cuts the longer array down; further on, a record of ten entries is filled
    // up with zeros to the same length.
    EXPECT_EQ(Record().m_WarZoneTimes.GetCount(), 30u);
    SetTimes(Record().m_WarZoneTimes, {61000, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    Store().SetString("BestTeamWarzone0", "Alpha");
    Store().SetUInt("BestDonkeyRatingWarzone1", 3);
    // Opened again because the times, best teams and ratings were changed after the first opening.
    WarzoneScreen* s = Open<WarzoneScreen>();
    ASSERT_TRUE(s);
    EXPECT_EQ(Record().m_WarZoneTimes.GetCount(), 30u);
    EXPECT_EQ(Record().m_WarZoneTimes[29], 0);
    EXPECT_EQ(Text(s->m_Icons[0].pTime.get()), "0:01:01");
    EXPECT_EQ(s->m_Icons[0].bHighlighted, 1);
    // Mission 1 follows the one completed, so its frame is 0 for open, plus 3 for the rating.
    EXPECT_EQ(s->m_Icons[1].pIcon->m_uCurrentFrame, 3u) << "open, rated";
}

TEST_F(ModeScreens, TappingAMissionStartsItWithoutAnAdvertLocation)
{
    UseModeTeams({{"Alpha", 0}});
    WarzoneScreen* s = Open<WarzoneScreen>();
    ASSERT_TRUE(s);
    Fire(s->m_Icons[0].pIcon.get());
    EXPECT_EQ(Match().GetUIScreen(), kWarZone);
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestToMatch);
    // Unlike the campaign, which names location 4, the war zone leaves the advert double
    // untouched.
    EXPECT_EQ(adverts.m_location, -1);
    EXPECT_EQ(Analytics::GetCurrentTimedEvent(), "Single Player");
    // The parameter's key names the mode, but its value still reads "Challenge", counted from 1.
    EXPECT_EQ(LastEvent(),
              R"({"event":"Single Player","parameters":{"Warzone":"Challenge = 1"},"timed":true,"type":"event"})");
}

// ---- survival ----

TEST_F(ModeScreens, AStoredLocationPastTheListOpensOnTheFirstAndStaysUntilChanged)
{
    UseModeTeams({{"Alpha", 0}});
    for (uint32_t stored : {9u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(stored);
        Store().SetUInt("SurvivalTheme", stored);
        SurvivalScreen* s = Open<SurvivalScreen>();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetLocation(), 0u);
        // Falling back to the first location must not write to the store: the odd value stays
        // until the player picks another.
        EXPECT_EQ(Store().GetUInt("SurvivalTheme"), stored);
    }
    SurvivalScreen* s = Shown<SurvivalScreen>();
    s->m_nLocation = 6;
    // The position is set first, and OnLocationChanged then stores it; opening the screen once
    // more proves that it is read back.
    s->OnLocationChanged();
    EXPECT_EQ(Store().GetUInt("SurvivalTheme"), 6u);
    Open<SurvivalScreen>();
    EXPECT_EQ(Shown<SurvivalScreen>()->GetLocation(), 6u);
}

TEST_F(ModeScreens, TheScoresAreTheChosenLocationsAndChangeWithIt)
{
    UseModeTeams({{"Alpha", 0}});
    // As after a start: today's scores 0, the best ever kept.
    for (uint32_t n = 0; n < 7; ++n) Store().SetUInt(("Survival" + std::to_string(n) + "CurrentScore").c_str(), 0);
    Store().SetUInt("Survival0BestScore", 1234);
    // The largest 32-bit score must show in full and not as a negative number.
    Store().SetUInt("Survival6BestScore", 4294967295u);
    Store().SetUInt("Survival6CurrentScore", 17);
    SurvivalScreen* s = Open<SurvivalScreen>();
    ASSERT_TRUE(s);
    const auto value = [&](const char* id) {
        auto* row = dynamic_cast<EditMenuItem*>(s->m_pDetailBox->m_pMenu->FindWindow(id));
        return row ? std::string(row->m_Value.c_str()) : "<none>";
    };
    EXPECT_EQ(value("TodaysScore"), " 0");
    EXPECT_EQ(value("BestScore"), " 1234");
    s->m_nLocation = 6;
    s->OnLocationChanged();
    EXPECT_EQ(value("TodaysScore"), " 17");
    EXPECT_EQ(value("BestScore"), " 4294967295");
    EXPECT_EQ(Store().GetUInt("SurvivalTheme"), 6u);
    // The spacers between the scores carry no id, so their heights and their order are what
    // identify them.
    const std::vector<std::pair<std::string, float>> rows = {{"Padding", 5.0f}, {"ScoreTitle", 26.0f}, {"", 10.0f},
                                                             {"TodaysScore", 25.0f}, {"", 5.0f}, {"BestScore", 25.0f}};
    EXPECT_EQ(Rows(s->m_pDetailBox->m_pMenu), rows);
}

TEST_F(ModeScreens, StartPlaysTheLocationsTheme)
{
    UseModeTeams({{"Alpha", 0}});
    struct Case {
        int32_t location;
        uint32_t theme;
        const char* pName;
    };
    // The random location draws (here) 3 of the first five.
    g_pGameDataMan->SetCRandSource([] { return 3; });
    // Location and theme numbers differ: location 5 plays theme 6. Location 6 is the random one,
    // so the match gets the drawn theme 3 while the event still reports "Random".
    for (const Case& c : {Case{5, 6, "Warzone"}, Case{0, 0, "Manhattan"}, Case{6, 3, "Random"}}) {
        SCOPED_TRACE(c.location);
        SurvivalScreen* s = Open<SurvivalScreen>();
        ASSERT_TRUE(s);
        s->m_nLocation = c.location;
        // Reset on each pass, so the request checked after the tap belongs to this location.
        m_flow->m_eRequest = kFlowRequestNone;
        Fire(s->m_pStart.get());
        EXPECT_EQ(Match().GetUIScreen(), kSurvival);
        EXPECT_EQ(m_flow->m_eRequest, kFlowRequestToMatch);
        EXPECT_STREQ(Match().GetThemeName().c_str(), g_pGameDataMan->GetTheme(c.theme)->Name);
        EXPECT_EQ(Analytics::GetCurrentTimedEvent(), "Single Player");
        EXPECT_EQ(LastEvent(), std::string(R"({"event":"Single Player","parameters":{"Body Count":")") + c.pName +
                                   R"("},"timed":true,"type":"event"})");
        // Closes the timed event, so that the next location's start is seen opening its own.
        Analytics::EndTimedEvent();
    }
}

// ---- play menu ----

TEST_F(ModeScreens, ThePlayMenuRowsByGameServiceAndSuspendedMatch)
{
    using Rows_ = std::vector<std::pair<std::string, float>>;
    struct Case {
        bool service, suspended;
        Rows_ rows;
    };
    // The more rows there are, the lower each becomes: 30 with two entries, 28 with three, 26 with
    // four and 24 with five, while the first pad stays at 7.
    const Case cases[] = {
        {false, false, {{"Pad", 7}, {"SinglePlayer", 30}, {"Pad", 10}, {"MultiPlayer", 30}}},
        {false, true, {{"Pad", 7}, {"SinglePlayer", 28}, {"Pad", 5}, {"MultiPlayer", 28}, {"Pad", 5}, {"ResumeOldGame", 28}}},
        {true, false, {{"Pad", 7}, {"SinglePlayer", 26}, {"Pad", 4}, {"MultiPlayer", 26}, {"Pad", 4}, {"Leaderboard", 26},
                       {"Pad", 4}, {"Achievements", 26}}},
        {true, true, {{"Pad", 7}, {"SinglePlayer", 24}, {"Pad", 4}, {"MultiPlayer", 24}, {"Pad", 4}, {"Leaderboard", 24},
                      {"Pad", 4}, {"Achievements", 24}, {"Pad", 4}, {"ResumeOldGame", 24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.service) + std::to_string(c.suspended));
        if (c.service) TestGameService::Use(true, true);
        else TestGameService::Remove();
        // A file is written in both cases, so the one without a suspended match also shows that a
        // stored seed of 0 does not count as one.
        const uint32_t seed = c.suspended ? 7 : 0;
        ASSERT_TRUE(SaveData::WriteFile(&seed, 4, "seeddata", nullptr));
        PlayScreen* s = Open<PlayScreen>();
        ASSERT_TRUE(s);
        EXPECT_EQ(Rows(s->m_pListBox->m_pMenu), c.rows);
        // The pointer stays null without the service, so code that touches the row has to check it
        // first.
        EXPECT_EQ(s->m_pLeaderboard != nullptr, c.service);
    }
}

TEST_F(ModeScreens, ABadOrMissingSeedFileIsNoSuspendedMatch)
{
    // Opens a new play menu on each call, because the rows are decided from the seed file at that
    // point.
    const auto resumable = [&] {
        PlayScreen* s = Open<PlayScreen>();
        return s && s->m_pListBox->m_pMenu->FindWindow("ResumeOldGame") != nullptr;
    };
    EXPECT_FALSE(resumable()) << "no file";
    char path[1024];
    ASSERT_TRUE(SaveData::BuildPath(path, "seeddata", nullptr));
    // The length is given because the text contains a zero byte, which would otherwise end the
    // string after one character.
    StorageTestFolders::WriteFile(path, std::string("\x07\x00", 2));
    EXPECT_FALSE(resumable()) << "two bytes";
    // Long enough to hold data, but it does not begin as a file written by SaveData does.
    StorageTestFolders::WriteFile(path, std::string(12, '\xAB'));
    EXPECT_FALSE(resumable()) << "no magic";
    const uint32_t seed = 1;
    ASSERT_TRUE(SaveData::WriteFile(&seed, 4, "seeddata", nullptr));
    // The same helper now finds the row, so the refusals above are not just a lookup that always
    // fails.
    EXPECT_TRUE(resumable());
}

TEST_F(ModeScreens, TheServiceRowsFollowTheSignInFromTheNextTick)
{
    TestGameService& service = TestGameService::Use(true, false);
    PlayScreen* s = Open<PlayScreen>();
    ASSERT_TRUE(s);
    // The rows take their state in Update, so a tick must pass before they are checked, both here
    // and after the sign-in.
    s->Update(0);
    for (TextMenuItem* item : {s->m_pLeaderboard.get(), s->m_pAchievements.get()}) {
        EXPECT_EQ(item->m_bLabelActive, 0);
        EXPECT_FALSE(item->IsHotSpotActive(kMainHotSpot));
    }
    s->OnLeaderboards();
    EXPECT_EQ(service.nSignIns, 1) << "a tap while signed out asks for the sign-in";
    // Changed on the service itself with no call to the screen, which has to notice it at its next
    // tick.
    service.bSignedIn = true;
    s->Update(0);
    for (TextMenuItem* item : {s->m_pLeaderboard.get(), s->m_pAchievements.get()}) {
        EXPECT_EQ(item->m_bLabelActive, 1);
        EXPECT_TRUE(item->IsHotSpotActive(kMainHotSpot));
    }
    s->OnAchievements();
    // Once signed in, a tap goes on without asking again, so the count stays at 1.
    EXPECT_EQ(service.nSignIns, 1);
}

TEST_F(ModeScreens, MultiplayerNamesItsAdvertAndContinueResumes)
{
    // A seed other than 0 in the file is what puts the resume row into the menu.
    const uint32_t seed = 9;
    ASSERT_TRUE(SaveData::WriteFile(&seed, 4, "seeddata", nullptr));
    PlayScreen* s = Open<PlayScreen>();
    ASSERT_TRUE(s);
    Fire(s->m_pListBox->m_pMenu->FindWindow("ResumeOldGame"));
    // Resuming runs through the debug settings' replay flag along with the ordinary match request;
    // TearDown puts the flag back to 0.
    EXPECT_EQ(g_pGameDataMan->GetDebug().nLoadReplay, 1);
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestToMatch);
    // A second play menu is opened, so the multiplayer tap starts from a screen that has not been
    // used.
    s = Open<PlayScreen>();
    ASSERT_TRUE(s);
    Fire(s->m_pListBox->m_pMenu->FindWindow("MultiPlayer"));
    EXPECT_EQ(adverts.m_location, 5);
    EXPECT_EQ(TopName(), "ChooseMultiplayerPlatform");
}

// ---- the way a player goes ----

TEST_F(ModeScreens, FromThePlayMenuThroughSinglePlayerToEachModeAndIntoAChallenge)
{
    // Seven completed challenges make index 7 the next, on page 7 / 6 = 1. One completed mission
    // keeps the war zone on page 0.
    UseModeTeams({{"Alpha", 0, Bits(7), Bits(1)}});
    struct Case {
        const char* pEntry;
        const char* pClass;
        uint32_t page;
    };
    // The campaign comes last on purpose, because the loop leaves its final screen open for the
    // steps that follow.
    for (const Case& c : {Case{"Survival", "SurvivalScreen", 0}, Case{"Warzone", "WarzoneScreen", 0},
                          Case{"Campaign", "CampaignScreen", 1}}) {
        SCOPED_TRACE(c.pEntry);
        // Each route starts from an empty stack, so going back cannot land on a screen from the
        // route before.
        frontend->ClearScreenStack();
        PlayScreen::ScreenStackPush();
        ASSERT_EQ(CurrentClass(), "PlayScreen");
        Tap("SinglePlayer");
        ASSERT_EQ(CurrentClass(), "SinglePlayerScreen");
        Tap(c.pEntry);
        ASSERT_EQ(CurrentClass(), c.pClass);
        EXPECT_EQ(frontend->GetCurrentScreen()->m_uCurrentPage, c.page);
        // Back leads to the single-player menu again.
        Run(frontend->GetCurrentScreen()->m_pBackCallback);
        EXPECT_EQ(CurrentClass(), "SinglePlayerScreen");
        // Entered a second time, to show that the menu still works after returning to it.
        Tap(c.pEntry);
    }
    // Challenge 8, the next to play, on the campaign's second page.
    auto* campaign = Shown<CampaignScreen>();
    ASSERT_TRUE(campaign);
    Fire(campaign->m_Icons[7].pIcon.get());
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestToMatch);
    EXPECT_EQ(Match().GetUIScreen(), kChallenge);
}

// ---- the Dodeda Zaziru's first use ----

TEST_F(ModeScreens, TheFirstUseScreenHoldsTheMatchUntilItsTick)
{
    BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "HudScreen", false);
    // Taken with the screen below already on the stack, so the count at the end shows that just
    // the first-use screen went.
    const uint32_t depth = frontend->GetScreenCount();
    ASSERT_FALSE(PauseScreen::IsGamePaused());
    frontend->OpenGoldenDonkeyUseScreen();
    auto* s = Shown<GoldenDonkeyUseScreen>();
    ASSERT_TRUE(s);
    EXPECT_EQ(TopName(), "GoldenDonkeyUseScreen");
    EXPECT_TRUE(PauseScreen::IsGamePaused());
    // The pause shows in three places: the pause screen's state, the flow's count and the front
    // end's own flag. All three are checked again after the tick.
    EXPECT_EQ(m_flow->m_nPauseCount, 1u);
    EXPECT_EQ(frontend->m_bPaused, 1);
    auto* box = dynamic_cast<ListBox*>(s->m_pOverlayRoot->FindWindow("UseInfoBox"));
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->m_Position.x, 0.0f);
    EXPECT_FLOAT_EQ(box->m_Position.y, 35.0f);
    EXPECT_FLOAT_EQ(box->m_fWidth, 338.0f);
    ASSERT_TRUE(s->m_pPictureRow);
    EXPECT_FLOAT_EQ(s->m_pPictureRow->m_fHeight, 158.0f);
    // The row is hidden but has its height of 158, so it keeps room in the box while the picture
    // is a window of its own.
    EXPECT_EQ(s->m_pPictureRow->m_bVisible, 0);
    ASSERT_TRUE(s->m_pPicture);
    EXPECT_FLOAT_EQ(s->m_pPicture->GetSizeArray()[0].x, 154.0f);
    EXPECT_FLOAT_EQ(s->m_pPicture->GetSizeArray()[0].y, 72.0f);
    ASSERT_TRUE(s->m_pTickButton);
    EXPECT_FLOAT_EQ(s->m_pTickButton->m_Position.x, 202.0f);
    EXPECT_FLOAT_EQ(s->m_pTickButton->m_Position.y, -92.0f);
    EXPECT_FLOAT_EQ(s->m_pTickButton->m_fRequestedWidth, 45.0f);
    ASSERT_EQ(s->m_pTickButton->m_Frames.size(), 1u);
    EXPECT_FLOAT_EQ(s->m_pTickButton->m_Frames[0].y, 52.0f);

    Fire(s->m_pTickButton.get());
    // There is no current screen although the stack is back at its earlier depth: the screen below
    // is still there but does not count as current.
    EXPECT_EQ(frontend->GetCurrentScreen(), nullptr);
    EXPECT_EQ(frontend->GetScreenCount(), depth);
    EXPECT_FALSE(PauseScreen::IsGamePaused());
    // Back to 0, so the screen has released the one pause it took and the match can go on.
    EXPECT_EQ(m_flow->m_nPauseCount, 0u);
    EXPECT_EQ(frontend->m_bPaused, 0);
}

}  // namespace
