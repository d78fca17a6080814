// The turn-based match's boxes on the HUD: each made once with its frame's look, a child task of
// the HUD, and hiding and showing again without a second box. (Their lines, which need the
// game's font, are looked at in the frame gallery.)
#include <gtest/gtest.h>

#include "game/framework/TaskMan.h"
#include "game/hud/HudMan.h"
#include "tests/game/logic/TurnTestMatch.h"

namespace {

// Compares all four channels, alpha included, so a box that differs only in opacity fails too.
bool Same(const XMath::XColor4ub& a, const XMath::XColor4ub& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class HudTurnBoxes : public TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        Start({{2}, {2}});
        m_hud.Init();
    }
    void TearDown() override
    {
        // The boxes are child tasks of m_hud, so they leave the task manager before the HUD shuts
        // down; the base fixture, set up first, goes last.
        if (g_pTaskMan) g_pTaskMan->RemoveChildTasks(&m_hud);
        m_hud.Shutdown();
        TurnTest::TearDown();
    }
};

TEST_F(HudTurnBoxes, EachBoxIsMadeOnItsFirstShowingWithItsFramesLook)
{
    struct Case {
        uint32_t box;
        void (HudMan::*show)();
        float y, height;
    };
    // The taller box starts 8 higher and is 16 taller, so y + height / 2 is 266 in every row: 246
    // + 20 and 238 + 28.
    const Case cases[] = {
        {HudMan::kTurnBoxPending, &HudMan::ShowTurnPendingBox, 246.0f, 40.0f},
        {HudMan::kTurnBoxGetReady, &HudMan::ShowGetReadyBox, 238.0f, 56.0f},
        {HudMan::kTurnBoxTaking, &HudMan::ShowTakingTurnBox, 246.0f, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Checked on each pass, this also proves that showing the earlier boxes did not make this
        // one.
        EXPECT_EQ(m_hud.GetTurnBox(c.box), nullptr) << "made on its first showing";
        (m_hud.*c.show)();
        WindowBox* box = m_hud.GetTurnBox(c.box);
        ASSERT_NE(box, nullptr);
        // All three boxes carry this same id, so only the index given to GetTurnBox tells them
        // apart.
        EXPECT_STREQ(box->m_Id.c_str(), "TurnPendingBox");
        EXPECT_EQ(box->m_Position.x, 240.0f);
        EXPECT_EQ(box->m_Position.y, c.y);
        EXPECT_EQ(box->m_fWidth, 350.0f);
        EXPECT_EQ(box->m_fHeight, c.height);
        EXPECT_EQ(box->m_fScaleValue, 20.0f);
        EXPECT_EQ(box->m_iLayerOffset, -4);
        EXPECT_TRUE(Same(box->m_FillColour, {49, 155, 92, 255}));
        EXPECT_TRUE(Same(box->m_BorderColour, {139, 66, 35, 255}));
        EXPECT_TRUE(box->IsVisible());
        EXPECT_EQ(box->GetParent(), &m_hud) << "a child task of the HUD";
    }
}

TEST_F(HudTurnBoxes, HidingClearsTheBoxAndShowingAgainKeepsIt)
{
    m_hud.ShowTakingTurnBox();
    // Kept across the hide: the same pointer after the second showing proves that the box was
    // reused.
    WindowBox* box = m_hud.GetTurnBox(HudMan::kTurnBoxTaking);
    ASSERT_NE(box, nullptr);
    m_hud.HideTakingTurnBox();
    // The HUD's flag and the box's own visibility are separate state, and hiding must clear both.
    EXPECT_FALSE(m_hud.m_bTakingTurnBox);
    EXPECT_FALSE(box->IsVisible());
    m_hud.ShowTakingTurnBox();
    EXPECT_EQ(m_hud.GetTurnBox(HudMan::kTurnBoxTaking), box);
    EXPECT_TRUE(box->IsVisible());
}

}  // namespace
