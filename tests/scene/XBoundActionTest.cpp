// The bound action over graphs of static shapes whose spheres were worked out by hand: the
// union of two unit spheres at x = 0 and x = 4 is centred on x = 2 with radius 3.
#include <vector>

#include "src/core/object/Qimmo.h"
#include "src/scene/actions/XActionDispatchTable.h"
#include "src/scene/actions/XBoundAction.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/geometry/XVertexDataSet.h"
#include "src/scene/nodes/XSceneFunc.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XSkin.h"
#include "src/scene/nodes/XTransform.h"
#include "tests/scene/SceneTest.h"

using XMath::XBoundSphere;

namespace {

constexpr HRESULT kChildFailure = static_cast<HRESULT>(0x80001234u);

class BoundAction : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        void* p = nullptr;
        QimPtr<IUnknown> object(QimCreateInstance(CLSID_XBoundAction));
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->QueryInterface(IID_IXBoundAction, &p), S_OK);
        action.Attach(static_cast<IXBoundAction*>(p));
    }
    void TearDown() override
    {
        action = nullptr;
        nodes.clear();
        SceneTest::TearDown();
    }
    template <class T>
    T* Make()
    {
        T* node = QimNewContainer<T>();
        nodes.emplace_back(node);
        return node;
    }
    XShape* StaticShape(float x, float y, float z, float radius)
    {
        XShape* shape = Make<XShape>();
        shape->SetBounds({x, y, z, radius});
        shape->SetBoundMode(kUpdateModeStatic);
        return shape;
    }
    // Scale 2, then translation (10, 0, 0).
    XGroup* ScaledGroup()
    {
        XGroup* group = Make<XGroup>();
        XMatrix* core = Make<XMatrix>();
        core->SetMatrix({{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {10, 0, 0}}});
        group->SetCore(core);
        return group;
    }
    static void Add(XInteriorNode* parent, std::initializer_list<XContainer*> children)
    {
        for (XContainer* c : children) parent->GetChildren().Append(c);
    }

    QimPtr<IXBoundAction> action;
    std::vector<QimPtr<XContainer>> nodes;
};

void ExpectSphere(const XBoundSphere& s, float x, float y, float z, float radius)
{
    EXPECT_FLOAT_EQ(s.x, x);
    EXPECT_FLOAT_EQ(s.y, y);
    EXPECT_FLOAT_EQ(s.z, z);
    EXPECT_FLOAT_EQ(s.Radius, radius);
}

// Union (2, 0, 0) r 3; through the matrix (14, 0, 0) r 6.
TEST_F(BoundAction, AScaleTwoMatrixDoublesTheRadius)
{
    XGroup* group = ScaledGroup();
    Add(group, {StaticShape(0, 0, 0, 1), StaticShape(4, 0, 0, 1)});
    auto* root = Make<XInteriorNode>();
    Add(root, {group});
    ASSERT_EQ(action->Apply(root), S_OK);
    ExpectSphere(group->GetBounds(), 14, 0, 0, 6);
    ExpectSphere(root->GetBounds(), 14, 0, 0, 6);
    ExpectSphere(*action->GetBoundSphere(), 14, 0, 0, 6);
    const XMath::XBoundBox& box = *action->GetBoundBox();
    EXPECT_FLOAT_EQ(box.min_x, 8);
    EXPECT_FLOAT_EQ(box.max_x, 20);
    EXPECT_FLOAT_EQ(box.min_z, -6);
    EXPECT_EQ(group->GetBoundMode(), kUpdateModeDynamic) << "no freeze flags";
}

