// Geometry, vertex-data and sprite-set objects: their defaults, transparency classes, counted
// references, changed flags and gradients, and the default traversal of geo sets.
#include <string>
#include <vector>

#include "src/scene/actions/XActionDispatchTable.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/images/XImage.h"
#include "src/scene/nodes/XIndexArray.h"
#include "tests/scene/SceneTest.h"

namespace {

// Returns a new object held by one counted reference, the returned pointer's. Where a test passes
// Make's get() to a setter, the temporary pointer dies at the end of the statement and the
// receiver's own reference keeps the object alive.
template <class C>
QimPtr<C> Make()
{
    return QimPtr<C>(QimNewContainer<C>());
}

// Reads the reference count without changing it: with one holder, AddRef makes it 2 and Release
// returns 1. The caller must hold a reference, or this Release would be the last.
template <class T>
uint16_t Count(T* p)
{
    p->AddRef();
    return p->Release();
}

class GeometryClasses : public SceneTest {};

// The empty box is inverted, with the largest float as minimum and its negative as maximum. The
// first point taken in by minimum and maximum then replaces both: x = 5 gives 5 and 5.
TEST_F(GeometryClasses, NewGeometryHasAnEmptyBoxAndDynamicBounds)
{
    // The derived sets are held through base pointers, so the defaults are checked as any user of
    // XGeometry sees them.
    for (QimPtr<XGeometry> g : {Make<XGeometry>(), QimPtr<XGeometry>(Make<XTriangleSet>().get()),
                                QimPtr<XGeometry>(Make<XMultiPageSpriteSet>().get())}) {
        const XMath::XBoundBox& box = g->GetBoundBox();
        for (float v : {box.min_x, box.min_y, box.min_z}) EXPECT_EQ(v, 3.4028235e38f);
        for (float v : {box.max_x, box.max_y, box.max_z}) EXPECT_EQ(v, -3.4028235e38f);
        EXPECT_EQ(g->GetBoundMode(), kUpdateModeDynamic);
        EXPECT_EQ(g->GetDrawCacheHandle(), 0u);
    }
}

// The class is (flags >> 1) & 3. Flags 6 and 7 both give 3, since bit 0 does not count, and
// 0xFFFFFFF9 gives 0 because just bits 1 and 2 are clear.
TEST_F(GeometryClasses, TransparencyClassIsBitsOneAndTwoOfAGeoSetsFlags)
{
    const struct {
        uint32_t flags, cls;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 2}, {6, 3}, {7, 3}, {0xFFFFFFF9u, 0}, {0xFFFFFFFFu, 3}};
    QimPtr<XGeoSet> sets[] = {Make<XGeoSet>(), QimPtr<XGeoSet>(Make<XIndexedTriangleStripSet>().get()),
                              QimPtr<XGeoSet>(Make<XInterleavedGeoSet>().get())};
    for (auto& set : sets)
        for (const auto& c : cases) {
            set->SetFlags(c.flags);
            EXPECT_EQ(set->GetTransparencyClass(), c.cls) << c.flags;
            // Asked again through the base class, which must reach the geo set's answer and not
            // the opaque default.
            EXPECT_EQ(static_cast<XGeometry*>(set.get())->GetTransparencyClass(), c.cls);
        }
    // The other geometries are always opaque.
    EXPECT_EQ(Make<XParticleSet>()->GetTransparencyClass(), 0u);
    EXPECT_EQ(Make<XSpriteSet>()->GetTransparencyClass(), 0u);
    EXPECT_EQ(Make<XScreenText>()->GetTransparencyClass(), 0u);
}

// Each setter must take one reference and the owner's destruction must give it back. The counts
// include the test's own pointer, so 2 means one holder besides the test.
TEST_F(GeometryClasses, ReferencesAreCountedOnce)
{
    QimPtr<XCoord3fSet> coords = Make<XCoord3fSet>();
    QimPtr<XIndexSet> indices = Make<XIndexSet>();
    QimPtr<XImage> image = Make<XImage>();
    {
        QimPtr<XIndexedTriangleSet> geo = Make<XIndexedTriangleSet>();
        geo->SetCoordSet(coords.get());
        // Null is a valid argument and leaves the member without a set.
        geo->SetNormalSet(nullptr);
        EXPECT_EQ(Count(coords.get()), 2);
        // Setting the array already held must neither add a second reference nor lose the first.
        geo->SetCoordSet(coords.get());
        EXPECT_EQ(Count(coords.get()), 2) << "the array already held";
        geo->SetIndexSet(indices.get());
        EXPECT_EQ(Count(indices.get()), 2);
        QimPtr<XDepthSpriteSet> depth = Make<XDepthSpriteSet>();
        depth->SetDepthImage(image.get());
        EXPECT_EQ(Count(image.get()), 2);
    }
    // The geometry objects died with the block above, so only the test's pointers remain.
    EXPECT_EQ(Count(coords.get()), 1);
    EXPECT_EQ(Count(indices.get()), 1);
    EXPECT_EQ(Count(image.get()), 1);
}

