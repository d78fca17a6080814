// The cull-and-sort action: a two-layer frame against its display list written out by hand,
// the order rules of the bins, pooling without allocation after warm-up, and the inputs that
// must not index past the tables (bins from files, too many matrix entries, no camera).
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "src/core/object/QimAlloc.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/XCamera.h"
#include "src/scene/actions/XCullSortAction.h"
#include "src/scene/nodes/XBinSelector.h"
#include "src/scene/nodes/XDisplayList.h"
#include "src/scene/nodes/XGroupCores.h"
#include "src/scene/nodes/XMatrixEntry.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XSkin.h"
#include "src/scene/nodes/XTransform.h"
#include "tests/scene/SceneTest.h"

using XMath::XMatrix43f;
using XMath::XMatrix4f;

namespace {

XMatrix4f Translation4(float z) { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, z, 1}}}; }
XMatrix43f Translation43(float z) { return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, z}}}; }

class CullSort : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        void* p = nullptr;
        QimPtr<IUnknown> object(QimCreateInstance(CLSID_XCullSortAction));
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->QueryInterface(IID_IXCullSortAction, &p), S_OK);
        action.Attach(static_cast<IXCullSortAction*>(p));
    }
    void TearDown() override
    {
        action = nullptr;
        nodes.clear();
        cameras.clear();
        SceneTest::TearDown();
    }

    // A camera with the default projection and the given view.
    IXCamera* Camera(const XMatrix4f& view)
    {
        QimPtr<IXCamera> camera;
        void* p = nullptr;
        QimPtr<IUnknown> object(QimCreateInstance(CLSID_XCamera));
        if (!object || object->QueryInterface(IID_IXCamera, &p) < 0) return nullptr;
        camera.Attach(static_cast<IXCamera*>(p));
        camera->GetViewMatrix();  // builds the look-at view once, so that the one set stays
        camera->SetViewMatrix(&view);
        cameras.push_back(camera);
        return camera.get();
    }
    template <class T>
    T* Make()
    {
        T* node = QimNewContainer<T>();
        nodes.emplace_back(node);
        return node;
    }
    // A shape of the transparency class with its bound centred on (0, 0, z).
    XShape* Shape(uint32_t transparency, float z = 0.0f)
    {
        XShape* shape = Make<XShape>();
        shape->SetFlags(transparency << 1);
        shape->SetBounds({0.0f, 0.0f, z, 1.0f});
        return shape;
    }
    XGroup* MatrixGroup(float z)
    {
        XGroup* group = Make<XGroup>();
        XMatrix* core = Make<XMatrix>();
        core->SetMatrix(Translation43(z));
        group->SetCore(core);
        return group;
    }
    static void Add(XInteriorNode* parent, std::initializer_list<XContainer*> children)
    {
        for (XContainer* c : children) parent->GetChildren().Append(c);
    }
    std::vector<void*> Elements()
    {
        auto* list = static_cast<XDisplayList*>(action->GetDisplayList());
        if (!list) return {};
        return {list->GetChildren().begin(), list->GetChildren().end()};
    }

    QimPtr<IXCullSortAction> action;
    std::vector<QimPtr<XContainer>> nodes;
    std::vector<QimPtr<IXCamera>> cameras;
};

TEST_F(CullSort, ConstructionDefaults)
{
    EXPECT_EQ(action->GetBinCount(), 3u);
    EXPECT_EQ(action->GetBinSortMode(0), 2);
    EXPECT_EQ(action->GetBinSortMode(1), 0);
    EXPECT_EQ(action->GetBinSortMode(2), 1);
    EXPECT_EQ(action->GetDefaultBin(0), 1u);
    EXPECT_EQ(action->GetDefaultBin(1), 2u);
    EXPECT_EQ(action->GetCulling(), 1u);
    EXPECT_EQ(action->GetTime(), 0.0f);
    EXPECT_EQ(action->GetCamera(), nullptr);
    ASSERT_NE(action->GetDisplayList(), nullptr);
    EXPECT_EQ(action->GetDisplayList()->GetClass(), XDisplayList::GetClassObject());
    EXPECT_EQ(action->TestBounds(nullptr), 2u);
}