// Modes: a static group keeps (and contributes) what it stores; "ignore" is recomputed as
// dynamic is. Union of (1, 2, 2) r 1 and the static (1, 2, 3) r 4, which holds the first
// (distance 1 <= 4 - 1): (1, 2, 3) r 4.
TEST_F(BoundAction, StaticDynamicAndIgnoredModes)
{
    XGroup* fixed = Make<XGroup>();
    fixed->SetBounds({1, 2, 3, 4});
    fixed->SetBoundMode(kUpdateModeStatic);
    Add(fixed, {StaticShape(100, 0, 0, 1)});
    auto* ignored = Make<XInteriorNode>();
    ignored->SetBoundMode(kUpdateModeIgnore);
    Add(ignored, {StaticShape(1, 2, 2, 1), fixed});
    auto* empty = Make<XInteriorNode>();
    XShape* bare = Make<XShape>();  // dynamic, without geometry
    bare->SetBounds({5, 5, 5, 5});
    auto* root = Make<XInteriorNode>();
    Add(root, {ignored, empty, bare});
    ASSERT_EQ(action->Apply(root), S_OK);
    ExpectSphere(fixed->GetBounds(), 1, 2, 3, 4);
    ExpectSphere(ignored->GetBounds(), 1, 2, 3, 4);
    EXPECT_EQ(empty->GetBounds().Radius, -1.0f);
    EXPECT_EQ(bare->GetBounds().Radius, -1.0f) << "a dynamic shape without geometry is empty";
    ExpectSphere(root->GetBounds(), 1, 2, 3, 4);
}

// Freeze flags 11: everything computed becomes static; a second pass changes nothing, even
// when a frozen shape's stored sphere is changed behind its back.
TEST_F(BoundAction, FreezeFlagsMakeTheSecondPassChangeNothing)
{
    XGroup* group = ScaledGroup();
    XShape* dynamicShape = Make<XShape>();
    Add(group, {StaticShape(0, 0, 0, 1), StaticShape(4, 0, 0, 1), dynamicShape});
    auto* root = Make<XInteriorNode>();
    Add(root, {group});
    ASSERT_EQ(action->SetFreezeFlags(11), S_OK);
    ASSERT_EQ(action->Apply(root), S_OK);
    ExpectSphere(root->GetBounds(), 14, 0, 0, 6);
    for (XNode* n : std::initializer_list<XNode*>{root, group, dynamicShape})
        EXPECT_EQ(n->GetBoundMode(), kUpdateModeStatic);

    static_cast<XShape*>(group->GetChildren()[0])->SetBounds({-50, 0, 0, 1});
    ASSERT_EQ(action->SetFreezeFlags(0), S_OK);
    ASSERT_EQ(action->Apply(root), S_OK);
    ExpectSphere(root->GetBounds(), 14, 0, 0, 6);
    ExpectSphere(group->GetBounds(), 14, 0, 0, 6);
    ExpectSphere(*action->GetBoundSphere(), 14, 0, 0, 6);
}

// Each freeze bit makes only its own kind of node static: interior nodes (8), shapes (2) and
// geometries (1), alone and together.
TEST_F(BoundAction, EachFreezeBitFreezesItsOwnKindOnly)
{
    const uint32_t flagSets[] = {0, kFreezeGeometries, kFreezeShapes, kFreezeInteriorNodes,
                                 kFreezeGeometries | kFreezeShapes, kFreezeShapes | kFreezeInteriorNodes,
                                 kFreezeGeometries | kFreezeInteriorNodes, 11};
    for (uint32_t flags : flagSets) {
        SCOPED_TRACE(flags);
        auto* coords = Make<XCoord3fSet>();
        XMath::XCoord3f* p = coords->GetElements().MakeWritable(2);
        p[0] = {0, 0, 0};
        p[1] = {2, 4, 4};
        auto* geoSet = Make<XTriangleSet>();
        geoSet->SetCoordSet(coords);
        XShape* shape = Make<XShape>();
        shape->SetGeometry(geoSet);
        auto* root = Make<XInteriorNode>();
        Add(root, {shape});
        ASSERT_EQ(action->SetFreezeFlags(flags), S_OK);
        ASSERT_EQ(action->Apply(root), S_OK);
        auto frozen = [](UpdateMode mode) { return mode == kUpdateModeStatic; };
        EXPECT_EQ(frozen(geoSet->GetBoundMode()), (flags & kFreezeGeometries) != 0);
        EXPECT_EQ(frozen(shape->GetBoundMode()), (flags & kFreezeShapes) != 0);
        EXPECT_EQ(frozen(root->GetBoundMode()), (flags & kFreezeInteriorNodes) != 0);
        ExpectSphere(root->GetBounds(), 1, 2, 2, 3);
    }
}

