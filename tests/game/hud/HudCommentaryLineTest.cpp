// The commentary line with the real transition manager: the queue of four, the rest of 2000 ms
// between sliding in and out, the resting row by the team count, the fitting scale, the logic
// draws made whether or not a commentary is allowed, and a key without a text.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/data/logic/TeamLogic.h"
#include "game/hud/HudCommentaryLine.h"
#include "game/hud/HudMan.h"
#include "game/hud/HudTransMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/GameTestTasks.h"
#include "tests/game/TestTeams.h"

namespace {

class HudCommentaryLineTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_trans = static_cast<HudTransMan*>(CreateTaskObject(CLSID_HudTransMan));
        ASSERT_NE(m_trans, nullptr);
        m_trans->Init();
        m_line.Init();
    }
    void TearDown() override
    {
        m_teams = nullptr;
        m_hud = nullptr;
        m_trans = nullptr;
        GameTest::TearDown();
    }
    // A HUD whose team bars show, over that many teams.
    void ShowTeamBars(std::initializer_list<std::initializer_list<uint32_t>> teams)
    {
        m_teams = nullptr;  // each singleton goes before its successor comes
        m_hud = nullptr;
        m_hud = static_cast<HudMan*>(CreateTaskObject(CLSID_HudMan));
        m_teams = static_cast<TeamLogic*>(CreateTaskObject(CLSID_TeamLogic));
        ASSERT_TRUE(m_hud && m_teams);
        SetTestTeams(*m_teams, teams);
        m_hud->ShowElement(3);
    }
    // One 20 ms tick of the slides and the line.
    void Tick()
    {
        m_now += 20;
        m_trans->Update(m_now);
        m_line.Update(m_now);
    }
    // Ticks until the line shows a text other than the one it shows; the texts it showed, in
    // order, over at most n ticks.
    std::vector<std::string> ShownOver(int n)
    {
        std::vector<std::string> shown;
        for (int i = 0; i < n; ++i) {
            Tick();
            const std::string now = m_line.GetShownText().c_str();
            if (m_line.GetRecord().visible && (shown.empty() || shown.back() != now)) shown.push_back(now);
        }
        return shown;
    }
    // The logic generator's position after seeding and drawing below each n.
    static LogicRandomState AfterDraws(uint32_t seed, std::initializer_list<uint32_t> draws)
    {
        SeedLogicRandom(seed);
        for (uint32_t n : draws) LogicRandomBelow(n);
        return GetLogicRandomState();
    }
    static bool Same(const LogicRandomState& a, const LogicRandomState& b)
    {
        return a.uCount == b.uCount && a.iBank == b.iBank && a.iRept == b.iRept &&
               std::equal(a.auWords, a.auWords + 4, b.auWords);
    }

    QimPtr<HudTransMan> m_trans;
    QimPtr<HudMan> m_hud;
    QimPtr<TeamLogic> m_teams;
    HudCommentaryLine m_line;
    uint32_t m_now = 1000;
};

TEST_F(HudCommentaryLineTest, AFifthTextDropsTheFirstAndTheRestComeInOrder)
{
    for (const char* key : {"one", "two", "three", "four", "five"}) m_line.PushText(key, false);
    EXPECT_EQ(m_line.GetQueued(), 4u);
    EXPECT_STREQ(m_line.GetQueuedText(0).c_str(), "two");
    // Each text needs some 4.5 s to come, rest and go.
    EXPECT_EQ(ShownOver(1000), (std::vector<std::string>{"two", "three", "four", "five"}));
    EXPECT_EQ(m_line.GetQueued(), 0u);
}

TEST_F(HudCommentaryLineTest, ATextRestsTwoSecondsAfterItStopsThenLeaves)
{
    m_line.PushText("Hello", false);
    Tick();
    EXPECT_STREQ(m_line.GetShownText().c_str(), "Hello");
    EXPECT_EQ(m_line.GetRecord().visible, 0);  // shown from the slide's first tick
    // From 1.0 to -10 at a quarter a tick: 11 x 0.75^n < 1 from n = 9 on; the slide ends on the
    // ninth slide tick, the first of which runs on the line's next tick.
    int ticks = 0;
    while (m_trans->IsSliding(&m_line.GetRecord()) && ticks < 100) {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 9);
    EXPECT_EQ(m_line.GetRecord().visible, 1);
    EXPECT_EQ(m_line.GetRecord().offsetY, -10.0f);
    // The last moving tick armed the deadline; the tick after it only clears the moved flag.
    const uint32_t restedAt = m_now;
    Tick();
    EXPECT_EQ(m_line.GetHideDeadline(), restedAt + 2000);
    while (m_now < restedAt + 2000) Tick();
    EXPECT_FALSE(m_trans->IsSliding(&m_line.GetRecord()));
    Tick();  // past the deadline: away to 25, hidden when it arrives
    EXPECT_TRUE(m_trans->IsSliding(&m_line.GetRecord()));
    for (int i = 0; i < 30; ++i) Tick();
    EXPECT_EQ(m_line.GetRecord().visible, 0);
    EXPECT_EQ(m_line.GetRecord().offsetY, 25.0f);
}