// Two layers. Bins: 0 by key (with a prefix), 1 back to front, 2 insertion order, 3 front to
// back (with a suffix), 4 disabled, 5 by key.
//   layer 1, view identity: selector (0, 1) { a:0, G1 at z-10 { b:1, c:1 @5, b2:1, G2 at z-20
//     { d:1 }, e:2 }, f:3, modifier (+1, +2) { g:0, h:1 @-3 } }
//   layer 2, view at z-5, the same projection: selector (2, 3) { i:0, j:1, k:3,
//     selector (4, 3) { l:0, modifier (+1, +1) { m:1 @-1, n:0 } } }
// Matrix entries in order: E0 a; E1 b c b2; E2 d; E3 e (after G2's subtree, an equal matrix
// to E1 but a new entry); E4 f g h; E5 i j k m. l and n go to the disabled bin: no item.
// Depths (view-space z): b -10, c -5, b2 -10, d -30, g 0, h -3, j -5, m -6.
TEST_F(CullSort, TwoLayersGiveTheDisplayListWrittenOutByHand)
{
    ASSERT_EQ(action->SetBinCount(6), S_OK);
    const int32_t modes[6] = {0, 1, 3, 2, 4, 0};
    for (uint32_t i = 0; i < 6; ++i) ASSERT_EQ(action->SetBinSortMode(i, modes[i]), S_OK);
    XContainer* prefix0 = Make<XNode>();
    XContainer* suffix3 = Make<XNode>();
    ASSERT_EQ(action->SetBinPrefix(0, prefix0), S_OK);
    ASSERT_EQ(action->SetBinSuffix(3, suffix3), S_OK);

    XShape *a = Shape(0), *b = Shape(1), *c = Shape(1, 5), *b2 = Shape(1), *d = Shape(1), *e = Shape(2),
           *f = Shape(3), *g = Shape(0), *h = Shape(1, -3);
    XGroup *g1 = MatrixGroup(-10), *g2 = MatrixGroup(-20);
    Add(g2, {d});
    Add(g1, {b, c, b2, g2, e});
    auto* modifier1 = Make<XBinModifier>();
    modifier1->SetOpaqueModifier(1);
    modifier1->SetTransparentModifier(2);
    Add(modifier1, {g, h});
    auto* layer1 = Make<XBinSelector>();
    layer1->SetOpaqueBin(0);
    layer1->SetTransparentBin(1);
    Add(layer1, {a, g1, f, modifier1});

    XShape *i = Shape(0), *j = Shape(1), *k = Shape(3), *l = Shape(0), *m = Shape(1, -1), *n = Shape(0);
    auto* modifier2 = Make<XBinModifier>();
    modifier2->SetOpaqueModifier(1);
    modifier2->SetTransparentModifier(1);
    Add(modifier2, {m, n});
    auto* disabled = Make<XBinSelector>();
    disabled->SetOpaqueBin(4);
    disabled->SetTransparentBin(3);
    Add(disabled, {l, modifier2});
    auto* layer2 = Make<XBinSelector>();
    layer2->SetOpaqueBin(2);
    layer2->SetTransparentBin(3);
    Add(layer2, {i, j, k, disabled});

    IXCamera* camera1 = Camera(Translation4(0));
    IXCamera* camera2 = Camera(Translation4(-5));
    ASSERT_EQ(std::memcmp(camera1->GetProjectionMatrix(), camera2->GetProjectionMatrix(), sizeof(XMatrix4f)), 0);

    action->Reset();
    action->SetCamera(camera1);
    ASSERT_EQ(action->Apply(layer1), S_OK);
    action->SetCamera(camera2);
    ASSERT_EQ(action->Apply(layer2), S_OK);
    std::vector<void*> list = Elements();

    // The entries are read off the list itself, then checked.
    ASSERT_EQ(list.size(), 26u);
    void* p = list[1];
    void *e0 = list[2], *e3 = list[4], *e4 = list[6], *e5 = list[8], *e2 = list[10], *e1 = list[12];
    const std::vector<void*> expected = {prefix0, p, e0, a, e3, e, e4, f, e5, k,  // bin 0
                                         e2, d, e1, b, b2, c, e4, g,             // bin 1
                                         e5, i,                                   // bin 2
                                         e4, h, e5, j, m, suffix3};              // bin 3
    EXPECT_EQ(list, expected);

    EXPECT_EQ(static_cast<XContainer*>(p)->GetClass(), XProjectionMatrixEntry::GetClassObject());
    EXPECT_EQ(std::memcmp(&static_cast<XMatrixEntry*>(p)->GetMatrix(), camera1->GetProjectionMatrix(),
                          sizeof(XMatrix4f)),
              0);
    const std::pair<void*, float> entries[] = {{e0, 0}, {e1, -10}, {e2, -30}, {e3, -10}, {e4, 0}, {e5, -5}};
    for (auto [entry, z] : entries) {
        auto* matrixEntry = static_cast<XMatrixEntry*>(entry);
        EXPECT_EQ(matrixEntry->GetClass(), XMatrixEntry::GetClassObject());
        XMatrix4f want = Translation4(z);
        EXPECT_EQ(std::memcmp(&matrixEntry->GetMatrix(), &want, sizeof want), 0) << z;
        // The selector at each root cleared the pending planes before any shape.
        EXPECT_EQ(matrixEntry->GetFrustumIntersectionMask(), 0u);
    }
    EXPECT_NE(e1, e3) << "an equal matrix after the core's subtree is a new entry";

    // Asked again without a traversal: the same list, not sorted again.
    EXPECT_EQ(Elements(), expected);
}