// Forced, a static plain group is recomputed as an interior node (its core is not visited),
// starting from what it stores, and is static again afterwards: (2, 0, 0) r 1 with (0, 0, 0)
// r 1 is (1, 0, 0) r 2; with (4, 0, 0) r 1 it is (2, 0, 0) r 3, the untransformed union.
TEST_F(BoundAction, AForcedStaticGroupIsRecomputedThroughItsParentClass)
{
    XGroup* group = ScaledGroup();
    group->SetBounds({2, 0, 0, 1});
    group->SetBoundMode(kUpdateModeStatic);
    Add(group, {StaticShape(0, 0, 0, 1), StaticShape(4, 0, 0, 1)});
    ASSERT_EQ(action->Apply(group), S_OK);
    ExpectSphere(group->GetBounds(), 2, 0, 0, 1);
    ASSERT_EQ(action->SetForceRecompute(1), S_OK);
    ASSERT_EQ(action->Apply(group), S_OK);
    ExpectSphere(group->GetBounds(), 2, 0, 0, 3);
    EXPECT_EQ(group->GetBoundMode(), kUpdateModeStatic);
}

HRESULT Fail(XActionBase*, XContainer*) { return kChildFailure; }

TEST_F(BoundAction, AFailingChildLeavesTheParentUnwrittenAndIsReturned)
{
    ASSERT_EQ(action->GetDispatchTable()->AddHandler(XSceneFunc::GetClassObject(), &Fail, kActionModeInherit), S_OK);
    auto* parent = Make<XInteriorNode>();
    parent->SetBounds({3, 3, 3, 3});
    Add(parent, {StaticShape(0, 0, 0, 1), Make<XSceneFunc>(), StaticShape(9, 0, 0, 1)});
    auto* root = Make<XInteriorNode>();
    Add(root, {parent});
    EXPECT_EQ(action->Apply(root), kChildFailure);
    ExpectSphere(parent->GetBounds(), 3, 3, 3, 3);
    EXPECT_EQ(root->GetBounds().Radius, -1.0f);
}

// The skin's bound is the union of its children; its dynamic skeleton is bounded once from
// the origin sphere (0, 0, 0) r 0, forced and frozen: with a bone holding a unit sphere at
// x = 4 that is (2.5, 0, 0) r 2.5 (from x = 0 to x = 5).
TEST_F(BoundAction, ASkinBoundsItsSkeletonOnceFromTheOrigin)
{
    auto* bone = Make<XBone>();
    Add(bone, {StaticShape(4, 0, 0, 1)});
    auto* skin = Make<XSkin>();
    skin->SetSkeleton(bone);
    Add(skin, {StaticShape(-3, 0, 0, 1)});
    ASSERT_EQ(action->Apply(skin), S_OK);
    ExpectSphere(skin->GetBounds(), -3, 0, 0, 1);
    ExpectSphere(*action->GetBoundSphere(), -3, 0, 0, 1);
    ExpectSphere(bone->GetBounds(), 2.5f, 0, 0, 2.5f);
    EXPECT_EQ(bone->GetBoundMode(), kUpdateModeStatic);
    EXPECT_EQ(action->GetFreezeFlags(), 0u) << "the flags are restored";
}

