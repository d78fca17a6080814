// The HUD slides: the tick a slide arrives on and its exact end, the visibility on the way and at
// the end, a new slide of a record half-way through, the swap removal that runs the moved slide
// in the same pass, a full table, and the restore that finishes them all.
#include <gtest/gtest.h>

#include "game/hud/HudSpriteRecord.h"
#include "game/hud/HudTransMan.h"
#include "tests/game/GameTestTasks.h"

namespace {

class HudTransManTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_man = static_cast<HudTransMan*>(CreateTaskObject(CLSID_HudTransMan));
        ASSERT_NE(m_man, nullptr);
        EXPECT_EQ(g_pHudTransMan, m_man.get());
        m_man->Init();
    }
    void TearDown() override
    {
        m_man = nullptr;
        EXPECT_EQ(g_pHudTransMan, nullptr);
        GameTest::TearDown();
    }
    // Ticks until the record's slide ends; the tick it ended on, or 0 after 1000.
    int TicksToArrive(const HudSpriteRecord& r)
    {
        for (int tick = 1; tick <= 1000; ++tick) {
            EXPECT_EQ(m_man->Update(0), 20u);
            if (!m_man->IsSliding(&r)) return tick;
        }
        return 0;
    }

    QimPtr<HudTransMan> m_man;
};

TEST_F(HudTransManTest, ASlideArrivesOnItsTickExactlyAtItsEnd)
{
    // The ticks to arrive: the first n with |d| (1 - rate)^n < 1, counted by hand in single
    // precision: 1250 x 0.9^68 = 0.956, 35 x 0.75^13 = 0.83.
    struct Case {
        float startX, startY, endX, endY, rate;
        int ticks;
    };
    const Case cases[] = {
        {0.0f, 1250.0f, 0.0f, 0.0f, 0.1f, 68},
        {25.0f, 0.0f, -10.0f, 0.0f, 0.25f, 13},
        {300.0f, -40.0f, 0.0f, 0.0f, 1.0f, 1},
        {12.0f, 7.0f, 12.0f, 7.0f, 0.05f, 1},
    };
    for (const Case& c : cases) {
        HudSpriteRecord r;
        r.visible = 1;
        m_man->Start(&r, 1, nullptr, c.startX, c.startY, c.endX, c.endY, c.rate);
        EXPECT_EQ(r.offsetX, c.startX);
        EXPECT_EQ(r.offsetY, c.startY);
        EXPECT_EQ(TicksToArrive(r), c.ticks) << c.startX << " " << c.startY << " rate " << c.rate;
        EXPECT_EQ(r.offsetX, c.endX);
        EXPECT_EQ(r.offsetY, c.endY);
        EXPECT_EQ(m_man->GetCount(), 0u);
    }
}

TEST_F(HudTransManTest, TheEndVisibilityShowsOnTheWayOrWaitsForTheEnd)
{
    HudSpriteRecord in, out, hiddenOut;
    in.visible = 0;
    out.visible = 1;
    hiddenOut.visible = 0;
    uint8_t changed = 0;
    m_man->Start(&in, 1, &changed, 0.0f, 100.0f, 0.0f, 0.0f, 0.5f);
    m_man->Start(&out, 0, nullptr, 0.0f, 0.0f, 0.0f, 100.0f, 0.5f);
    m_man->Start(&hiddenOut, 0, nullptr, 0.0f, 0.0f, 0.0f, 100.0f, 0.5f);
    EXPECT_EQ(in.visible, 0);  // the start leaves the visibility alone
    m_man->Update(0);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(in.visible, 1);
    EXPECT_EQ(out.visible, 1);
    EXPECT_EQ(hiddenOut.visible, 0);
    EXPECT_EQ(in.offsetY, 50.0f);
    EXPECT_EQ(out.offsetY, 50.0f);
    // 100 x 0.5^7 = 0.78: the seventh tick ends all three.
    for (int tick = 2; tick <= 6; ++tick) m_man->Update(0);
    EXPECT_EQ(out.visible, 1);
    EXPECT_EQ(m_man->GetCount(), 3u);
    m_man->Update(0);
    EXPECT_EQ(m_man->GetCount(), 0u);
    EXPECT_EQ(in.visible, 1);
    EXPECT_EQ(out.visible, 0);
    EXPECT_EQ(out.offsetY, 100.0f);
    // The rate 1 slide that ends hidden hides the record on its first tick.
    HudSpriteRecord shown;
    shown.visible = 1;
    m_man->Start(&shown, 0, nullptr, 5.0f, 5.0f, 80.0f, 0.0f, 1.0f);
    m_man->Update(0);
    EXPECT_EQ(shown.visible, 0);
}