TEST_F(CullSort, ShapesBeforeAnyGroupCarryTheFullFrustumMask)
{
    auto* root = Make<XInteriorNode>();
    XShape* early = Shape(0);
    XGroup* group = Make<XGroup>();
    XShape* late = Shape(0);
    Add(group, {late});
    Add(root, {early, group});
    action->Reset();
    action->SetCamera(Camera(Translation4(0)));
    ASSERT_EQ(action->Apply(root), S_OK);
    std::vector<void*> list = Elements();
    // bin 1 (key): projection, entry, early, late (one entry: no matrix core between them).
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(static_cast<XMatrixEntry*>(list[1])->GetFrustumIntersectionMask(), 63u);

    action->Reset();
    action->SetCulling(0);
    ASSERT_EQ(action->Apply(root), S_OK);
    list = Elements();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(static_cast<XMatrixEntry*>(list[1])->GetFrustumIntersectionMask(), 0u);
}

TEST_F(CullSort, HiddenGroupsAreNotVisited)
{
    auto* root = Make<XInteriorNode>();
    XGroup* hidden = Make<XGroup>();
    hidden->m_uFlags |= 0x4000000;
    Add(hidden, {Shape(0)});
    XShape* shown = Shape(0);
    Add(root, {hidden, shown});
    action->Reset();
    action->SetCamera(Camera(Translation4(0)));
    ASSERT_EQ(action->Apply(root), S_OK);
    std::vector<void*> list = Elements();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2], shown);
}

// Items of equal key or depth keep the order they were met in, in every sorted mode.
TEST_F(CullSort, EqualKeysAndDepthsKeepTheirOrder)
{
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(action->SetBinSortMode(1, mode), S_OK);
        auto* root = Make<XInteriorNode>();
        // 40 shapes at depths 0, -1, -2, 0, -1, -2, ...; expected: each depth's shapes in order.
        std::vector<XShape*> byDepth[3];
        for (int s = 0; s < 40; ++s) {
            XShape* shape = Shape(0, -static_cast<float>(s % 3));
            byDepth[s % 3].push_back(shape);
            Add(root, {shape});
        }
        // By key (all 0): as met. Back to front: -2, -1, 0. Front to back: 0, -1, -2.
        std::vector<void*> expected;
        if (mode == 0) expected.assign(root->GetChildren().begin(), root->GetChildren().end());
        const int order[2][3] = {{2, 1, 0}, {0, 1, 2}};
        if (mode != 0)
            for (int depthIndex : order[mode - 1]) expected.insert(expected.end(), byDepth[depthIndex].begin(), byDepth[depthIndex].end());
        action->Reset();
        action->SetCamera(Camera(Translation4(0)));
        ASSERT_EQ(action->Apply(root), S_OK);
        std::vector<void*> list = Elements();
        ASSERT_EQ(list.size(), 42u);
        EXPECT_EQ(std::vector<void*>(list.begin() + 2, list.end()), expected);
    }
}