// Pins down what a newly made object reports, above all the difference between a count of zero and
// kAnyVertexCount, which puts no limit on the vertices of a geo set.
TEST_F(GeometryClasses, VertexDataDefaults)
{
    QimPtr<XConstColorSet> constant = Make<XConstColorSet>();
    const XMath::XColor4f& white = constant->GetColor();
    EXPECT_EQ(white.r + white.g + white.b + white.a, 4.0f);
    EXPECT_EQ(constant->GetVertexCount(), kAnyVertexCount);
    QimPtr<XCoord3sSet_4fScale> scaled = Make<XCoord3sSet_4fScale>();
    const XMath::XCoord4f& scale = scaled->GetScale();
    EXPECT_EQ(scale.x + scale.y + scale.z + scale.w, 0.0f);
    EXPECT_EQ(Make<XCoord3sSet_1uScale>()->GetFractionalBits(), 0);
    QimPtr<XCoord4fSet> c4 = Make<XCoord4fSet>();
    // The elements carry the bulk data flag and the skinned array of the same object does not, so
    // the flag belongs to the array and not to the set.
    EXPECT_TRUE(c4->GetElements().GetArray()->GetArrayFlags() & kArrayFlagBulkData);
    EXPECT_FALSE(c4->GetSkinned().GetArray()->GetArrayFlags() & kArrayFlagBulkData);
    EXPECT_EQ(Make<XNgcSkinCoordSet>()->GetVertexCount(), 0u);
    QimPtr<XWeightSet> w = Make<XWeightSet>();
    // The vertex count is the number of weights divided by the weights per vertex. With zero per
    // vertex there is no quotient, and the set reports that it fits any count.
    EXPECT_EQ(w->GetVertexCount(), kAnyVertexCount) << "no weights per vertex";
    EXPECT_EQ(w->GetBoneIndices(), nullptr);
}

// The scaled layouts as the bound computation reads them from the sets' own fields.
TEST_F(GeometryClasses, ScaledCoordinatesThroughTheirSets)
{
    QimPtr<XCoord3sSet_1uScale> shifted = Make<XCoord3sSet_1uScale>();
    // Eight fractional bits divide by 256, so 256 is read as 1 and -128 as -0.5.
    shifted->SetFractionalBits(8);
    XMath::XCoord3s* p = shifted->GetElements().MakeWritable(2);
    ASSERT_TRUE(p);
    p[0] = {256, 0, 0};
    p[1] = {-128, 0, 0};
    XMath::XBoundBox box;
    XMath::BoundBoxFromCoord3sShifted(box, shifted->GetElements().GetData(), 2, shifted->GetFractionalBits());
    EXPECT_EQ(box.max_x, 1.0f);
    EXPECT_EQ(box.min_x, -0.5f);

    QimPtr<XCoord3sSet_4fScale> scaled = Make<XCoord3sSet_4fScale>();
    p = scaled->GetElements().MakeWritable(1);
    ASSERT_TRUE(p);
    // 16384 is half of 32768, so it stands for 0.5 of the scale: with a scale of 2 the bound is 1.
    p[0] = {16384, 16384, 16384};
    // Reads the scale afresh at each call, so the same lambda serves before and after SetScale.
    // The fourth component takes no part in the bound.
    auto bound = [&] {
        const XMath::XCoord4f& s = scaled->GetScale();
        XMath::BoundBoxFromCoord3sScaled(box, scaled->GetElements().GetData(), 1, XMath::XVector3f{s.x, s.y, s.z});
        return box.max_x;
    };
    // The box still held a maximum of 1 from the shifted set, so a result of 0 also shows that the
    // box is started anew and not extended.
    EXPECT_EQ(bound(), 0.0f) << "a new set's scale is zero";
    scaled->SetScale(XMath::XCoord4f{2.0f, 2.0f, 2.0f, 0.0f});
    EXPECT_EQ(bound(), 1.0f);
}