TEST_F(HudTransManTest, ANewSlideFirstPutsTheRecordAtTheOldEnd)
{
    HudSpriteRecord r;
    m_man->Start(&r, 1, nullptr, 0.0f, 200.0f, 0.0f, 0.0f, 0.5f);
    m_man->Update(0);
    EXPECT_EQ(r.offsetY, 100.0f);
    // Watch the record between the two steps of the second start: stop puts it at the end.
    m_man->Stop(&r);
    EXPECT_EQ(r.offsetY, 0.0f);
    EXPECT_FALSE(m_man->IsSliding(&r));
    m_man->Start(&r, 1, nullptr, 0.0f, 200.0f, 0.0f, 0.0f, 0.5f);
    m_man->Update(0);
    m_man->Start(&r, 0, nullptr, 30.0f, -60.0f, 90.0f, -60.0f, 0.5f);
    EXPECT_EQ(m_man->GetCount(), 1u);
    EXPECT_EQ(r.offsetX, 30.0f);
    EXPECT_EQ(r.offsetY, -60.0f);
    m_man->Update(0);
    EXPECT_EQ(r.offsetX, 60.0f);
    EXPECT_EQ(r.offsetY, -60.0f);
}

TEST_F(HudTransManTest, TheSlideMovedIntoAFinishedSlotRunsInTheSamePass)
{
    // Slot 0 ends on the first tick; the slide in slot 1 moves into slot 0 and must still take
    // its step: after one tick it is half-way.
    HudSpriteRecord quick, slow;
    m_man->Start(&quick, 1, nullptr, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f);
    m_man->Start(&slow, 1, nullptr, 64.0f, 0.0f, 0.0f, 0.0f, 0.5f);
    m_man->Update(0);
    EXPECT_EQ(m_man->GetCount(), 1u);
    EXPECT_EQ(slow.offsetX, 32.0f);
    EXPECT_TRUE(m_man->IsSliding(&slow));
}

TEST_F(HudTransManTest, AFullTableSendsTheRecordStraightToItsEnd)
{
    HudSpriteRecord records[HudTransMan::kMaxTransitions + 1];
    for (uint32_t i = 0; i < HudTransMan::kMaxTransitions; ++i)
        m_man->Start(&records[i], 1, nullptr, 0.0f, 100.0f, 0.0f, 0.0f, 0.1f);
    EXPECT_EQ(m_man->GetCount(), HudTransMan::kMaxTransitions);
    HudSpriteRecord& last = records[HudTransMan::kMaxTransitions];
    uint8_t changed = 0;
    m_man->Start(&last, 1, &changed, 0.0f, 100.0f, 7.0f, 3.0f, 0.1f);
    EXPECT_EQ(m_man->GetCount(), HudTransMan::kMaxTransitions);
    EXPECT_FALSE(m_man->IsSliding(&last));
    EXPECT_EQ(last.offsetX, 7.0f);
    EXPECT_EQ(last.offsetY, 3.0f);
    EXPECT_EQ(last.visible, 1);
    EXPECT_EQ(changed, 1);
    // A record already sliding may still start again on a full table.
    m_man->Start(&records[5], 1, nullptr, 0.0f, 50.0f, 0.0f, 0.0f, 0.1f);
    EXPECT_TRUE(m_man->IsSliding(&records[5]));
    EXPECT_EQ(records[5].offsetY, 50.0f);
}

TEST_F(HudTransManTest, ARestoreFinishesEverySlideAndLeavesTheVisibility)
{
    HudSpriteRecord a, b;
    a.visible = 0;
    b.visible = 1;
    m_man->Start(&a, 1, nullptr, 0.0f, 100.0f, 4.0f, 0.0f, 0.1f);
    m_man->Start(&b, 0, nullptr, 0.0f, 0.0f, 0.0f, -80.0f, 0.1f);
    m_man->PreRestore();
    EXPECT_EQ(m_man->GetCount(), 0u);
    EXPECT_EQ(a.offsetX, 4.0f);
    EXPECT_EQ(a.offsetY, 0.0f);
    EXPECT_EQ(b.offsetY, -80.0f);
    EXPECT_EQ(a.visible, 0);
    EXPECT_EQ(b.visible, 1);
    // Nothing is left to move, and the snapshot holds only the state byte.
    m_man->Update(0);
    EXPECT_EQ(a.offsetX, 4.0f);
    EXPECT_EQ(m_man->GetStateSize(), 1u);
}

}  // namespace
