// The statistics screen's survival and Dodeda Zaziru pages over a match built in code, on a
// virtual frame clock: the theme's stored scores of the day and best against the match's score
// (recorded, a new best posted to the theme's leaderboard), the count-up feat by feat with its
// sounds, a tap that hurries it, and the rating's stars lit after the bray and the drop; the
// faults: themes outside the six, stored scores of 0, and no save store for the rating.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/StaticGraphics.h"
#include "game/data/GameData.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/SaveStore.h"
#include "game/match/MiscLogicData.h"
#include "game/match/TrophiesThread.h"
#include "game/screens/match/StatsScreen.h"
#include "tests/game/screens/InMatchMenuTest.h"

namespace {

// Drives StatsScreen through its survival count-up and its donkey rating without real time. Match
// score and stored scores are written first, Open builds the screen over them, and FrameUpdate is
// then called with chosen clock values in milliseconds. The screen keeps its phase between calls,
// so the clocks in a test rise and each call builds on the one before. Sounds are read from
// samples, a list inherited from the base fixture and cleared before the step under test. The save
// store and the trophies outlive a test, so SetUp and TearDown both reset them.
constexpr int32_t kMineDud = 34, kCrowd = 8, kCrowd2 = 9, kBray = 74, kGirder = 26;

class StatsPagesTest : public InMatchMenuTest {
protected:
    void SetUp() override
    {
        InMatchMenuTest::SetUp();
        // The captions asserted later come from this bank. The colon in "Location:" is not part of
        // it: the screen adds that itself.
        const std::pair<const char*, const char*> bank[] = {
            {"FEText.GameEnded", "Game Over"},   {"FEText.Location", "Location"},    {"FEText.Today", "Best Today"},
            {"FEText.Ever", "Best Ever"},        {"FEText.YourScore", "Your Score"}, {"FEText.Score", "Score"},
            {"FEText.FinalScore", "Final Score"}, {"FEText.ThemeConstruction", "Building Site"},
            {"FEText.MineRandom", "Random"},     {"FEText.DoubleKill", "Double Kill"},
            {"FEText.CratesCollected", "Crates"}, {"Text.Exit", "Exit"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        SaveStore::Reset();
        TrophiesThread::getInstance()->init();
        m_misc = static_cast<MiscLogicData*>(CreateTaskObject(CLSID_MiscLogicData));
        ASSERT_TRUE(m_misc);
        // The manager gets the bare pointer while m_misc keeps the fixture's own reference.
        // TearDown takes the pointer out of the manager before it drops that reference.
        g_pGameDataMan->SetMiscLogicData(m_misc.get());
        // The logic type decides which page opens, so it must be set before Open. DonkeyPageTest
        // changes it after running this SetUp.
        Game().SetLogicType(kLogicTypeSurvival);
    }
    void TearDown() override
    {
        // Screens go first, while the match data they were built over is still attached; the data
        // is detached and released after them.
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
        g_pGameDataMan->SetMiscLogicData(nullptr);
        m_misc = nullptr;
        m_turn = nullptr;
        SaveStore::Reset();
        TrophiesThread::getInstance()->init();
        InMatchMenuTest::TearDown();
    }
    static GameData& Game() { return *g_pGameDataMan->GetGameData(); }
    static SaveStore& Store() { return *SaveStore::GetInstance(); }
    // A score of the base without feats, with the double kill (50) and crates (20 each) when
    // asked for.
    void Score(uint32_t base, bool doubleKill, uint32_t crates)
    {
        // The base is stored as the speed bonus, which makes up the whole score while no feat is
        // flagged.
        m_misc->Word(MiscLogicData::kSpeedBonus) = base;
        // All feat flags are cleared first, since one left set by an earlier call would add its
        // points to the total.
        for (uint32_t feat = 0; feat < GameDataMan::kNumFeats; ++feat) m_misc->Flag(MiscLogicData::kFirstFeat + feat) = 0;
        m_misc->Flag(MiscLogicData::kFirstFeat + 0) = doubleKill ? 1 : 0;
        // The crates feat needs both its flag and its count: Score(300, true, 2) comes to 300 + 50
        // + 2 * 20 = 390.
        m_misc->Flag(MiscLogicData::kFirstFeat + GameDataMan::kFeatCratesCollected) = crates ? 1 : 0;
        m_misc->Word(MiscLogicData::kCratesCollected) = crates;
    }
    void Stored(uint32_t theme, uint32_t day, uint32_t best)
    {
        // The theme is stored as given, even past the six, so that folding it is left to the
        // screen. Only the keys below use the folded number: theme 7 writes
        // "Survival6CurrentScore" and "Survival6BestScore".
        Store().SetUInt("SurvivalTheme", theme);
        const uint32_t keyTheme = theme < 6 ? theme : 6;
        Store().SetUInt(("Survival" + std::to_string(keyTheme) + "CurrentScore").c_str(), day);
        Store().SetUInt(("Survival" + std::to_string(keyTheme) + "BestScore").c_str(), best);
    }
    StatsScreen* Open()
    {
        // The screen reads the scores while it is being built, so Score and Stored have to come
        // before this. The instance can be null if the build failed, which is why the tests assert
        // it.
        StatsScreen::ScreenStackPush(nullptr, 0, nullptr, nullptr, nullptr);
        return StatsScreen::GetInstance();
    }
    // A missing item or text gives "-", so a row that was not built fails a comparison instead of
    // crashing the test.
    static std::string Label(const EditMenuItem* p) { return p && p->m_pLabel ? p->m_pLabel->m_Text.c_str() : "-"; }
    static std::string Value(const EditMenuItem* p) { return p && p->m_pValueText ? p->m_pValueText->m_Text.c_str() : "-"; }

    QimPtr<MiscLogicData> m_misc;
    // Stays null in the survival tests. DonkeyPageTest fills it and the shared TearDown releases
    // it.
    QimPtr<TurnLogic> m_turn;
};

TEST_F(StatsPagesTest, TheStoredScoresAreRecordedAndANewBestPostedToTheThemesLeaderboard)
{
    struct Case {
        const char* what;
        uint32_t theme, day, best;
        // What the store holds once the screen is open: the larger of the old value and 350. In
        // the last case the day's 500 stays while the best goes from 100 to 350.
        uint32_t dayAfter, bestAfter;
        // A post needs a score strictly above the stored best: 349 leads to one, an equal 350 does
        // not.
        bool posted;
        const char* location;
    };
    // The full score is 300 + 50 = 350.
    const Case cases[] = {
        {"equal to both", 3, 350, 350, 350, 350, false, "Building Site"},
        {"one more than the best", 3, 350, 349, 350, 350, true, "Building Site"},
        {"one more than the day's", 3, 349, 350, 350, 350, false, "Building Site"},
        {"none stored", 3, 0, 0, 350, 350, true, "Building Site"},
        {"a theme past the six", 7, 500, 100, 500, 350, true, "Random"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveStore::Reset();
        // Clears the dirty marks of the leaderboards. Without it the post of the second case would
        // still show in the third, which uses the same theme and expects none.
        TrophiesThread::getInstance()->init();
        Score(300, true, 0);
        Stored(c.theme, c.day, c.best);
        StatsScreen* s = Open();
        ASSERT_TRUE(s && s->m_pTodayItem && s->m_pEverItem && s->m_pScoreItem && s->m_pYourScoreItem);
        // The leaderboards are numbered like the store's keys, so themes past the six share number
        // 6.
        const uint32_t n = c.theme < 6 ? c.theme : 6;
        EXPECT_EQ(Store().GetUInt(("Survival" + std::to_string(n) + "CurrentScore").c_str()), c.dayAfter);
        EXPECT_EQ(Store().GetUInt(("Survival" + std::to_string(n) + "BestScore").c_str()), c.bestAfter);
        const TrophiesThread::LeaderboardEntry& board = TrophiesThread::getInstance()->GetLeaderboard(n);
        EXPECT_EQ(board.bDirty, c.posted);
        if (c.posted) {
            EXPECT_EQ(board.uScore, 350u);
        }
        // The page shows what was stored before this match.
        EXPECT_EQ(Value(s->m_pTodayItem), std::to_string(c.day));
        EXPECT_EQ(Value(s->m_pEverItem), std::to_string(c.best));
        // The count has not begun: the player's total is 0 and the score row holds the base of
        // 300, not the full 350 that is already in the store.
        EXPECT_EQ(Value(s->m_pYourScoreItem), "0");
        EXPECT_EQ(Value(s->m_pScoreItem), "300");
        // A stored 0 counts as overtaken from the start, so there is nothing left to pass during
        // the count.
        EXPECT_EQ(s->m_bDayOvertaken != 0, c.day == 0);
        EXPECT_EQ(s->m_bBestOvertaken != 0, c.best == 0);
        ScrolledMenu* menu = s->m_pListBox->m_pMenu;
        auto* location = dynamic_cast<EditMenuItem*>(menu->GetItem(2));
        EXPECT_EQ(Label(location), "Location:");
        EXPECT_EQ(Value(location), c.location);
        EXPECT_EQ(Game().GetUIScreen(), kSurvival);
        EXPECT_EQ(s->m_pListBox->m_fHeight, 235.0f);
        // Takes the screen down so that the next case builds its own from the new scores.
        frontend->ClearCurrentScreen();
    }
}

TEST_F(StatsPagesTest, TheScoreCountsUpFeatByFeatWithTheCrowdAsTheDaysAndTheBestScoresArePassed)
{
    // With 310 and 360 stored, the day's score is passed while the double kill counts from 300 to
    // 350, and the best while the crates count from 350 to 390. The two cheers therefore fall in
    // different frames.
    Score(300, true, 2);  // 300, then 50, then 40
    Stored(3, 310, 360);
    StatsScreen* s = Open();
    ASSERT_TRUE(s && s->m_pScoreItem && s->m_pYourScoreItem);
    struct Frame {
        uint32_t clock;
        const char* yours;
        const char* scoreLabel;
        const char* scoreValue;
        uint8_t scoreAlpha;
        const char* today;
        const char* ever;
        std::vector<int32_t> sounds;
    };
    // The first wait lasts 1000 ms and the base counts for 2000 ms from clock 2000. After that a
    // fade takes 600 ms and a feat counts for 1400 ms: the double kill appears at 4601, so 5301 is
    // 700 ms in and shows 300 + 25. A count that ends at 6001 is seen as finished at 6002, from
    // where the next fade runs to 6602. Once passed, the day's and the best rows follow the
    // running total.
    const Frame frames[] = {
        {1000, "0", "Score", "300", 255, "310", "360", {}},           // the start of the first wait
        {1500, "0", "Score", "300", 255, "310", "360", {}},           // no fade in the first wait
        {2000, "0", "Score", "300", 255, "310", "360", {}},           // the wait over
        {3000, "150", "Score", "300", 255, "310", "360", {}},         // half of 2000 ms
        {4001, "300", "Score", "300", 255, "310", "360", {}},         // the base counted
        {4301, "300", "Score", "300", 128, "310", "360", {}},         // half the fade
        {4601, "300", "Double Kill", "50", 255, "310", "360", {kMineDud}},
        {5301, "325", "Double Kill", "50", 255, "325", "360", {kCrowd2}},
        {6002, "350", "Double Kill", "50", 255, "350", "360", {}},
        {6602, "350", "Crates", "40", 255, "350", "360", {kMineDud}},
        {7302, "370", "Crates", "40", 255, "370", "370", {kCrowd}},
        {8003, "390", "Crates", "40", 255, "390", "390", {}},
        {8603, "390", "", "", 255, "390", "390", {kBray}},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.clock);
        // Cleared for each frame, so a row lists the sounds of its own tick and a cheer repeated
        // on a later tick would fail.
        samples.clear();
        s->FrameUpdate(f.clock);
        EXPECT_EQ(Value(s->m_pYourScoreItem), f.yours);
        EXPECT_EQ(Label(s->m_pScoreItem), f.scoreLabel);
        EXPECT_EQ(Value(s->m_pScoreItem), f.scoreValue);
        EXPECT_EQ(s->m_pScoreItem->m_ValueColour.a, f.scoreAlpha);
        EXPECT_EQ(Value(s->m_pTodayItem), f.today);
        EXPECT_EQ(Value(s->m_pEverItem), f.ever);
        EXPECT_EQ(samples, f.sounds);
    }
    EXPECT_EQ(Label(s->m_pYourScoreItem), "Final Score");
    // -1 marks the sequence as finished, and the later tick at 9000 must then stay silent.
    EXPECT_EQ(s->m_nPhaseDelay, -1);
    EXPECT_EQ(s->m_pTodayItem->m_ValueColour.b, 100) << "passed: yellow";
    samples.clear();
    s->FrameUpdate(9000);
    EXPECT_TRUE(samples.empty());
}

TEST_F(StatsPagesTest, ATapInTheFirstSecondShowsTheFirstFeatAtOnceAndEveryStepCompletesFrameByFrame)
{
    Score(300, true, 2);
    Stored(3, 310, 360);
    StatsScreen* s = Open();
    ASSERT_TRUE(s && s->m_pPageRoot);
    s->FrameUpdate(1000);
    // The tap lands in the first wait, before anything is counted. Its effect lasts: the frames
    // that follow are also hurried, without further taps.
    Fire(s->m_pPageRoot.get(), 7);
    EXPECT_TRUE(s->m_bSpeedUp);
    // One tick now does a whole step. At 1020 the base and the double kill are both in (350, past
    // the day's 310), at 1040 the crates make 390 (past the best 360), and at 1060 the end is
    // reached.
    const std::vector<std::pair<const char*, std::vector<int32_t>>> frames = {
        {"350", {kMineDud, kCrowd2}}, {"390", {kMineDud, kCrowd}}, {"390", {kBray}}};
    uint32_t clock = 1020;
    for (const auto& [yours, sounds] : frames) {
        SCOPED_TRACE(clock);
        samples.clear();
        s->FrameUpdate(clock);
        EXPECT_EQ(Value(s->m_pYourScoreItem), yours);
        EXPECT_EQ(samples, sounds);
        clock += 20;
    }
    EXPECT_EQ(Label(s->m_pYourScoreItem), "Final Score");
}

TEST_F(StatsPagesTest, PassingTheDaysAndTheBestScoreInOneFramePlaysOnlyTheBigCheer)
{
    Score(500, false, 0);
    Stored(0, 100, 200);
    StatsScreen* s = Open();
    ASSERT_TRUE(s);
    // The first tick starts the wait and the second the count, leaving the whole 2000 ms count to
    // the single tick at 4001. That tick jumps from 0 to 500, past both 100 and 200.
    for (uint32_t clock : {1000u, 2000u}) s->FrameUpdate(clock);
    samples.clear();
    s->FrameUpdate(4001);
    EXPECT_EQ(Value(s->m_pYourScoreItem), "500");
    EXPECT_EQ(samples, std::vector<int32_t>{kCrowd});
    samples.clear();
    s->FrameUpdate(4601);
    EXPECT_EQ(Label(s->m_pYourScoreItem), "Final Score") << "no feat: the fade, then the end";
    EXPECT_EQ(samples, std::vector<int32_t>{kBray});
}

class DonkeyPageTest : public StatsPagesTest {
protected:
    void SetUp() override
    {
        StatsPagesTest::SetUp();
        // Leaves survival for a challenge match and marks the golden donkey as used, the state in
        // which Open gives the page with the donkey image, the stars and Exit.
        Game().SetLogicType(kLogicTypeChallenge);
        m_turn = static_cast<TurnLogic*>(CreateTaskObject(CLSID_TurnLogic));
        ASSERT_TRUE(m_turn);
        m_turn->m_State.uFlags |= kTurnGoldenDonkeyUsed;
        ASSERT_TRUE(m_turn->HasSkippedWithGoldenDonkey());
    }
    static std::vector<uint32_t> Frames(const StatsScreen& s)
    {
        std::vector<uint32_t> frames;
        // A star that was not built gives 99, which matches neither 0 (unlit) nor 1 (lit).
        for (const auto& star : s.m_pStars) frames.push_back(star ? star->m_uCurrentFrame : 99);
        return frames;
    }
};

TEST_F(DonkeyPageTest, TheBrayTheDropThenOneStarEvery350MsAndExitLast)
{
    // The ratings cover no stars, some stars, and more than the five that exist. The value 9 is
    // kept as read in m_uRating, and the limit applies to the lighting alone.
    for (uint32_t rating : {0u, 3u, 9u}) {
        SCOPED_TRACE(rating);
        SaveStore::Reset();
        Store().SetUInt("CurrentDonkeyRating", rating);
        StatsScreen* s = Open();
        ASSERT_TRUE(s && s->m_pExit && s->m_pDonkeyImage);
        EXPECT_EQ(s->m_uRating, rating);
        EXPECT_FALSE(s->m_pExit->m_bVisible);
        samples.clear();
        s->FrameUpdate(1000);
        EXPECT_EQ(samples, std::vector<int32_t>{kBray});
        s->FrameUpdate(1799);
        // The bray holds the state for 800 ms from the first tick, so 1799 is the last millisecond
        // before the drop.
        EXPECT_EQ(s->m_nDonkeyState, StatsScreen::kDrop);
        s->FrameUpdate(1800);  // the drop: without its clip it ends at once
        s->FrameUpdate(1820);
        EXPECT_EQ(s->m_nDonkeyState, StatsScreen::kLighting);
        samples.clear();
        const uint32_t lit = rating < 5 ? rating : 5;
        std::vector<uint32_t> expected(5, 0);
        for (uint32_t star = 0; star < lit; ++star) {
            // The first star comes 400 ms after the lighting starts and the others 350 ms apart,
            // so a rating of 3 lights them at 2220, 2570 and 2920. Ticking one millisecond early
            // as well pins the exact moment.
            const uint32_t at = 1820 + 400 + 350 * star;
            s->FrameUpdate(at - 1);
            EXPECT_EQ(Frames(*s), expected);
            s->FrameUpdate(at);
            expected[star] = 1;
            EXPECT_EQ(Frames(*s), expected);
        }
        EXPECT_EQ(samples, std::vector<int32_t>(lit, kGirder));
        // The clock of the last tick that changed anything: 2920 for a rating of 3, or 1820 when
        // there is no star to light. The 800 ms before Exit run from the next tick, at last + 20,
        // which makes last + 820 the first moment it shows.
        const uint32_t last = lit ? 1820 + 400 + 350 * (lit - 1) : 1820;
        s->FrameUpdate(last + 20);  // no star left: Exit 800 ms on
        s->FrameUpdate(last + 819);
        EXPECT_FALSE(s->m_pExit->m_bVisible);
        s->FrameUpdate(last + 820);
        EXPECT_TRUE(s->m_pExit->m_bVisible && s->m_pExit->m_bSelectable);
        EXPECT_EQ(Frames(*s), expected);
        frontend->ClearCurrentScreen();
    }
}

TEST_F(DonkeyPageTest, WithoutAStoredRatingItIsRegisteredAsNoStars)
{
    SaveStore::Reset();
    StatsScreen* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_uRating, 0u);
    // Opening the page writes the missing key as well as reading it as 0.
    EXPECT_TRUE(Store().Has("CurrentDonkeyRating"));
}

}  // namespace