TEST_F(HudCommentaryLineTest, TheLineRestsLowerOverThreeOrMoreRowsOfTeamBars)
{
    struct Case {
        std::initializer_list<std::initializer_list<uint32_t>> teams;
        float offset;
    };
    const Case cases[] = {{{{0}, {1}}, -10.0f}, {{{0}, {1}, {2}}, -20.0f}, {{{0}, {1}, {2}, {3}}, -20.0f}};
    for (const Case& c : cases) {
        ShowTeamBars(c.teams);
        EXPECT_EQ(HudCommentaryLine::RestingOffset(), c.offset);
        // With the bars hidden the last row count holds.
        m_hud->HideElement(3);
        EXPECT_EQ(HudCommentaryLine::RestingOffset(), c.offset);
    }
    // Four teams: a text comes to rest at y 255 - 20 = 235.
    ShowTeamBars({{0}, {1}, {2}, {3}});
    m_line.Init();
    m_line.PushText("Hi", false);
    for (int i = 0; i < 30; ++i) Tick();
    EXPECT_EQ(m_line.GetRecord().offsetY, -20.0f);
    // Back to two teams: the shown text moves up to -10 (y 245).
    ShowTeamBars({{0}, {1}});
    for (int i = 0; i < 30; ++i) Tick();
    EXPECT_EQ(m_line.GetRecord().offsetY, -10.0f);
    EXPECT_EQ(m_line.GetRecord().visible, 1);
}

TEST_F(HudCommentaryLineTest, AWideTextIsScaledToFitButNotBelowTen)
{
    // 440 / w x 20: 14.666 for 600 units, 11 for 800, floored at 10 from 880 units on.
    struct Case {
        float width, scale;
    };
    for (const Case& c : {Case{300.0f, 20.0f}, Case{440.0f, 20.0f}, Case{600.0f, 14.666667f}, Case{800.0f, 11.0f},
                          Case{1000.0f, 10.0f}})
        EXPECT_FLOAT_EQ(HudCommentaryLine::FitScale(c.width), c.scale) << c.width;
}

TEST_F(HudCommentaryLineTest, EveryCommentaryDrawsOnceWhetherOrNotItIsAllowed)
{
    constexpr uint32_t kSeed = 1234;
    const LogicRandomState afterCommentary = AfterDraws(kSeed, {5});
    const LogicRandomState afterDrowning = AfterDraws(kSeed, {19});
    SeedLogicRandom(kSeed);
    const uint32_t variant = LogicRandomBelow(5) + 1;
    SeedLogicRandom(kSeed);
    const uint32_t drowning = LogicRandomBelow(19) + 1;

    for (bool allowed : {false, true}) {
        m_line.Init();
        SeedLogicRandom(kSeed);
        m_line.PushCommentary(15, false, allowed);
        EXPECT_TRUE(Same(GetLogicRandomState(), afterCommentary)) << allowed;
        SeedLogicRandom(kSeed);
        m_line.PushWaterDeath("Bob", allowed);
        EXPECT_TRUE(Same(GetLogicRandomState(), afterDrowning)) << allowed;
        EXPECT_EQ(m_line.GetQueued(), allowed ? 2u : 0u);
    }
    // Without a language bank a key stands for its text.
    char key[40];
    std::snprintf(key, sizeof key, "Com.CrateDrop.%u", variant);
    EXPECT_STREQ(m_line.GetQueuedText(0).c_str(), key);
    std::snprintf(key, sizeof key, "Com.WaterDeath.%u", drowning);
    EXPECT_STREQ(m_line.GetQueuedText(1).c_str(), key);

    // A kind outside the table still draws, and queues nothing.
    SeedLogicRandom(kSeed);
    m_line.PushCommentary(21, false, true);
    m_line.PushCommentary(-1, false, true);
    EXPECT_TRUE(Same(GetLogicRandomState(), AfterDraws(kSeed, {5, 5})));
    EXPECT_EQ(m_line.GetQueued(), 2u);
}

TEST_F(HudCommentaryLineTest, AFlushSendsTheShownTextAwayAndDropsTheQueue)
{
    m_line.PushText("first", false);
    for (int i = 0; i < 15; ++i) Tick();
    m_line.PushText("waiting", false);
    m_line.PushText("urgent", true);
    EXPECT_EQ(m_line.GetQueued(), 1u);
    EXPECT_STREQ(m_line.GetQueuedText(0).c_str(), "urgent");
    // From -10 to 25 at 0.9 a tick: 35 x 0.1^2 < 1, gone on the second tick, on which the
    // urgent text comes.
    Tick();
    EXPECT_STREQ(m_line.GetShownText().c_str(), "first");
    EXPECT_EQ(m_line.GetRecord().visible, 1);
    Tick();
    EXPECT_STREQ(m_line.GetShownText().c_str(), "urgent");
}

}  // namespace