TEST_F(BoundAction, TheSettersKeepSphereAndBoxInStep)
{
    const XBoundSphere sphere = {1, 2, 3, 2};
    action->SetBoundSphere(&sphere);
    EXPECT_FLOAT_EQ(action->GetBoundBox()->min_y, 0);
    EXPECT_FLOAT_EQ(action->GetBoundBox()->max_z, 5);
    // Box (0, 0, 0)-(2, 4, 4): centre (1, 2, 2), half diagonal sqrt(4 + 16 + 16) / 2 = 3.
    const XMath::XBoundBox box = {0, 0, 0, 2, 4, 4};
    action->SetBoundBox(&box);
    ExpectSphere(*action->GetBoundSphere(), 1, 2, 2, 3);
    const XMath::XMatrix43f shift = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}}};
    action->TransformBound(action->GetBoundSphere(), &shift);
    ExpectSphere(*action->GetBoundSphere(), 1, 2, 3, 3);
    EXPECT_FLOAT_EQ(action->GetBoundBox()->max_z, 4) << "the box is left as it was";
}

// Each kind of coordinates holding the corners (0, 0, 0) and (2, 4, 4): the geo set's box,
// and the shape's sphere (1, 2, 2) r 3 (half of sqrt(4 + 16 + 16) = 6). Frozen: both static.
TEST_F(BoundAction, GeoSetsAreBoundedFromTheirCoordinates)
{
    auto* c3f = Make<XCoord3fSet>();
    XMath::XCoord3f* p3f = c3f->GetElements().MakeWritable(2);
    p3f[0] = {0, 0, 0};
    p3f[1] = {2, 4, 4};
    auto* c4f = Make<XCoord4fSet>();
    XMath::XCoord4f* p4f = c4f->GetElements().MakeWritable(2);
    p4f[0] = {0, 0, 0, 1};
    p4f[1] = {2, 4, 4, 7};
    auto* scaled = Make<XCoord3sSet_4fScale>();  // component x scale / 32768
    scaled->SetScale({4, 8, 8, 0});
    XMath::XCoord3s* ps = scaled->GetElements().MakeWritable(2);
    ps[0] = {0, 0, 0};
    ps[1] = {16384, 16384, 16384};
    auto* shifted = Make<XCoord3sSet_1uScale>();  // component / 2^2
    shifted->SetFractionalBits(2);
    XMath::XCoord3s* pt = shifted->GetElements().MakeWritable(2);
    pt[0] = {0, 0, 0};
    pt[1] = {8, 16, 16};
    ASSERT_EQ(action->SetFreezeFlags(11), S_OK);
    for (XCoordSet* coords : std::initializer_list<XCoordSet*>{c3f, c4f, scaled, shifted}) {
        SCOPED_TRACE(coords->GetClass()->GetName());
        auto* geoSet = Make<XTriangleSet>();
        geoSet->SetCoordSet(coords);
        XShape* shape = Make<XShape>();
        shape->SetGeometry(geoSet);
        ASSERT_EQ(action->Apply(shape), S_OK);
        ExpectSphere(shape->GetBounds(), 1, 2, 2, 3);
        const XMath::XBoundBox& box = geoSet->GetBoundBox();
        EXPECT_FLOAT_EQ(box.min_x, 0);
        EXPECT_FLOAT_EQ(box.max_x, 2);
        EXPECT_FLOAT_EQ(box.max_y, 4);
        EXPECT_FLOAT_EQ(box.max_z, 4);
        EXPECT_EQ(geoSet->GetBoundMode(), kUpdateModeStatic);
        EXPECT_EQ(shape->GetBoundMode(), kUpdateModeStatic);
    }
}

TEST_F(BoundAction, InterleavedGeoSetsGetAFixedBoxAndLeaveTheShapeEmpty)
{
    auto* geoSet = Make<XInterleavedGeoSet>();
    XShape* shape = Make<XShape>();
    shape->SetGeometry(geoSet);
    ASSERT_EQ(action->Apply(shape), S_OK);
    EXPECT_EQ(shape->GetBounds().Radius, -1.0f);
    EXPECT_EQ(geoSet->GetBoundMode(), kUpdateModeStatic);
    EXPECT_EQ(geoSet->GetBoundBox().min_y, -10000.0f);
    EXPECT_EQ(geoSet->GetBoundBox().max_z, 10000.0f);
}

}  // namespace
