// One creature tick over the physics fixture's landscape (64 x 64 units, the floor's top at
// y 8, under the water's start at 45 when there is water): the later rules' steps in the order Update reaches them, and the phantom, which moves
// as a real creature does while nothing it does is heard, shown or counted.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/framework/AppLink.h"
#include "game/hud/HudMan.h"
#include "game/world/WaterMan.h"
#include "game/world/audio/SoundBankMan.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/physics/PhysicsTest.h"

namespace {

class PellumTickTest : public PhysicsTest {
protected:
    void TearDown() override
    {
        if (m_pellums) RemoveTestPellums(*m_pellums);
        m_pellums.reset();
        AppLink::s_pfnPlaySample = nullptr;
        AppLink::s_pfnStartSample = nullptr;
        PhysicsTest::TearDown();
    }

    std::optional<PellumMan> m_pellums{std::in_place};
};

std::vector<std::string> Steps(const Pellum& p)
{
    const PellumStepLog& log = p.GetStepLog();
    return std::vector<std::string>(log.apSteps, log.apSteps + log.uCount);
}

TEST_F(PellumTickTest, TheLaterRulesStepsComeInTheTicksOrder)
{
    const float wet = WaterMan::kStartLevel + 1.0f;
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        uint32_t state;
        bool current, crowded, active;
        float y;
        V steps;
    } cases[] = {
        {"current, idle", PELLUM_STATE_IDLE, true, false, true, 8,
         V{"PullToRope", "UpdateState", "HandleStateInput", "UpdateRopeAttach"}},
        {"current, walking", PELLUM_STATE_WALKING, true, false, true, 8,
         V{"PullToRope", "UpdateState", "TiltToSlope", "HandleStateInput", "UpdateRopeAttach"}},
        {"current, sliding and crowded", PELLUM_STATE_SLIDING, true, true, true, 8,
         V{"PullToRope", "UpdateState", "CheckCrowding", "HandleStateInput", "UpdateRopeAttach"}},
        {"another, sliding", PELLUM_STATE_SLIDING, false, false, true, 8, V{"PullToRope", "TiltToSlope", "UpdateState"}},
        {"another, crowded", PELLUM_STATE_IDLE, false, true, true, 8, V{"PullToRope", "UpdateState", "CheckCrowding"}},
        {"another, in the water", PELLUM_STATE_IDLE, false, false, true, wet, V{"PullToRope", "UpdateState", "StartDrowning"}},
        {"current, in the water", PELLUM_STATE_WALKING, true, false, true, wet,
         V{"PullToRope", "UpdateState", "HandleStateInput", "UpdateRopeAttach", "StartDrowning"}},
        {"out of play", PELLUM_STATE_IDLE, true, false, false, 8, V{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<WaterMan> water;
        if (c.y == wet) water.emplace();
        Pellum& p = AddTestPellum(*m_pellums, 0);
        p.SetPositionXY(true, 20, c.y);
        const int32_t index = m_pellums->GetPellumIndex(&p);
        m_pellums->SelectPellum(c.current ? index : -1);
        p.SetState(c.state);
        if (c.crowded) p.SetFlags(PF_CROWDED);
        p.SetActive(c.active);
        p.Update(20);
        EXPECT_EQ(Steps(p), c.steps);
        EXPECT_EQ(p.m_Rec.m_uNow.v, c.active ? 20u : 0u);
        m_pellums->SelectPellum(-1);
        p.SetActive(false);
    }
}

std::vector<int32_t> s_samples;

// What one run of a creature leaves: its path, and the traces of everything that is seen,
// heard or counted.
struct CreatureRun {
    std::vector<float> path;
    std::vector<uint32_t> states;
    std::vector<std::string> steps;
    int32_t messages = 0;
    uint32_t speechTime = 0;
    uint32_t height = 0, beyondEdge = 0;
    std::vector<int32_t> samples;
};

TEST_F(PellumTickTest, ThePhantomMovesAsARealCreatureAndLeavesNoTrace)
{
    m_pellums->Init();
    AppLink::s_pfnPlaySample = [](int32_t, int32_t sample) { s_samples.push_back(sample); };
    AppLink::s_pfnStartSample = [](int32_t, int32_t sample) -> SoundInstance* {
        s_samples.push_back(sample);
        return nullptr;
    };
    CreatureRun runs[2];
    for (bool phantom : {false, true}) {
        CreatureRun& run = runs[phantom];
        HudMan hud;
        s_samples.clear();
        m_pellums->StopSpeech();
        Pellum* p = m_pellums->GetPhantom();
        if (phantom) {
            p->Wake();
            p->SetActive(true);
            p->SetState(PELLUM_STATE_IDLE);
        } else {
            p = &AddTestPellum(*m_pellums, 0);
        }
        // Above the landscape's top, out beyond its right edge.
        p->SetPositionXY(true, 56, 70);
        p->SetState(PELLUM_STATE_FALLING);
        p->ClearFlags(PF_ON_GROUND);
        p->SetVelocityXY(30, 40);
        g_pTaskMan->m_uGameTime = 5000;
        p->SetMarkedStage(1);
        p->PlaySpeech(3, 2, 1);
        p->StartInvisibility();
        for (uint32_t t = 1; t <= 40; ++t) {
            p->Update(20 * t);
            run.path.push_back(p->GetPosition()[0]);
            run.path.push_back(p->GetPosition()[1]);
            run.states.push_back(p->GetStateWord());
        }
        run.steps = Steps(*p);
        run.messages = hud.m_nMessages;
        run.speechTime = m_pellums->GetLastSpeechTime();
        run.height = p->Stats()[kPellumStatHeight];
        run.beyondEdge = p->Stats()[kPellumStatBeyondEdge];
        run.samples = s_samples;
        if (phantom) p->Sleep();
        p->SetActive(false);
    }
    const CreatureRun &real = runs[0], &phantom = runs[1];
    EXPECT_EQ(phantom.path, real.path);
    EXPECT_EQ(phantom.states, real.states);
    EXPECT_EQ(phantom.steps, real.steps);
    EXPECT_GT(real.path[2 * 39], 64.0f) << "beyond the edge at the end";
    // The real creature shows its mark, speaks and counts its flight.
    EXPECT_EQ(real.messages, 1);
    EXPECT_EQ(real.speechTime, 5000u);
    EXPECT_EQ(real.samples, std::vector<int32_t>{3}) << "the speech kind from its bank";
    EXPECT_GT(real.height, 0u);
    EXPECT_GT(real.beyondEdge, 0u);
    // The phantom none of it.
    EXPECT_EQ(phantom.messages, 0);
    EXPECT_EQ(phantom.speechTime, 0u);
    EXPECT_TRUE(phantom.samples.empty());
    EXPECT_EQ(phantom.height, 0u);
    EXPECT_EQ(phantom.beyondEdge, 0u);
}

// The speech clock is saved with the manager: the bank follows from its name, and a speech
// counts whether or not the audio plays it, so audio on and off save the same block.
TEST_F(PellumTickTest, TheSpeechClockDoesNotDependOnTheAudio)
{
    std::vector<uint8_t> blocks[2];
    for (bool audio : {false, true}) {
        m_pellums.emplace();
        Pellum& p = AddTestPellum(*m_pellums, 0);
        AppLink::s_pfnStartSample = nullptr;
        if (audio)
            AppLink::s_pfnStartSample = [](int32_t, int32_t sample) -> SoundInstance* {
                s_samples.push_back(sample);
                return nullptr;
            };
        s_samples.clear();
        p.SetSpeechBank("Scouser", "Speech");
        EXPECT_EQ(p.m_nSpeechBank, SoundBankMan::FindBank("Scouser"));
        EXPECT_GE(p.m_nSpeechBank, 0);
        g_pTaskMan->m_uGameTime = 6000;
        p.PlaySpeech(7, -1, 0);
        EXPECT_EQ(s_samples.size(), audio ? 1u : 0u);
        EXPECT_EQ(m_pellums->GetLastSpeechTime(), 6000u);
        blocks[audio].resize(m_pellums->GetStateSize());
        m_pellums->SaveState(blocks[audio].data());
        RemoveTestPellums(*m_pellums);
    }
    EXPECT_EQ(blocks[0], blocks[1]);
}

}  // namespace
