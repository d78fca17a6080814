// The custom resource "CustomDraw" through the graphical resource manager: the node under the
// instance's group with a bound around the whole world and a reference to its entity, the
// group's transform, and no node at all when the bundles lack the resource.
#include "game/world/liquids/BubbleMan.h"
#include "game/world/liquids/XCustomDraw.h"
#include "src/scene/nodes/XTransform.h"
#include "tests/game/world/liquids/CustomDrawResourceTest.h"

namespace {

TEST_F(CustomDrawResource, TheNodeHangsUnderTheInstancesGroupAndHoldsItsEntity)
{
    LoadCustomDraw();
    QimPtr<IXResourceInstance> instance;
    const uint16_t before = m_entity->AddRef();
    m_entity->Release();
    XCustomDraw* node = m_entity->CreateDrawNode(instance.Receive(), 14, 1);
    ASSERT_TRUE(node);
    ASSERT_TRUE(instance);
    EXPECT_EQ(node->GetTask(), m_entity.get());
    EXPECT_EQ(node->GetUserId(), 1u);
    EXPECT_EQ(m_entity->AddRef(), before + 1) << "the node holds the entity";
    m_entity->Release();
    XGroup* group = m_entity->GetGroup();
    ASSERT_TRUE(group);
    EXPECT_EQ(static_cast<XCustomInstance*>(instance.get())->GetGraph(), group);
    ASSERT_EQ(group->GetChildren().GetCount(), 1u);
    EXPECT_EQ(group->GetChildren()[0], node);
    auto* transform = static_cast<XTransform*>(group->GetCore());
    ASSERT_TRUE(transform);
    EXPECT_EQ(transform->GetClass(), XTransform::GetClassObject());
    EXPECT_EQ(transform->GetScale().x, 1.0f);
    EXPECT_EQ(transform->GetTranslate().y, 0.0f);
    // The box of +-1e8 in each axis: its centre and its half diagonal.
    EXPECT_EQ(node->GetBounds().x, 0.0f);
    EXPECT_FLOAT_EQ(node->GetBounds().Radius, 1.7320508e8f);
    EXPECT_EQ(node->GetBoundMode(), kUpdateModeStatic);
    CustomDraw::ReleaseDrawNode(node);
    EXPECT_EQ(node->GetTask(), nullptr);
}

TEST_F(CustomDrawResource, WithoutTheResourceThereIsNoNodeAndNoInstance)
{
    QimPtr<IXResourceInstance> instance;
    EXPECT_EQ(m_entity->CreateDrawNode(instance.Receive(), 14, 0), nullptr);
    EXPECT_FALSE(instance);
    EXPECT_EQ(m_entity->GetGroup(), nullptr);
}

TEST_F(CustomDrawResource, BubbleSpritesFollowTheBubblesAndGoWithThem)
{
    LoadCustomDraw();
    QimPtr<BubbleMan> bubbles(static_cast<BubbleMan*>(CreateTaskObject(CLSID_BubbleMan)));
    bubbles->Init();
    XSpriteSetInstance* sprites = bubbles->GetSprites();
    ASSERT_TRUE(sprites);
    EXPECT_EQ(sprites->GetSpriteCount(), 256u);
    bubbles->UpdateBubbles(0);
    bubbles->AddBubble(10.0f, 5.0f);
    bubbles->AddBubble(20.0f, 44.5f);
    bubbles->AddBubble(30.0f, 6.0f);
    bubbles->UpdateBubbles(100);  // the second reaches the surface (no water manager: level 45)
    ASSERT_EQ(bubbles->GetBubbleCount(), 2u);
    const uint8_t* enable = sprites->GetEnableArray();
    EXPECT_EQ(enable[0], 1);
    EXPECT_EQ(enable[1], 1);
    EXPECT_EQ(enable[2], 0) << "the removed bubble's sprite";
    const XMath::XCoord3f* positions = sprites->GetPositionArrayConst();
    EXPECT_EQ(positions[1].x, bubbles->GetBubble(1).x) << "the last bubble took slot 1";
    EXPECT_EQ(positions[1].y, bubbles->GetBubble(1).y);
    EXPECT_EQ(sprites->GetSizeArray()[0].x, bubbles->GetBubble(0).fSize);
}

}  // namespace
