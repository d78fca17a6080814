// The multi-index action: the compaction of each vertex attribute into its own index list,
// the geo sets it leaves alone, shared vertex sets and bad indices; and the table-driven
// compaction against the direct one.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <type_traits>
#include <vector>

#include "src/scene/actions/XMultiIndexSetAction.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/nodes/XGroupCores.h"
#include "src/scene/nodes/XIndexArray.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XShape.h"
#include "tests/scene/SceneTest.h"
#include "tests/scene/actions/ReferenceCompaction.h"

// Exact equality of the element kinds, where the standard algorithms look for it.
namespace XMath {
// Float comparison: 0 equals -0, and an element with a NaN equals nothing, not even itself.
// Vectors holding a NaN therefore cannot be compared whole, and the NaN test looks at its elements
// one by one.
bool operator==(const XCoord3f& a, const XCoord3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool operator==(const XNormal3f& a, const XNormal3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool operator==(const XCoord2f& a, const XCoord2f& b) { return a.x == b.x && a.y == b.y; }
bool operator==(const XColor4ub& a, const XColor4ub& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace XMath

namespace {

using XMath::XColor4ub;
using XMath::XCoord2f;
using XMath::XCoord3f;
using XMath::XNormal3f;

// The caller names the set class and the element type follows from the vector. MakeWritable gives
// room for exactly that many elements, which are then filled in order.
template <class Set, class T>
QimPtr<Set> MakeSet(const std::vector<T>& values)
{
    QimPtr<Set> set = QimNewContainer<Set>();
    T* out = set->GetElements().MakeWritable(static_cast<uint32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) out[i] = values[i];
    return set;
}

// Returns a copy, so the values stay as they were if a later Apply compacts the set. The cast is
// unchecked: the caller must name the set's real class.
template <class Set>
auto Elements(XContainer* set)
{
    const auto& elements = static_cast<Set*>(set)->GetElements();
    return std::vector<std::remove_cvref_t<decltype(elements[0])>>(elements.begin(), elements.end());
}

// Builds the 16-bit kind, the one the action converts; the test that needs 8-bit indices fills its
// set by hand.
QimPtr<XIndexSet> MakeIndices(const std::vector<uint16_t>& values)
{
    QimPtr<XIndexSet> set = QimNewContainer<XIndexSet>();
    uint16_t* out = set->GetIndex().MakeWritable(static_cast<uint32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) out[i] = values[i];
    return set;
}

// The indices of a slot of the multi-index set as numbers, and whether they are 8-bit.
struct SlotIndices {
    // Also false for a null slot, so it tells 8-bit from 16-bit only when the slot is filled.
    bool eightBit = false;
    std::vector<uint32_t> values;
};
// Both widths are widened to 32 bits so a test can state the numbers without regard to the list's
// class. Whatever is not an XIndexSet8 is read as an XIndexSet.
SlotIndices Read(XIndexArray* array)
{
    SlotIndices result;
    if (!array) return result;
    if (array->GetClass() == XIndexSet8::GetClassObject()) {
        result.eightBit = true;
        for (uint8_t v : static_cast<XIndexSet8*>(array)->GetIndex()) result.values.push_back(v);
    } else {
        for (uint16_t v : static_cast<XIndexSet*>(array)->GetIndex()) result.values.push_back(v);
    }
    return result;
}


class MultiIndex : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        action = QimNewObject<XMultiIndexSetAction>();
        ASSERT_TRUE(action);
    }
    void TearDown() override
    {
        // Released before the base fixture shuts down, as it was created after that fixture was
        // ready.
        action = nullptr;
        SceneTest::TearDown();
    }
    // Empty indices still give the geo set an index set with no entries; a geo set without one
    // needs SetIndexSet(nullptr) afterwards.
    QimPtr<XIndexedTriangleSet> Triangles(const std::vector<XCoord3f>& coords, const std::vector<uint16_t>& indices)
    {
        QimPtr<XIndexedTriangleSet> geo = QimNewContainer<XIndexedTriangleSet>();
        geo->SetCoordSet(MakeSet<XCoord3fSet>(coords));
        geo->SetIndexSet(MakeIndices(indices));
        return geo;
    }
    // Null while the geo set still has its old index set or none, so asserting on the result is
    // how the tests see that the conversion took place.
    XMultiIndexSet* Multi(XIndexedGeoSet* geo)
    {
        XIndexArray* set = geo->GetIndexSet();
        return set && set->GetClass() == XMultiIndexSet::GetClassObject() ? static_cast<XMultiIndexSet*>(set) : nullptr;
    }

    QimPtr<XMultiIndexSetAction> action;
};

TEST_F(MultiIndex, CompactsTheWorkedExample)
{
    // Coordinate 3 equals coordinate 1; no index refers to coordinate 2.
    const std::vector<XCoord3f> coords = {{0, 0, 0}, {1, 2, 3}, {7, 7, 7}, {1, 2, 3}};
    // Vertex 0 keeps number 0, vertices 1 and 3 share number 1, and vertex 2 is dropped, so 0, 1,
    // 3, 3, 1, 0 becomes 0, 1, 1, 1, 1, 0.
    QimPtr<XIndexedTriangleSet> geo = Triangles(coords, {0, 1, 3, 3, 1, 0});
    XIndexArray* before = geo->GetIndexSet();
    // The extra reference keeps the old set alive past Apply. When the Release below returns 0,
    // this was the last one, so the geo set and the action have both let go.
    before->AddRef();
    EXPECT_EQ(action->Apply(geo), S_OK);
    XMultiIndexSet* multi = Multi(geo);
    ASSERT_TRUE(multi);
    EXPECT_EQ(Elements<XCoord3fSet>(geo->GetCoordSet()), (std::vector<XCoord3f>{{0, 0, 0}, {1, 2, 3}}));
    const SlotIndices position = Read(multi->GetPositionIndices());
    EXPECT_TRUE(position.eightBit);
    EXPECT_EQ(position.values, (std::vector<uint32_t>{0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(multi->GetNormalIndices(), nullptr);
    EXPECT_EQ(multi->GetColorIndices(), nullptr);
    EXPECT_EQ(multi->GetTexCoordIndices(), nullptr);
    EXPECT_EQ(before->Release(), 0) << "the old index set was released";
    // Both pointers hold only while a geo set is being worked on and must be empty again after
    // Apply.
    EXPECT_EQ(action->GetCurrentGeoSet(), nullptr);
    EXPECT_EQ(action->GetNewIndexSet(), nullptr);
}

// Distinct referenced values from 255 to 300: 8-bit lists up to 255 values, 16-bit from 256.
TEST_F(MultiIndex, ChoosesTheIndexWidthByTheValuesLeft)
{
    for (uint32_t distinct : {255u, 256u, 300u}) {
        std::vector<XCoord3f> coords;
        std::vector<uint16_t> indices;
        for (uint32_t i = 0; i < distinct; ++i) {
            coords.push_back({static_cast<float>(i), 0, 0});
            // The indices run backwards because new numbers follow the order of the vertices, not
            // that of first use. With all values distinct and used, the list must come back
            // unchanged; numbering by first use would turn it into 0, 1, 2 and so on.
            indices.push_back(static_cast<uint16_t>(distinct - 1 - i));
        }
        QimPtr<XIndexedTriangleSet> geo = Triangles(coords, indices);
        action->Apply(geo);
        ASSERT_TRUE(Multi(geo)) << distinct;
        const SlotIndices position = Read(Multi(geo)->GetPositionIndices());
        EXPECT_EQ(position.eightBit, distinct < 256) << distinct;
        EXPECT_EQ(position.values, std::vector<uint32_t>(indices.begin(), indices.end())) << distinct;
        EXPECT_EQ(geo->GetCoordSet()->GetVertexCount(), distinct);
    }
}

// Every attribute gets a list of its own; 0 and -0 are one value, colours compare by bytes.
TEST_F(MultiIndex, CompactsEachAttributeOnItsOwn)
{
    QimPtr<XIndexedTriangleSet> geo = Triangles({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {3, 2, 1, 0, 2, 3});
    // Normals 0, 1 and 3 become number 0, since -0 equals 0, and normal 2 becomes 1; the indices
    // 3, 2, 1, 0, 2, 3 turn into 0, 1, 0, 0, 1, 0.
    geo->SetNormalSet(MakeSet<XNormal3fSet>(std::vector<XNormal3f>{{0, 0, 1}, {0, -0.0f, 1}, {0, 1, 0}, {0, 0, 1}}));
    // Colours 0 and 2 merge, while colour 1 differs from them in the last byte alone and stays
    // separate. Colour 3 becomes number 2, so the list starts with 2.
    geo->SetColorSet(MakeSet<XColor4ubSet>(std::vector<XColor4ub>{{1, 2, 3, 4}, {1, 2, 3, 5}, {1, 2, 3, 4}, {9, 9, 9, 9}}));
    geo->SetTexCoordSet(MakeSet<XTexCoord2fSet>(std::vector<XCoord2f>{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}));
    action->Apply(geo);
    XMultiIndexSet* multi = Multi(geo);
    ASSERT_TRUE(multi);
    EXPECT_EQ(Read(multi->GetPositionIndices()).values, (std::vector<uint32_t>{3, 2, 1, 0, 2, 3}));
    EXPECT_EQ(Elements<XNormal3fSet>(geo->GetNormalSet()), (std::vector<XNormal3f>{{0, 0, 1}, {0, 1, 0}}));
    EXPECT_EQ(Read(multi->GetNormalIndices()).values, (std::vector<uint32_t>{0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(Elements<XColor4ubSet>(geo->GetColorSet()), (std::vector<XColor4ub>{{1, 2, 3, 4}, {1, 2, 3, 5}, {9, 9, 9, 9}}));
    EXPECT_EQ(Read(multi->GetColorIndices()).values, (std::vector<uint32_t>{2, 0, 1, 0, 0, 2}));
    EXPECT_EQ(Elements<XTexCoord2fSet>(geo->GetTexCoordSet()), (std::vector<XCoord2f>{{0.5f, 0.5f}}));
    EXPECT_EQ(Read(multi->GetTexCoordIndices()).values, (std::vector<uint32_t>{0, 0, 0, 0, 0, 0}));
}

// Vertices 1 and 2 are equal, so a compaction by mistake would show as a count of 2 instead of 3.
TEST_F(MultiIndex, LeavesSkinnedAndEightBitGeoSetsAlone)
{
    const std::vector<XCoord3f> coords = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    QimPtr<XIndexedTriangleSet> skinned = Triangles(coords, {0, 1, 2});
    // The presence of a weight set is enough, even one without entries.
    skinned->SetWeightSet(QimNewContainer<XWeightSet>());
    QimPtr<XIndexedTriangleSet> eightBit = Triangles(coords, {});
    QimPtr<XIndexSet8> small = QimNewContainer<XIndexSet8>();
    uint8_t* out = small->GetIndex().MakeWritable(3);
    out[0] = 0, out[1] = 1, out[2] = 2;
    eightBit->SetIndexSet(small);
    QimPtr<XIndexedTriangleSet> unindexed = Triangles(coords, {});
    unindexed->SetIndexSet(nullptr);
    for (XIndexedTriangleSet* geo : {skinned.get(), eightBit.get(), unindexed.get()}) {
        XIndexArray* before = geo->GetIndexSet();
        EXPECT_EQ(action->Apply(geo), S_OK);
        EXPECT_EQ(geo->GetIndexSet(), before);
        EXPECT_EQ(geo->GetCoordSet()->GetVertexCount(), 3u);
    }
}

// A vertex set shared with another geo set is compacted in a copy, so the other geo set still
// draws the vertices its indices name; the last holder is compacted in place.
TEST_F(MultiIndex, CompactsASharedVertexSetInACopy)
{
    const std::vector<XCoord3f> coords = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    QimPtr<XIndexedTriangleSet> first = Triangles(coords, {2, 3, 2});
    QimPtr<XIndexedTriangleSet> second = Triangles(coords, {0, 1, 3});
    XCoordSet* shared = first->GetCoordSet();
    // Both geo sets now hold one coordinate set, and the second gives up the one it was made with.
    second->SetCoordSet(shared);
    action->Apply(first);
    EXPECT_NE(first->GetCoordSet(), shared);
    // The first geo set uses only vertices 2 and 3, which become 0 and 1 in its copy. Done in
    // place, this would leave the second geo set's index 3 past the end.
    EXPECT_EQ(Elements<XCoord3fSet>(first->GetCoordSet()), (std::vector<XCoord3f>{{2, 0, 0}, {3, 0, 0}}));
    EXPECT_EQ(Read(Multi(first)->GetPositionIndices()).values, (std::vector<uint32_t>{0, 1, 0}));
    EXPECT_EQ(second->GetCoordSet(), shared);
    EXPECT_EQ(Elements<XCoord3fSet>(shared), coords);

    // The first geo set moved to its copy, so the second is the only holder left and the set
    // itself may be rewritten. Vertex 2 is unused and goes, which turns index 3 into 2.
    action->Apply(second);
    EXPECT_EQ(second->GetCoordSet(), shared) << "held by the second geo set alone";
    EXPECT_EQ(Elements<XCoord3fSet>(shared),
              (std::vector<XCoord3f>{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}));
    EXPECT_EQ(Read(Multi(second)->GetPositionIndices()).values, (std::vector<uint32_t>{0, 1, 2}));
}

// An index at or past a set's vertex count: the geo set stays as it is, all its sets too.
TEST_F(MultiIndex, LeavesAGeoSetWithAnIndexPastItsVerticesUnchanged)
{
    // Index 2 is valid for the three coordinates but not for the two normals set next. Coordinates
    // 0 and 1 are equal, so if the coordinates were compacted before the normals were found too
    // short, their count would drop to 2.
    QimPtr<XIndexedTriangleSet> geo = Triangles({{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {0, 1, 2});
    geo->SetNormalSet(MakeSet<XNormal3fSet>(std::vector<XNormal3f>{{0, 0, 1}, {0, 0, 1}}));
    XIndexArray* before = geo->GetIndexSet();
    action->Apply(geo);
    EXPECT_EQ(geo->GetIndexSet(), before);
    EXPECT_EQ(geo->GetCoordSet()->GetVertexCount(), 3u);
    EXPECT_EQ(geo->GetNormalSet()->GetVertexCount(), 2u);

    // A vertex set met inside a geo set begun by hand is checked the same way.
    QimPtr<XCoord3fSet> tooShort = MakeSet<XCoord3fSet>(std::vector<XCoord3f>{{0, 0, 0}});
    // Begin and End bracket the work on one geo set, and the new index set can be read only
    // between them. The indices 0, 1, 2 do not fit a set of one vertex, so its slot stays empty
    // and the set keeps its vertex.
    action->BeginGeoSet(geo);
    action->Apply(tooShort);
    EXPECT_EQ(action->GetNewIndexSet()->GetPositionIndices(), nullptr);
    EXPECT_EQ(tooShort->GetVertexCount(), 1u);
    action->EndGeoSet();
}

// Applied to a vertex set outside a geo set, nothing changes; a NaN vertex stays itself.
TEST_F(MultiIndex, KeepsNaNVerticesAndIgnoresLooseSets)
{
    // Two equal vertices, which would merge if the action had a geo set open; without one there
    // are no indices to rewrite along with them.
    QimPtr<XCoord3fSet> loose = MakeSet<XCoord3fSet>(std::vector<XCoord3f>{{0, 0, 0}, {0, 0, 0}});
    action->Apply(loose);
    EXPECT_EQ(loose->GetVertexCount(), 2u);

    const float nan = std::nanf("");
    // The two NaN vertices are not merged, yet each is kept because an index uses it: vertices 0,
    // 1, 2 keep their numbers and vertex 3 joins vertex 1. The direct compaction differs here,
    // since an element unequal to itself is not kept, so the random meshes below must stay free of
    // NaN.
    QimPtr<XIndexedTriangleSet> geo = Triangles({{nan, 0, 0}, {1, 0, 0}, {nan, 0, 0}, {1, 0, 0}}, {3, 0, 2, 0, 1});
    action->Apply(geo);
    const std::vector<XCoord3f> kept = Elements<XCoord3fSet>(geo->GetCoordSet());
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_TRUE(std::isnan(kept[0].x));
    EXPECT_EQ(kept[1], (XCoord3f{1, 0, 0}));
    EXPECT_TRUE(std::isnan(kept[2].x));
    EXPECT_EQ(Read(Multi(geo)->GetPositionIndices()).values, (std::vector<uint32_t>{1, 0, 2, 0, 1}));
}

// Unlike the update action, this one walks down from the node it is given. The two equal vertices
// merge, so the indices 1, 0 become 0, 0.
TEST_F(MultiIndex, ReachesGeoSetsThroughGroupsAndShapes)
{
    QimPtr<XIndexedTriangleSet> geo = Triangles({{0, 0, 0}, {0, 0, 0}}, {1, 0});
    QimPtr<XShape> shape = QimNewContainer<XShape>();
    shape->SetGeometry(geo);
    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    group->GetChildren().Append(shape);
    action->Apply(group);
    ASSERT_TRUE(Multi(geo));
    EXPECT_EQ(Read(Multi(geo)->GetPositionIndices()).values, (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(action->GetSetting(), 10u);
}

// The table-driven compaction gives exactly what the direct one gives, on meshes with many
// repeats and unused values.
template <class T>
T RandomValue(std::mt19937& random, uint32_t spread);
template <>
XCoord3f RandomValue(std::mt19937& random, uint32_t spread)
{
    // Multiples of a quarter are exact in a float, so repeats are truly equal. A spread of 2
    // allows just -0.25, 0, 0.25 and 0.5 for each coordinate.
    auto c = [&] { return static_cast<float>(random() % spread) * 0.5f - (random() % 7 == 0 ? 0.0f : 0.25f); };
    return {c(), c(), c()};
}
template <>
XNormal3f RandomValue(std::mt19937& random, uint32_t spread)
{
    const XCoord3f c = RandomValue<XCoord3f>(random, spread);
    // Mixing 0 and -0 yields normals that are equal in value but not in bits, which a compaction
    // comparing bytes would fail to merge.
    return {c.x, random() % 5 == 0 ? -0.0f : 0.0f, c.z};
}
template <>
XCoord2f RandomValue(std::mt19937& random, uint32_t spread)
{
    const XCoord3f c = RandomValue<XCoord3f>(random, spread);
    return {c.x, c.y};
}
template <>
XColor4ub RandomValue(std::mt19937& random, uint32_t spread)
{
    // At most spread * 3 different colours, 39 for the largest spread used below, so larger meshes
    // are full of repeats.
    return {static_cast<uint8_t>(random() % spread), 7, static_cast<uint8_t>(random() % 3), 255};
}

template <class T>
void ExpectSameAsDirect(uint32_t seed)
{
    // The whole mesh follows from the seed, which is printed on failure, so a failing case can be
    // run again by itself.
    std::mt19937 random(seed);
    // From 1 to 400 elements and a spread of 2 to 13. The count must not be 0, because the indices
    // are taken modulo it.
    const uint32_t count = 1 + random() % 400, spread = 2 + random() % 12;
    std::vector<T> elements;
    for (uint32_t i = 0; i < count; ++i) elements.push_back(RandomValue<T>(random, spread));
    // The list may be empty, in which case no element is used and both compactions must keep none.
    std::vector<uint16_t> indices(random() % 900);
    for (uint16_t& index : indices) index = static_cast<uint16_t>(random() % count);

    std::vector<uint16_t> expectedIndices = indices;
    // The direct version must run first: it leaves the elements alone and rewrites its own copy of
    // the indices, while the call after it overwrites both arrays in place.
    const std::vector<T> expected = reference::Compact(elements, expectedIndices);
    const uint32_t kept = CompactVertexElements(elements.data(), count, indices.data(), static_cast<uint32_t>(indices.size()));
    // The kept elements stand at the front of the array, and what lies behind them is cut off
    // before the comparison.
    elements.resize(kept);
    // This equality takes 0 and -0 as one, so it does not tell which of several equal normals was
    // kept.
    EXPECT_EQ(elements, expected) << seed;
    EXPECT_EQ(indices, expectedIndices) << seed;
}

TEST(MultiIndexCompaction, MatchesTheDirectCompaction)
{
    // Each seed is used for all four element kinds, as each has its own notion of equality.
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        ExpectSameAsDirect<XCoord3f>(seed);
        ExpectSameAsDirect<XNormal3f>(seed);
        ExpectSameAsDirect<XCoord2f>(seed);
        ExpectSameAsDirect<XColor4ub>(seed);
    }
}

}  // namespace
