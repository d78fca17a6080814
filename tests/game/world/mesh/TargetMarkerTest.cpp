// The turn logic's marker meshes from the loaded bundles: loading makes the named model's
// instance, which takes the marker's place, scale, visibility and clips; releasing gives it
// back; a name no bundle holds leaves the marker its values alone.
#include "game/data/logic/TargetMarker.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "tests/game/world/mesh/BaseMeshTest.h"

namespace {

class TargetMarkerTest : public BaseMeshTest {};

TEST_F(TargetMarkerTest, TheMarkerShowsTheBundlesModel)
{
    const uint32_t live = XMeshInstance::GetLiveCount();
    TargetMarker marker("Marker");
    marker.Load();
    ASSERT_TRUE(marker.bLoaded);
    XMeshInstance* instance = marker.GetInstance();
    ASSERT_TRUE(instance);
    EXPECT_EQ(XMeshInstance::GetLiveCount(), live + 1);
    const float screen[3] = {120.0f, 80.0f, 0.0f};
    marker.Place(screen);
    marker.SetScale(7.7f, 7.0f, 7.0f);
    marker.Show(true);
    EXPECT_EQ(instance->GetPosition()->x, 120.0f);
    EXPECT_EQ(instance->GetPosition()->y, 80.0f);
    EXPECT_EQ(instance->GetScale()->x, 7.7f);
    EXPECT_EQ(instance->GetScale()->y, 7.0f);
    EXPECT_TRUE(instance->IsVisible());
    marker.Show(false);
    EXPECT_FALSE(instance->IsVisible());
    EXPECT_FALSE(marker.bShown);

    // "Pop" at five times its speed: 1 / 5 s for each clip second.
    marker.PlayClip("Pop", 5.0f, true);
    uint32_t pop = 0;
    ASSERT_EQ(instance->FindAnimClip("Pop", &pop), S_OK);
    EXPECT_EQ(instance->GetAnimInstance()->GetClipState(pop)->Rate, 5.0f);
    EXPECT_STREQ(marker.pClip, "Pop");
    // A clip the model lacks is only recorded.
    marker.PlayClip("Spin", 1.0f, false);
    EXPECT_EQ(marker.nClipsPlayed, 2);

    marker.Load();  // loaded already: the same instance
    EXPECT_EQ(marker.GetInstance(), instance);
    marker.Release();
    EXPECT_FALSE(marker.GetInstance());
    EXPECT_FALSE(marker.bLoaded);
    EXPECT_EQ(marker.vScale[0], 1.0f);
    EXPECT_EQ(XMeshInstance::GetLiveCount(), live);
}

TEST_F(TargetMarkerTest, AMarkerNoBundleHoldsKeepsItsValues)
{
    TargetMarker marker("newreticule");
    marker.Load();
    EXPECT_TRUE(marker.bLoaded);
    EXPECT_FALSE(marker.GetInstance());
    marker.SetColour(1.0f, 0.0f, 0.0f, 1.0f);
    marker.Show(true);
    marker.PlayClip("Touch", 5.0f, false);
    EXPECT_EQ(marker.vColour[1], 0.0f);
    EXPECT_TRUE(marker.bShown);
    EXPECT_EQ(marker.fClipSpeed, 5.0f);
}

}  // namespace
