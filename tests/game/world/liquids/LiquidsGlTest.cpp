// The liquids drawn in an off-screen GL surface through the draw action's handler for custom
// drawing, over the device landscape as the landscape layer draws it first: water and lava at
// level 45, the fallback textures, the opaque sea of a level picture, nodes without a task and
// the liquid shapes, which draw nothing.
#include "tests/game/world/liquids/LiquidsGl.h"

namespace {

TEST_F(LiquidsGl, AWaterThemeWithoutItsOwnTexturesShowsArcticsSeaBelowTheLevel)
{
    Start("Sport");
    PCWater* water = static_cast<PCWater*>(BaseWater::GetInstance());
    ASSERT_TRUE(water->GetFrontShader());
    EXPECT_EQ(water->GetBackShader(), nullptr) << "no WaterBack picture anywhere";
    Draw(NodeFor(water));
    // Half of the sea over the background.
    for (int y : {2, 20, 40}) ExpectColour(Pixel(40, y), 100, 50, 100, "sea");
    for (int y : {55, 70, 89}) ExpectColour(Pixel(40, y), kLand[0], kLand[1], kLand[2], "above");
    // The back has no picture: it draws nothing.
    Draw(NodeFor(water, 1));
    ExpectColour(Pixel(40, 20), kLand[0], kLand[1], kLand[2], "no back");
}

TEST_F(LiquidsGl, ALevelPicturesSeaIsDrawnWithoutBlending)
{
    m_store->GetGameData()->SetLevelType(kLevelTypeImageFile);
    Start("Arctic");
    Draw(NodeFor(BaseWater::GetInstance()));
    ExpectColour(Pixel(40, 20), 0, 0, 200, "opaque sea");
    ExpectColour(Pixel(40, 70), kLand[0], kLand[1], kLand[2], "above");
}

TEST_F(LiquidsGl, LavaThemesShowLavaBelowTheLevelWithHellsTexturesAsTheLastFallback)
{
    for (const char* theme : {"Hell", "Space"}) {
        SCOPED_TRACE(theme);
        Start(theme);
        Draw(NodeFor(BaseLava::GetInstance(), 1));
        for (int y : {2, 20, 40}) ExpectColour(Pixel(40, y), 250, 50, 0, "lava");
        ExpectColour(Pixel(40, 70), kLand[0], kLand[1], kLand[2], "above");
        Man().ClearRoot();
        m_water = nullptr;
    }
}

TEST_F(LiquidsGl, ANodeWithoutATaskOrWithAnObjectThatIsNoneDrawsNothing)
{
    Start("Arctic");
    Draw(NodeFor(nullptr));
    ExpectColour(Pixel(40, 20), kLand[0], kLand[1], kLand[2], "no task");
    QimPtr<XGroup> notATask = QimNewContainer<XGroup>();
    QimPtr<XCustomDraw> node = NodeFor(nullptr);
    node->SetTask(notATask.get());
    EXPECT_EQ(node->GetTask(), nullptr);
    Draw(node);
    ExpectColour(Pixel(40, 20), kLand[0], kLand[1], kLand[2], "a group in the task field");
}

TEST_F(LiquidsGl, TheLiquidShapesDrawNothing)
{
    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    QimPtr<XWaterFront> front = QimNewContainer<XWaterFront>();
    QimPtr<XWaterBack> back = QimNewContainer<XWaterBack>();
    QimPtr<XLiquidPatch> patch = QimNewContainer<XLiquidPatch>();
    patch->SetXSize(4);
    patch->SetYSize(4);
    patch->GetVerticesA().MakeWritable(48);
    QimPtr<XDirectionalPatch> directional = QimNewContainer<XDirectionalPatch>();
    for (XNode* n : {static_cast<XNode*>(front.get()), static_cast<XNode*>(back.get()), static_cast<XNode*>(patch.get()),
                     static_cast<XNode*>(directional.get())})
        group->GetChildren().Append(n);
    Draw(group);
    for (int y : {5, 45, 85}) ExpectColour(Pixel(40, y), kLand[0], kLand[1], kLand[2], "untouched");
}

}  // namespace