// Bins of every size and order (in order already, reversed, scrambled with repeats) come out
// as a stable sort of their depths would give them, both ways.
TEST_F(CullSort, DepthBinsMatchAStableSortOfTheirDepths)
{
    for (int32_t mode : {kBinSortBackToFront, kBinSortFrontToBack}) {
        ASSERT_EQ(action->SetBinSortMode(1, mode), S_OK);
        uint32_t seed = 12345;
        auto scrambled = [&seed](int) {
            seed = seed * 1103515245u + 12345u;
            return -static_cast<float>((seed >> 16) % 23);
        };
        const std::function<float(int)> depthRules[] = {
            [](int s) { return -static_cast<float>(100 - s); },  // already back to front
            [](int s) { return -static_cast<float>(s); },        // front to back
            scrambled,
        };
        for (int count : {1, 2, 7, 8, 9, 16, 17, 33, 100}) {
            for (size_t rule = 0; rule < 3; ++rule) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << count << " shapes, rule " << rule);
                auto* root = Make<XInteriorNode>();
                std::vector<std::pair<float, XShape*>> shapes;
                for (int s = 0; s < count; ++s) {
                    float z = depthRules[rule](s);
                    XShape* shape = Shape(0, z);
                    shapes.emplace_back(z, shape);
                    Add(root, {shape});
                }
                std::stable_sort(shapes.begin(), shapes.end(), [mode](const auto& a, const auto& b) {
                    return mode == kBinSortBackToFront ? a.first < b.first : a.first > b.first;
                });
                std::vector<void*> expected;
                for (const auto& entry : shapes) expected.push_back(entry.second);
                action->Reset();
                action->SetCamera(Camera(Translation4(0)));
                ASSERT_EQ(action->Apply(root), S_OK);
                std::vector<void*> list = Elements();
                ASSERT_EQ(list.size(), expected.size() + 2);
                EXPECT_EQ(std::vector<void*>(list.begin() + 2, list.end()), expected);
            }
        }
    }
}

TEST_F(CullSort, DistinctProjectionsGetEntriesOfTheirOwn)
{
    auto* root = Make<XInteriorNode>();
    Add(root, {Shape(0)});
    IXCamera* first = Camera(Translation4(0));
    IXCamera* second = Camera(Translation4(0));
    const XProjectionParameters wide = {-2.0f, 2.0f, -2.0f, 2.0f, 1.0f, 100.0f, 0};
    ASSERT_EQ(second->SetProjectionParameters(&wide), S_OK);
    action->Reset();
    action->SetCamera(first);
    action->Apply(root);
    action->SetCamera(second);
    action->Apply(root);
    std::vector<void*> list = Elements();
    ASSERT_EQ(list.size(), 6u);  // P0 E0 s P1 E1 s
    EXPECT_NE(list[0], list[3]);
    EXPECT_EQ(std::memcmp(&static_cast<XMatrixEntry*>(list[3])->GetMatrix(), second->GetProjectionMatrix(),
                          sizeof(XMatrix4f)),
              0);
}

TEST_F(CullSort, ALayerWithoutCameraIsSkipped)
{
    auto* root = Make<XInteriorNode>();
    Add(root, {Shape(0)});
    action->Reset();
    EXPECT_EQ(action->Apply(root), S_OK);
    EXPECT_TRUE(Elements().empty());
}

