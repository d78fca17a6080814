// The wind bar on the fixture's "HudWindBar" model: the side and step clip that each wind shows,
// the fan's turn, the glow that restarts with each glow weapon and runs only within a turn, and
// a match without a turn logic, whose bar never glows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "game/hud/HudMan.h"
#include "game/hud/HudWindBar.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "tests/game/world/mesh/BaseMeshTest.h"

namespace {

constexpr int32_t kInTurn = 5, kBetweenTurns = 3, kNoTurnLogic = -1;
constexpr int32_t kBazooka = 0, kGrenade = 2, kNapalmStrike = 35, kParachute = 41;

class HudWindBarTest : public BaseMeshTest {
protected:
    void SetUp() override
    {
        BaseMeshTest::SetUp();
        m_bar.emplace();
        m_bar->Init();
        ASSERT_TRUE(m_bar->GetMesh());
    }
    void TearDown() override
    {
        m_bar.reset();  // its mesh goes before the resource manager
        BaseMeshTest::TearDown();
    }
    // Time and weight of the clip on the bar's mesh.
    std::pair<float, float> Clip(const std::string& name)
    {
        uint32_t index = 0;
        XMeshInstance* mesh = m_bar->GetMesh();
        if (mesh->FindAnimClip(name.c_str(), &index) < 0) return {-1.0f, -1.0f};
        const XAnimClipState* s = mesh->GetAnimInstance()->GetClipState(index);
        return {s->Offset, s->Weight};
    }
    // The weighted step clips, by name.
    std::vector<std::string> WeightedSteps()
    {
        std::vector<std::string> on;
        for (const char* side : {"Left", "Right"})
            for (int k = 1; k <= 4; ++k) {
                const std::string name = side + std::to_string(k);
                if (Clip(name).second != 0.0f) on.push_back(name);
            }
        return on;
    }