// A new sprite set is marked as changed. Setters for strides, handles and render hints must not
// mark it again, while those that alter the gradient must.
TEST_F(GeometryClasses, SpriteSetsStartChangedAndOnlyGradientSettersMarkThem)
{
    QimPtr<XPlaneAlignedSpriteSet> plane = Make<XPlaneAlignedSpriteSet>();
    EXPECT_TRUE(plane->IsChanged());
    // The values are unsigned, so a sum of zero stands for zero in each of them.
    EXPECT_EQ(plane->GetCurrentVBStride() + plane->GetIndexAPIHandle() + plane->GetCurrentMaxSpriteCount() +
                  plane->GetRenderHints(),
              0u);
    EXPECT_EQ(plane->GetFrameNumber().GetCount() + plane->GetPosition().GetCount() + plane->GetEnable().GetCount(),
              0u);
    // The flag is lowered by hand first; otherwise the initial mark would hide whether a setter
    // raised it.
    plane->SetChanged(false);
    plane->SetCurrentVBStride(24);
    plane->SetIndexAPIHandle(3);
    plane->SetRenderHints(1);
    EXPECT_FALSE(plane->IsChanged());
    EXPECT_TRUE(Make<XDepthSpriteSet>()->IsChanged());

    QimPtr<XMultiPageSpriteSet> text = Make<XMultiPageSpriteSet>();
    EXPECT_TRUE(text->IsChanged());
    text->SetChanged(false);
    text->SetRenderHints(5);
    EXPECT_FALSE(text->IsChanged());
    const XMath::XColor4ub red = {255, 0, 0, 255};
    text->SetTopColor(red);
    EXPECT_TRUE(text->IsChanged());
    using Setter = void (*)(XMultiPageSpriteSet*);
    // Lambdas without captures convert to plain function pointers, so each remaining gradient
    // setter gets its own entry and its own check.
    const Setter setters[] = {
        [](XMultiPageSpriteSet* t) { t->SetGradientSettings(kGradientTop); },
        [](XMultiPageSpriteSet* t) { t->SetBottomColor(XMath::XColor4ub{}); },
        [](XMultiPageSpriteSet* t) { t->SetFirstGradientCharacter(2); },
        [](XMultiPageSpriteSet* t) { t->SetWidthCutOff(1.5f); },
        [](XMultiPageSpriteSet* t) { t->SetHeightCutOff(2.5f); },
    };
    for (Setter set : setters) {
        // Lowered before each setter, so that a mark left by the previous one cannot pass the test
        // for it.
        text->SetChanged(false);
        set(text.get());
        EXPECT_TRUE(text->IsChanged());
    }
}

// A frame number holds the page in its high byte and the frame within the page in its low byte:
// 0x0203 is frame 3 of page 2.
TEST_F(GeometryClasses, MultiPageFramesAndGradients)
{
    EXPECT_EQ(XMultiPageSpriteSet::PageOfFrame(0x0203), 2);
    EXPECT_EQ(XMultiPageSpriteSet::FrameInPage(0x0203), 3);
    QimPtr<XMultiPageSpriteSet> text = Make<XMultiPageSpriteSet>();
    const XMath::XColor4ub own = {1, 2, 3, 4}, top = {10, 20, 30, 40}, bottom = {50, 60, 70, 80};
    text->SetTopColor(top);
    text->SetBottomColor(bottom);
    // Sprites 0 to 4 keep their own colour on both edges; the gradient begins with sprite 5, the
    // first number included.
    text->SetFirstGradientCharacter(5);
    // Returns the red of the top and bottom edge. The three colours have different reds (1, 10 and
    // 50), so red alone tells which was used.
    auto edges = [&](uint32_t sprite) {
        XMath::XColor4ub t, b;
        text->GetEdgeColors(sprite, own, &t, &b);
        return std::vector<int>{t.r, b.r};
    };
    // An edge whose flag is not set falls back to the sprite's own colour: with kGradientTop,
    // sprite 5 gives 10 on top and 1 at the bottom.
    const struct {
        GradientFlags settings;
        uint32_t sprite;
        std::vector<int> expected;
    } cases[] = {
        {kGradientBoth, 0, {1, 1}},  {kGradientBoth, 4, {1, 1}},   {kGradientBoth, 5, {10, 50}},
        {kGradientBoth, 99, {10, 50}}, {kGradientTop, 5, {10, 1}}, {kGradientBottom, 6, {1, 50}},
        {kGradientNone, 7, {1, 1}},
    };
    for (const auto& c : cases) {
        text->SetGradientSettings(c.settings);
        EXPECT_EQ(edges(c.sprite), c.expected) << c.settings << " " << c.sprite;
    }
}

// Global because the handler is a plain function that receives no pointer to the test. SetUp
// resets both variables, as they outlive a single test.
std::vector<std::string> g_visits;
QimClass* g_failClass = nullptr;

// Records the node before deciding on its result, so a failing node appears in the list as well.
// The class must match exactly; a class derived from g_failClass does not fail.
HRESULT RecordSet(XActionBase*, XContainer* node)
{
    g_visits.push_back(node->GetClass()->GetName());
    return node->GetClass() == g_failClass ? E_FAIL : S_OK;
}