// Bin numbers come from files: one past the bin table drops the shape, the rest are drawn.
TEST_F(CullSort, ABinPastTheTableDropsTheShape)
{
    auto* root = Make<XInteriorNode>();
    auto* selector = Make<XBinSelector>();
    selector->SetOpaqueBin(200);
    selector->SetTransparentBin(2);
    XShape *dropped = Shape(0), *kept = Shape(1);
    Add(selector, {dropped, kept});
    auto* modifier = Make<XBinModifier>();
    modifier->SetOpaqueModifier(-2);  // opaque bin 1 - 2 = 255
    XShape* alsoDropped = Shape(0);
    Add(modifier, {alsoDropped});
    XShape* plain = Shape(0);
    Add(root, {selector, modifier, plain});
    action->Reset();
    action->SetCamera(Camera(Translation4(0)));
    ASSERT_EQ(action->Apply(root), S_OK);
    EXPECT_EQ(static_cast<XCullSortAction*>(action.get())->GetDroppedItemCount(), 2u);
    std::vector<void*> list = Elements();
    // One entry for all (no matrix core): bin 1 P E plain, bin 2 kept.
    const std::vector<void*> expected = {list[0], list[1], plain, kept};
    EXPECT_EQ(list, expected);
    EXPECT_EQ(action->SetBinSortMode(3, 0), E_INVALIDARG);
    EXPECT_EQ(action->SetBinPrefix(3, nullptr), E_INVALIDARG);
    EXPECT_EQ(action->SetDefaultBin(2, 0), E_INVALIDARG);
}

// Every group visit under a matrix core makes a new entry. Four groups, each listed 16,385
// times: 65,540 visits, of which the first 65,536 fit the 16-bit index and 4 are dropped.
TEST_F(CullSort, PastTheIndexableMatrixEntriesItemsAreDropped)
{
    auto* root = Make<XInteriorNode>();
    XShape* shapes[4];
    for (XShape*& shape : shapes) {
        XGroup* group = MatrixGroup(-1);
        shape = Shape(0);
        Add(group, {shape});
        auto* holder = Make<XInteriorNode>();
        for (int i = 0; i < 16385; ++i) holder->GetChildren().Append(group);
        Add(root, {holder});
    }
    action->Reset();
    action->SetCamera(Camera(Translation4(0)));
    ASSERT_EQ(action->Apply(root), S_OK);
    EXPECT_EQ(static_cast<XCullSortAction*>(action.get())->GetDroppedItemCount(), 4u);
    std::vector<void*> list = Elements();
    ASSERT_EQ(list.size(), 1u + 2u * 65536u);
    EXPECT_NE(list[list.size() - 2], list[2]) << "the last entry is not the first one again";
    EXPECT_EQ(list.back(), shapes[3]);
}

// Frames with the same graph: from the second on nothing is allocated; the 513th matrix entry
// of a frame needs a second block of entries once, and later frames reuse it.
TEST_F(CullSort, AWarmFrameAllocatesNothing)
{
    auto* root = Make<XInteriorNode>();
    XMatrix* core = Make<XMatrix>();
    std::vector<XGroup*> groups;
    for (int s = 0; s < 513; ++s) {
        XGroup* group = Make<XGroup>();
        group->SetCore(core);
        Add(group, {Shape(static_cast<uint32_t>(s % 4), -static_cast<float>(s % 7))});
        groups.push_back(group);
    }
    for (int s = 0; s < 512; ++s) Add(root, {groups[static_cast<size_t>(s)]});
    IXCamera* camera = Camera(Translation4(0));
    auto frame = [&] {
        action->Reset();
        action->SetCamera(camera);
        action->Apply(root);
        action->SetCamera(camera);
        action->Apply(root);
        return Elements().size();
    };
    frame();
    uint32_t entries = XMatrixEntry::GetClassObject()->GetLiveCount();
    uint64_t before = QimAllocationCount();
    size_t size = frame();
    EXPECT_EQ(QimAllocationCount(), before) << "a warm frame";
    EXPECT_EQ(XMatrixEntry::GetClassObject()->GetLiveCount(), entries);

    // Both layers took 1,024 entries, two blocks; one more shape per layer needs a third.
    Add(root, {groups[512]});
    frame();
    EXPECT_EQ(XMatrixEntry::GetClassObject()->GetLiveCount(), entries + 512);
    before = QimAllocationCount();
    EXPECT_GT(frame(), size);
    EXPECT_EQ(QimAllocationCount(), before) << "the grown pools are reused";
}

