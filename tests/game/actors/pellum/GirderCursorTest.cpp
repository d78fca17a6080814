// The creature manager's girder cursor, one instance of the sprite set "Girder": one sprite of
// 8 frames, frame k a band of the sheet from v = 0.875 - 0.125 k, hidden until a girder is
// placed and hidden again by a creature's restore.
#include <gtest/gtest.h>

#include "game/actors/pellum/PellumMan.h"
#include "tests/game/world/liquids/CustomDrawResourceTest.h"

namespace {

using GirderCursorTest = CustomDrawResource;

TEST_F(GirderCursorTest, OneSpriteOfEightFramesHiddenUntilUsed)
{
    LoadCustomDraw({"Girder"});
    PellumMan pellums;
    pellums.Init();
    XSpriteSetInstance* cursor = pellums.GetGirderCursor();
    ASSERT_TRUE(cursor);
    ASSERT_EQ(cursor->GetSpriteCount(), 1u);
    XTexFont& frames = *cursor->GetFont();
    ASSERT_EQ(frames.m_CharCoords.GetCount(), 8u);
    ASSERT_EQ(frames.m_CharSizes.GetCount(), 8u);
    for (uint32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(frames.m_CharCoords[k].x, 0.0f) << k;
        EXPECT_EQ(frames.m_CharCoords[k].y, 0.875f - 0.125f * float(k)) << k;
        EXPECT_EQ(frames.m_CharSizes[k].x, 1.0f) << k;
        EXPECT_EQ(frames.m_CharSizes[k].y, 0.125f) << k;
    }
    XSpriteSet& set = *cursor->GetSpriteSet();
    EXPECT_EQ(set.GetEnable()[0], 0);
    EXPECT_EQ(set.GetFrameNumber()[0], 0);
    EXPECT_EQ(set.GetSize()[0].x, 15.5f);
    EXPECT_EQ(set.GetSize()[0].y, 15.5f);
    const XMath::XColor4ub c = set.GetColor()[0];
    EXPECT_EQ(c.r & c.g & c.b & c.a, 255);

    // Shown by the girder placing, hidden by a creature's restore.
    cursor->GetEnableArray()[0] = 1;
    QimPtr<Pellum> p(static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum)));
    p->Init();
    p->PostRestore();
    EXPECT_EQ(cursor->GetEnableArray()[0], 0);
    p->Shutdown();
}

TEST_F(GirderCursorTest, WithoutTheSpriteSetThereIsNoCursor)
{
    PellumMan pellums;
    pellums.Init();
    EXPECT_EQ(pellums.GetGirderCursor(), nullptr);
    pellums.HideGirderCursor();
}

}  // namespace