// Applies an action whose dispatch table sends vertex-data sets and index arrays to RecordSet,
// while the geo sets keep their default handlers. What gets recorded is therefore the order in
// which those defaults walk a geo set.
class GeoSetTraversal : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        g_visits.clear();
        g_failClass = nullptr;
        m_action = QimPtr<XAction>(QimNewObject<XAction>());
        ASSERT_TRUE(m_action);
        m_multi = Make<XMultiTexCoordSet>();
        // Registered for the two base classes, the handler also receives the concrete sets derived
        // from them, such as XCoord3sSet.
        for (QimClass* c : {XVertexDataSet::GetClassObject(), XIndexArray::GetClassObject()})
            ASSERT_EQ(m_action->GetDispatchTable()->AddHandler(c, &RecordSet, 0), S_OK);
    }
    void TearDown() override
    {
        // Released before the base class tears down, as the members' destructors would run only
        // after it.
        m_action = nullptr;
        m_multi = nullptr;
        SceneTest::TearDown();
    }

    // Every vertex-data set, the texture coordinates through a multi-set of two.
    template <class G>
    QimPtr<G> FullSet()
    {
        // The sets are assigned in the reverse of the order in which they are visited, so a walk
        // that followed assignment would be noticed. Call it once per test: each call appends two
        // more sets to the shared multi-set.
        QimPtr<G> geo = Make<G>();
        geo->SetWeightSet(Make<XPaletteWeightSet>().get());
        geo->SetTexCoordSet(m_multi.get());
        geo->SetNormalSet(Make<XNormal3fSet>().get());
        geo->SetColorSet(Make<XColor4ubSet>().get());
        geo->SetCoordSet(Make<XCoord3sSet>().get());
        EXPECT_EQ(m_multi->GetTexCoordSets().Append(Make<XTexCoord2fSet>().get()), S_OK);
        EXPECT_EQ(m_multi->GetTexCoordSets().Append(Make<XTexCoord3fSet>().get()), S_OK);
        return geo;
    }

    QimPtr<XAction> m_action;
    QimPtr<XMultiTexCoordSet> m_multi;
};

// The fixed visiting order: coordinates, colours, normals, texture coordinates, weights.
const std::vector<std::string> kSetOrder = {"XCoord3sSet",    "XColor4ubSet",   "XNormal3fSet",
                                            "XMultiTexCoordSet", "XPaletteWeightSet"};

// Walks the same geo set twice, with the multi-set handled first by the recorder and then by the
// default handler.
TEST_F(GeoSetTraversal, GeoSetsVisitTheirSetsInOrder)
{
    // The multi-set is recorded by the recording handler itself, so its own sets are not
    // walked; with the default handler for it, they are.
    QimPtr<XTriangleStripSet> geo = FullSet<XTriangleStripSet>();
    EXPECT_EQ(m_action->Apply(geo.get()), S_OK);
    EXPECT_EQ(g_visits, kSetOrder);

    g_visits.clear();
    // The entry for the exact class takes precedence over the one for its base XVertexDataSet. The
    // multi-set itself is then no longer recorded, and its two sets appear in its place.
    ASSERT_EQ(m_action->GetDispatchTable()->AddHandler(XMultiTexCoordSet::GetClassObject(),
                                                       &XAction::DefaultMultiTexCoordSetHandler, 0),
              S_OK);
    g_failClass = XTexCoord2fSet::GetClassObject();  // a failing set neither stops the walk nor is returned
    EXPECT_EQ(m_action->Apply(geo.get()), S_OK);
    EXPECT_EQ(g_visits, (std::vector<std::string>{"XCoord3sSet", "XColor4ubSet", "XNormal3fSet", "XTexCoord2fSet",
                                                  "XTexCoord3fSet", "XPaletteWeightSet"}));
}

// The index array decides the whole walk: if it is absent nothing is visited and the result is
// still S_OK, and if it fails the vertex data is not reached.
TEST_F(GeoSetTraversal, IndexedGeoSetsVisitTheirIndexArrayFirstAndNothingWithoutOne)
{
    QimPtr<XIndexedTriangleSet> geo = FullSet<XIndexedTriangleSet>();
    EXPECT_EQ(m_action->Apply(geo.get()), S_OK);
    EXPECT_TRUE(g_visits.empty()) << "without an index array";

    geo->SetIndexSet(Make<XIndexSet>().get());
    EXPECT_EQ(m_action->Apply(geo.get()), S_OK);
    std::vector<std::string> expected = {"XIndexSet"};
    expected.insert(expected.end(), kSetOrder.begin(), kSetOrder.end());
    EXPECT_EQ(g_visits, expected);

    g_visits.clear();
    // Unlike a failing vertex-data set, a failing index array ends the walk, and its error is what
    // Apply returns.
    g_failClass = XIndexSet::GetClassObject();
    EXPECT_EQ(m_action->Apply(geo.get()), E_FAIL);
    EXPECT_EQ(g_visits, std::vector<std::string>{"XIndexSet"});
}

}  // namespace