    std::optional<HudWindBar> m_bar;
};

TEST_F(HudWindBarTest, EachWindShowsItsSideAndStep)
{
    // One tick of 250 ms from a still fan: the phase is 0.25 |w| (a full wind counts 0.999),
    // and the step is the whole part of 4 |w|.
    struct Case {
        float wind;
        int32_t side;
        std::vector<std::string> steps;
        float phase;
    };
    const Case cases[] = {
        {0.04f, HudWindBar::kCalm, {}, 0.01f},
        {0.0f, HudWindBar::kCalm, {}, 0.0f},
        {0.05f, HudWindBar::kRight, {"Right1"}, 0.0125f},
        {-0.6f, HudWindBar::kLeft, {"Left3"}, 0.15f},
        {1.0f, HudWindBar::kRight, {"Right4"}, 0.24975f},
        {-0.3f, HudWindBar::kLeft, {"Left2"}, 0.075f},
    };
    for (const Case& c : cases) {
        m_bar.reset();
        m_bar.emplace();
        m_bar->Init();
        m_bar->Step(250.0f, c.wind, kGrenade, kInTurn);
        EXPECT_EQ(m_bar->GetSide(), c.side) << c.wind;
        EXPECT_EQ(WeightedSteps(), c.steps) << c.wind;
        EXPECT_FLOAT_EQ(m_bar->GetFanPhase(), c.phase) << c.wind;
        EXPECT_FLOAT_EQ(Clip("Fan").first, c.phase) << c.wind;
        EXPECT_EQ(Clip("Fan").second, 1.0f);
        EXPECT_EQ(Clip("Base"), std::make_pair(1.0f, 1.0f));
        for (const std::string& step : c.steps) EXPECT_FLOAT_EQ(Clip(step).first, c.phase);
    }
}

TEST_F(HudWindBarTest, TheFanTurnsEvenWhenCalmAndWrapsPastOneCycle)
{
    // 0.04 cycles a second: 25 s make one turn. 30 ticks of 1 s: 1.2 cycles, 0.2 left over.
    for (int i = 0; i < 30; ++i) m_bar->Step(1000.0f, 0.04f, kGrenade, kInTurn);
    EXPECT_NEAR(m_bar->GetFanPhase(), 0.2f, 1e-4f);
    EXPECT_EQ(m_bar->GetSide(), HudWindBar::kCalm);
    EXPECT_TRUE(WeightedSteps().empty());
}

TEST_F(HudWindBarTest, EveryGlowWeaponRestartsTheGlowWithinATurn)
{
    for (int32_t kind : {kBazooka, kNapalmStrike, kParachute}) {
        m_bar->Step(200.0f, 0.3f, kGrenade, kInTurn);
        EXPECT_FALSE(m_bar->IsGlowing());
        EXPECT_EQ(Clip("WindBarGlowAnim"), std::make_pair(0.0f, 0.0f));
        // Half a cycle a second: 200 ms then 400 ms make 0.1 and 0.3.
        m_bar->Step(200.0f, 0.3f, kind, kInTurn);
        EXPECT_TRUE(m_bar->IsGlowing()) << kind;
        EXPECT_FLOAT_EQ(m_bar->GetGlowPhase(), 0.1f);
        m_bar->Step(400.0f, 0.3f, kind, kInTurn);
        EXPECT_FLOAT_EQ(m_bar->GetGlowPhase(), 0.3f);
        EXPECT_FLOAT_EQ(Clip("WindBarGlowAnim").first, 0.3f);
        EXPECT_EQ(Clip("WindBarGlowAnim").second, 1.0f);
    }
    // The glow cycles every 2 s: 2.2 s from 0.3 is 1.4, wrapped to 0.4.
    m_bar->Step(2200.0f, 0.3f, kParachute, 7);
    EXPECT_FLOAT_EQ(m_bar->GetGlowPhase(), 0.4f);
}

TEST_F(HudWindBarTest, OutsideATurnOrWithoutATurnLogicTheBarNeverGlows)
{
    m_bar->Step(200.0f, 0.3f, kBazooka, kInTurn);
    m_bar->Step(200.0f, 0.3f, kBazooka, kInTurn);
    ASSERT_FLOAT_EQ(m_bar->GetGlowPhase(), 0.2f);
    for (int32_t state : {kBetweenTurns, 4, 8, kNoTurnLogic}) {
        m_bar->Step(200.0f, 0.3f, kBazooka, state);
        EXPECT_FALSE(m_bar->IsGlowing()) << state;
        EXPECT_EQ(Clip("WindBarGlowAnim"), std::make_pair(0.0f, 0.0f)) << state;
    }
    // Back in a turn, the same weapon glows again from the start.
    m_bar->Step(200.0f, 0.3f, kBazooka, 6);
    EXPECT_FLOAT_EQ(m_bar->GetGlowPhase(), 0.1f);

    // A tick that reads the match: no turn logic, no creatures, no wind: calm and dark.
    m_bar->Update(20.0f);
    EXPECT_EQ(m_bar->GetSide(), HudWindBar::kCalm);
    EXPECT_FALSE(m_bar->IsGlowing());
}

TEST_F(HudWindBarTest, AWindOutOfRangeShowsTheStrongestStep)
{
    for (float wind : {1.5f, -7.0f}) {
        m_bar->Step(20.0f, wind, kGrenade, kInTurn);
        EXPECT_EQ(WeightedSteps().size(), 1u) << wind;
        EXPECT_EQ(WeightedSteps()[0].back(), '4') << wind;
    }
}

TEST_F(HudWindBarTest, ElementsOneAndSixEachShowAndHideTheHudsBarAtItsAnchor)
{
    HudMan hud;
    HudWindBar& bar = hud.GetWindBar();
    bar.Init();
    XMeshInstance* mesh = bar.GetMesh();
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(mesh->IsVisible());
    hud.ShowElement(1);
    EXPECT_TRUE(mesh->IsVisible());
    hud.ShowElement(6);
    hud.HideElement(1);
    EXPECT_FALSE(mesh->IsVisible()) << "either element takes the one bar away";
    hud.ShowElement(6);
    EXPECT_FALSE(mesh->IsVisible()) << "6 is still marked: nothing to do";
    hud.HideElement(6);
    hud.ShowElement(6);
    EXPECT_TRUE(mesh->IsVisible());
    hud.Update(20);
    EXPECT_EQ(mesh->GetPosition()->x, 17.0f);
    EXPECT_EQ(mesh->GetPosition()->y, 258.0f);
}

}  // namespace