// Ranges 5 and 10 for the two levels: Center 7 in front of the camera picks level 1; 20 in
// front is past every range and nothing below is visited.
TEST_F(CullSort, ADetailSwitchPicksItsLevelFromTheViewDepth)
{
    XShape *near = Shape(0), *far = Shape(0);
    auto* levels = Make<XGroup>();
    auto* detail = Make<XDetailSwitch>();
    float* range = detail->GetRange().MakeWritable(2);
    range[0] = 5;
    range[1] = 10;
    levels->SetCore(detail);
    Add(levels, {near, far});
    XGroup* placed = MatrixGroup(-7);
    Add(placed, {levels});
    action->Reset();
    action->SetCamera(Camera(Translation4(0)));
    ASSERT_EQ(action->Apply(placed), S_OK);
    EXPECT_EQ(detail->GetDetail(), 1.0f);
    std::vector<void*> list = Elements();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2], far);

    static_cast<XMatrix*>(placed->GetCore())->SetMatrix(Translation43(-20));
    action->Reset();
    ASSERT_EQ(action->Apply(placed), S_OK);
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(detail->GetDetail(), 1.0f) << "left as it was";
}

// The view-plane transform keeps its translation and replaces the rotation by its scale.
TEST_F(CullSort, AViewPlaneAlignedTransformDropsTheRotation)
{
    auto* group = Make<XGroup>();
    auto* align = Make<XViewPlaneAlignTransform>();
    align->SetTranslate({1, 2, 3});
    align->SetRotate({0.5f, 1.0f, 0.25f});
    align->SetScale({2, 3, 4});
    group->SetCore(align);
    Add(group, {Shape(0)});
    action->Reset();
    action->SetCamera(Camera(Translation4(-10)));
    ASSERT_EQ(action->Apply(group), S_OK);
    std::vector<void*> list = Elements();
    ASSERT_EQ(list.size(), 3u);
    const XMatrix4f want = {{{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {1, 2, -7, 1}}};
    const XMatrix4f& got = static_cast<XMatrixEntry*>(list[1])->GetMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(got.m[r][c], want.m[r][c], 1e-5f) << r << c;
}

// A skin's skeleton bones get their world matrix (pose x matrix in force) unless a group
// above asked for no skeleton updates (flag bit 29).
TEST_F(CullSort, SkeletonsAreUpdatedUnlessAGroupStopsThem)
{
    auto* bone = Make<XBone>();
    bone->SetPoseMatrix(Translation4(-2));
    auto* skin = Make<XSkin>();
    skin->SetSkeleton(bone);
    XShape* skinned = Shape(0);
    Add(skin, {skinned});
    XGroup* placed = MatrixGroup(-10);
    Add(placed, {skin});
    action->Reset();
    action->SetCamera(Camera(Translation4(0)));
    ASSERT_EQ(action->Apply(placed), S_OK);
    XMatrix4f want = Translation4(-12);
    EXPECT_EQ(std::memcmp(&bone->GetTransform(), &want, sizeof want), 0);
    EXPECT_EQ(Elements().size(), 3u);

    bone->SetTransform(Translation4(0));
    placed->m_uFlags |= 0x20000000;
    action->Reset();
    ASSERT_EQ(action->Apply(placed), S_OK);
    want = Translation4(0);
    EXPECT_EQ(std::memcmp(&bone->GetTransform(), &want, sizeof want), 0);
    EXPECT_EQ(Elements().size(), 3u) << "the skin's shapes are still drawn";
}

TEST_F(CullSort, UnfilteredModeGivesNoList)
{
    auto* root = Make<XInteriorNode>();
    Add(root, {Shape(0)});
    ASSERT_EQ(action->SetUnfiltered(1), S_OK);
    EXPECT_EQ(action->GetDisplayList(), nullptr);
    EXPECT_EQ(action->ReserveDisplayList(10), S_OK);
    action->Reset();
    action->SetCamera(Camera(Translation4(0)));
    action->Apply(root);
    EXPECT_EQ(action->GetDisplayList(), nullptr);
    ASSERT_EQ(action->SetUnfiltered(0), S_OK);
    ASSERT_NE(action->GetDisplayList(), nullptr);
    EXPECT_EQ(action->GetDisplayList()->GetClass(), XDisplayList::GetClassObject());
}

}  // namespace
