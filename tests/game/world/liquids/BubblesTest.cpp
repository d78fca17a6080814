// The bubbles: the full table, a source's first and later bubbles, removal at the surface by
// the last record, and a rising level keeping bubbles longer.
#include "src/app/AppRandom.h"
#include "tests/game/world/liquids/LiquidsTest.h"

namespace {

class Bubbles : public LiquidsTest {
protected:
    void SetUp() override
    {
        LiquidsTest::SetUp();
        Start("Sport");
        m_bubbles = BubbleMan::GetInstance();
        ASSERT_TRUE(m_bubbles);
        // Without the floor sources of the manager.
        m_fresh = QimPtr<BubbleMan>(static_cast<BubbleMan*>(CreateTaskObject(CLSID_BubbleMan)));
        m_fresh->Init();
        m_bubbles = m_fresh.get();
    }
    void TearDown() override
    {
        m_fresh = nullptr;
        LiquidsTest::TearDown();
    }
    BubbleMan* m_bubbles = nullptr;
    QimPtr<BubbleMan> m_fresh;
};

TEST_F(Bubbles, TheTwoHundredAndFiftySeventhIsIgnored)
{
    XRandom expected = GetLocalRandom();
    for (int i = 0; i < 257; ++i) m_bubbles->AddBubble(float(i), 1.0f);
    EXPECT_EQ(m_bubbles->GetBubbleCount(), 256u);
    EXPECT_EQ(m_bubbles->GetBubble(255).x, 255.0f);
    // Speed, frequency (and twice it as amplitude), size, in that order.
    const float r0 = expected.NextFloat(), r1 = expected.NextFloat(), r2 = expected.NextFloat();
    const BubbleMan::Bubble& b = m_bubbles->GetBubble(0);
    EXPECT_EQ(b.fRiseSpeed, 10.0f + 20.0f * r0);
    EXPECT_EQ(b.fWobbleFrequency, 0.1f + 0.1f * r1);
    EXPECT_EQ(b.fWobbleAmplitude, 2.0f * b.fWobbleFrequency);
    EXPECT_EQ(b.fSize, 0.9f + 0.6f * r2);
    for (int i = 0; i < 24; ++i) m_bubbles->AddSource(1, 2, 0, 0);
    m_bubbles->AddSource(1, 2, 0, 0);
    EXPECT_EQ(m_bubbles->GetSourceCount(), 24u);
}

TEST_F(Bubbles, ASourceEmitsAtOnceAndThenEveryHundredFrames)
{
    m_bubbles->AddSource(2000, 2001, 100.0f, 0.0f);
    std::vector<int> frames;
    for (int frame = 1; frame <= 301; ++frame) {
        const uint32_t before = m_bubbles->GetBubbleCount();
        m_bubbles->UpdateSources();
        if (m_bubbles->GetBubbleCount() != before) frames.push_back(frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 101, 201, 301}));
    EXPECT_EQ(m_bubbles->GetBubble(0).x, 100.0f);
}

TEST_F(Bubbles, ABubbleAtTheSurfaceGivesItsSlotToTheLastOne)
{
    m_bubbles->UpdateBubbles(1000);  // the clock's first frame
    m_bubbles->AddBubble(10.0f, 5.0f);
    m_bubbles->AddBubble(20.0f, 44.99f);  // reaches the level within the frame
    m_bubbles->AddBubble(30.0f, 6.0f);
    m_bubbles->UpdateBubbles(1100);
    ASSERT_EQ(m_bubbles->GetBubbleCount(), 2u);
    EXPECT_NEAR(m_bubbles->GetBubble(1).x, 30.0f, 1.0f) << "the last took the hole";
    EXPECT_NEAR(m_bubbles->GetBubble(0).x, 10.0f, 1.0f);

    m_bubbles->AddBubble(0.0f, 60.0f);  // above the water
    m_bubbles->UpdateBubbles(1100);     // no time passes
    EXPECT_EQ(m_bubbles->GetBubbleCount(), 2u) << "gone on the next frame";
}

TEST_F(Bubbles, ARisingLevelKeepsBubblesLonger)
{
    m_bubbles->UpdateBubbles(0);
    m_bubbles->AddBubble(0.0f, 44.0f);
    const float speed = m_bubbles->GetBubble(0).fRiseSpeed;  // at least 10 a second
    m_water->m_State.m_vLevel.y = 60.0f;
    m_bubbles->UpdateBubbles(500);
    EXPECT_EQ(m_bubbles->GetBubbleCount(), 1u) << "above 45, below 60";
    EXPECT_EQ(m_bubbles->GetBubble(0).y, 44.0f + 0.5f * speed);
    m_bubbles->UpdateBubbles(3000);
    EXPECT_EQ(m_bubbles->GetBubbleCount(), 0u);
}

TEST_F(Bubbles, WithoutTheirSpriteSetBubblesMoveUndrawn)
{
    EXPECT_EQ(m_bubbles->GetSprites(), nullptr);
    m_bubbles->AddBubble(1, 1);
    m_bubbles->FrameUpdate(100);
    EXPECT_EQ(m_bubbles->GetBubbleCount(), 1u);
}

}  // namespace
