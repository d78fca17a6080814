// The ranges the back end may draw of geo sets and sprite sets whose counts, strip lengths and
// indices do not fit their data, for a table of cases worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "src/scene/geometry/GeometryDrawRanges.h"
#include "src/scene/nodes/XIndexArray.h"
#include "tests/scene/SceneTest.h"

namespace {

using K = XPrimitiveKind;
using Ranges = std::vector<XDrawRange>;

// One call on vertices without indices. The lengths matter for strips and fans, one per primitive;
// clamped tells that more was asked for than the data holds.
struct ArrayCase {
    K kind;
    uint32_t primitives;
    std::vector<uint16_t> lengths;
    uint32_t vertices;
    Ranges expected;
    bool clamped;
};

// Lists are cut to whole primitives and strips are laid end to end over the vertices.
TEST(GeometryDrawRanges, ArraysClampToTheVertices)
{
    // Three triangles need 9 vertices; 7 hold two whole ones, hence {0, 6} and clamped. Asking for
    // nothing is not a clamp, but asking for one triangle of no vertices is. In the last row the
    // second fan starts at 3 and ends at 65538, so the running position must not be kept in 16
    // bits.
    const ArrayCase cases[] = {
        {K::kTriangles, 2, {}, 6, {{0, 6}}, false},
        {K::kTriangles, 3, {}, 7, {{0, 6}}, true},
        {K::kPoints, 5, {}, 5, {{0, 5}}, false},
        {K::kLines, 2, {}, 3, {{0, 2}}, true},
        {K::kQuads, 1, {}, 4, {{0, 4}}, false},
        {K::kQuads, 0, {}, 8, {}, false},
        {K::kTriangles, 1, {}, 0, {}, true},
        {K::kNone, 4, {}, 8, {}, false},
        // Strip i starts where strip i - 1 ends.
        {K::kTriangleStrips, 2, {4, 3}, 7, {{0, 4}, {4, 3}}, false},
        // A strip cut below one triangle is left out.
        {K::kTriangleStrips, 2, {4, 3}, 6, {{0, 4}}, true},
        {K::kTriangleStrips, 2, {4, 3}, 5, {{0, 4}}, true},
        {K::kTriangleStrips, 2, {2, 4}, 5, {{2, 3}}, true},
        // More strips than lengths.
        {K::kTriangleStrips, 3, {4, 3}, 100, {{0, 4}, {4, 3}}, true},
        // A strip too short for one primitive draws nothing, but still takes its vertices.
        {K::kLineStrips, 2, {1, 2}, 3, {{1, 2}}, false},
        {K::kTriangleFans, 1, {65535}, 10, {{0, 10}}, true},
        {K::kTriangleFans, 2, {3, 65535}, 70000, {{0, 3}, {3, 65535}}, false},
    };
    for (const ArrayCase& c : cases) {
        XDrawRanges r = ArrayDrawRanges(c.kind, c.primitives, c.lengths.data(), static_cast<uint32_t>(c.lengths.size()),
                                        c.vertices);
        EXPECT_EQ(r.ranges, c.expected) << static_cast<int>(c.kind) << " " << c.primitives << " " << c.vertices;
        EXPECT_EQ(r.bClamped, c.clamped) << static_cast<int>(c.kind) << " " << c.primitives << " " << c.vertices;
        EXPECT_EQ(r.uBadIndexCount, 0u);
        // The record carries the vertex count as given, even when fewer vertices are drawn.
        EXPECT_EQ(r.uVertexCount, c.vertices);
    }
}

// One call with indices. The expected ranges count positions in the index array, not vertices, and
// bad is the number of indices that reach past the vertices.
struct IndexedCase {
    K kind;
    uint32_t primitives;
    std::vector<uint16_t> lengths;
    std::vector<uint16_t> indices;
    uint32_t vertices;
    Ranges expected;
    uint32_t bad;
    bool clamped;
};

// A list drops the primitive that holds a bad index and goes on after it, whereas a strip or fan
// stops there.
TEST(GeometryDrawRanges, IndicesOutOfRangeAreNeverDrawn)
{
    // In the third row the triangle 0 9 2 is dropped and the two good ones after it join into one
    // run {3, 6}. In the strip 0 1 9 2 3 two good indices come before the 9, too few for a
    // triangle, and the good ones behind it are not used.
    const IndexedCase cases[] = {
        {K::kTriangles, 2, {}, {0, 1, 2, 2, 1, 3}, 4, {{0, 6}}, 0, false},
        {K::kTriangles, 2, {}, {0, 1, 2, 2, 9, 3}, 4, {{0, 3}}, 1, true},
        {K::kTriangles, 3, {}, {0, 9, 2, 0, 1, 2, 3, 3, 3}, 4, {{3, 6}}, 1, true},
        {K::kTriangles, 2, {}, {0, 1, 2, 3}, 4, {{0, 3}}, 0, true},
        {K::kPoints, 3, {}, {5, 0, 5}, 1, {{1, 1}}, 2, true},
        {K::kQuads, 1, {}, {0, 1, 2, 3}, 0, {}, 4, true},
        // A strip ends before its first bad index; the next strip is drawn on its own.
        {K::kTriangleStrips, 2, {4, 3}, {0, 1, 2, 7, 0, 1, 2}, 4, {{0, 3}, {4, 3}}, 1, true},
        {K::kTriangleStrips, 1, {5}, {0, 1, 9, 2, 3}, 4, {}, 1, true},
        {K::kLineStrips, 2, {2, 2}, {0, 1}, 2, {{0, 2}}, 0, true},
        {K::kTriangleFans, 2, {3, 4}, {0, 1, 2, 0, 2, 3, 1}, 4, {{0, 3}, {3, 4}}, 0, false},
    };
    for (const IndexedCase& c : cases) {
        XDrawRanges r = IndexedDrawRanges(c.kind, c.primitives, c.lengths.data(),
                                          static_cast<uint32_t>(c.lengths.size()), c.indices.data(),
                                          static_cast<uint32_t>(c.indices.size()), c.vertices);
        EXPECT_EQ(r.ranges, c.expected) << static_cast<int>(c.kind) << " " << c.indices.size();
        EXPECT_EQ(r.uBadIndexCount, c.bad) << static_cast<int>(c.kind) << " " << c.indices.size();
        EXPECT_EQ(r.bClamped, c.clamped) << static_cast<int>(c.kind) << " " << c.indices.size();
    }
}

// A record filled again forgets everything of its last use: ranges, bad indices, the clamp.
TEST(GeometryDrawRanges, AReusedRecordHoldsOnlyTheNewRanges)
{
    XDrawRanges r;
    const uint16_t lengths[] = {4, 3};
    const uint16_t indices[] = {0, 9, 2, 0, 1, 2, 3, 3, 3};
    // This overload fills the caller's record. The call leaves a range, a bad index and the clamp
    // behind, so that the next call has something to forget.
    IndexedDrawRanges(K::kTriangles, 3, nullptr, 0, indices, 9, 4, r);
    EXPECT_EQ(r.ranges, (Ranges{{3, 6}}));
    EXPECT_EQ(r.uBadIndexCount, 1u);
    EXPECT_TRUE(r.bClamped);
    ArrayDrawRanges(K::kTriangleStrips, 2, lengths, 2, 7, r);
    EXPECT_EQ(r.ranges, (Ranges{{0, 4}, {4, 3}}));
    EXPECT_EQ(r.uBadIndexCount, 0u);
    EXPECT_FALSE(r.bClamped);
    EXPECT_EQ(r.uVertexCount, 7u);
    // Starting two entries later skips the 9: the indices are 2 0 1 2 3 3 3, all below 4, and the
    // strips of 4 and 3 use them up exactly.
    IndexedDrawRanges(K::kTriangleStrips, 2, lengths, 2, indices + 2, 7, 4, r);
    EXPECT_EQ(r.ranges, (Ranges{{0, 4}, {4, 3}}));
    EXPECT_EQ(r.uBadIndexCount, 0u);
    EXPECT_FALSE(r.bClamped);
    EXPECT_EQ(r.uVertexCount, 4u);
}

// The six array lengths of a sprite set, then the count that may be drawn, which optional arrays
// take part and whether the count was cut.
struct SpriteCase {
    uint32_t frames, positions, enables, rotations, sizes, colors;
    uint32_t count;
    bool rotation, size, color, clamped;
};

// Frames, positions and enables are required; rotations, sizes and colours count only when they
// are not empty. The result is the shortest of those, and it is clamped when it falls below the
// number of frames.
TEST(GeometryDrawRanges, SpriteCountFitsEveryArray)
{
    // In the fifth row two rotations cut five sprites to 2, and the empty sizes are ignored. In
    // the last row the arrays longer than the three frames cause no clamp, and with no frames at
    // all the count is 0 without one.
    const SpriteCase cases[] = {
        {3, 3, 3, 0, 0, 0, 3, false, false, false, false},
        {3, 3, 3, 3, 3, 3, 3, true, true, true, false},
        {5, 4, 5, 0, 0, 0, 4, false, false, false, true},
        {5, 5, 3, 0, 0, 0, 3, false, false, false, true},
        {5, 5, 5, 2, 0, 5, 2, true, false, true, true},
        {0, 4, 4, 4, 4, 4, 0, true, true, true, false},
        {3, 5, 5, 0, 9, 0, 3, false, true, false, false},
    };
    for (const SpriteCase& c : cases) {
        XSpriteDrawRange r = SpriteDrawRange(c.frames, c.positions, c.enables, c.rotations, c.sizes, c.colors);
        EXPECT_EQ(r.uSpriteCount, c.count) << c.frames << " " << c.positions << " " << c.rotations;
        EXPECT_EQ(r.bRotation, c.rotation);
        EXPECT_EQ(r.bSize, c.size);
        EXPECT_EQ(r.bColor, c.color);
        EXPECT_EQ(r.bClamped, c.clamped) << c.frames << " " << c.positions << " " << c.rotations;
    }
}

// Any counts, lengths and indices: every run lies inside the data and uses good indices only.
TEST(GeometryDrawRanges, AnyCountsStayInsideTheData)
{
    // A fixed seed makes each run see the same 4000 rounds, so a failure can be repeated.
    uint64_t state = 0x2545F4914F6CDD1Dull;
    auto next = [&](uint32_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Takes the high bits, because the low bits of such a generator repeat after short
        // periods. The bound must not be zero.
        return static_cast<uint32_t>((state >> 33) % bound);
    };
    for (int round = 0; round < 4000; ++round) {
        auto kind = static_cast<K>(next(8));
        std::vector<uint16_t> lengths(next(6)), indices(next(40));
        // About half the lengths are small enough to fit the data and the rest may be any 16-bit
        // value, so both ordinary and clamped strips occur.
        for (uint16_t& l : lengths) l = static_cast<uint16_t>(next(2) ? next(8) : next(65536));
        uint32_t vertices = next(30);
        // Gives indices up to vertices + 2, so some are out of range, and keeps the bound above
        // zero when there are no vertices.
        for (uint16_t& i : indices) i = static_cast<uint16_t>(next(vertices + 3));
        uint32_t primitives = next(2) ? next(10) : next(0xFFFFFFFFu);
        XDrawRanges a = ArrayDrawRanges(kind, primitives, lengths.data(), static_cast<uint32_t>(lengths.size()), vertices);
        // Added in 64 bits, so that a huge first or count cannot wrap around and pass.
        for (const XDrawRange& r : a.ranges) EXPECT_LE(uint64_t{r.uFirst} + r.uCount, vertices);
        XDrawRanges x = IndexedDrawRanges(kind, primitives, lengths.data(), static_cast<uint32_t>(lengths.size()),
                                          indices.data(), static_cast<uint32_t>(indices.size()), vertices);
        for (const XDrawRange& r : x.ranges) {
            // Fatal, because the loop below reads the index array at these positions.
            ASSERT_LE(uint64_t{r.uFirst} + r.uCount, indices.size());
            for (uint32_t i = r.uFirst; i < r.uFirst + r.uCount; ++i) EXPECT_LT(indices[i], vertices);
        }
    }
}

class GeometryDrawRangesOfObjects : public SceneTest {};

// The value type is deduced apart from the element type: a list such as {4, 3} is made of int
// while the array holds 16-bit values, and a single parameter could not be both. A failed
// assertion leaves this function only, not the calling test.
template <class T, class V>
void Fill(XMFArray<T>& array, std::initializer_list<V> values)
{
    T* p = array.MakeWritable(static_cast<uint32_t>(values.size()));
    ASSERT_TRUE(p);
    for (const V& v : values) *p++ = v;
}

// Sizes the set without giving its elements values; the tests using it depend on the count alone.
template <class Set>
QimPtr<Set> MakeSet(uint32_t count)
{
    QimPtr<Set> set(QimNewContainer<Set>());
    set->GetElements().MakeWritable(count);
    return set;
}

// Adds one set after another to the same geo set and follows the minimum: 5 coordinates, then 4
// normals, then 3 texture coordinates.
TEST_F(GeometryDrawRangesOfObjects, VertexCountIsTheShortestPresentSet)
{
    QimPtr<XTriangleSet> geo(QimNewContainer<XTriangleSet>());
    QimPtr<XConstColorSet> white(QimNewContainer<XConstColorSet>());
    geo->SetColorSet(white.get());
    EXPECT_EQ(GeoSetVertexCount(*geo), 0u) << "without coordinates";
    geo->SetCoordSet(MakeSet<XCoord3fSet>(5).get());
    EXPECT_EQ(GeoSetVertexCount(*geo), 5u) << "a constant colour holds any number";
    geo->SetNormalSet(MakeSet<XNormal3sSet>(4).get());
    EXPECT_EQ(GeoSetVertexCount(*geo), 4u);

    QimPtr<XMultiTexCoordSet> multi(QimNewContainer<XMultiTexCoordSet>());
    ASSERT_EQ(multi->GetTexCoordSets().Append(MakeSet<XTexCoord2fSet>(6).get()), S_OK);
    ASSERT_EQ(multi->GetTexCoordSets().Append(MakeSet<XTexCoord2sSet>(3).get()), S_OK);
    geo->SetTexCoordSet(multi.get());
    // A multi-set counts as its shortest member, here the smaller of 6 and 3.
    EXPECT_EQ(GeoSetVertexCount(*geo), 3u);
    // A multi-set holding itself counts nothing instead of recursing.
    ASSERT_EQ(multi->GetTexCoordSets().Append(multi.get()), S_OK);
    EXPECT_EQ(GeoSetVertexCount(*geo), 0u);
    // Takes the multi-set out of itself again. Otherwise the count would stay at 0 for the checks
    // below, and the reference to itself would keep the object alive.
    multi->GetTexCoordSets().Remove(2, 1);

    QimPtr<XWeightSet> weights(QimNewContainer<XWeightSet>());
    weights->SetWeightCount(2);
    weights->GetWeights().MakeWritable(6);
    EXPECT_EQ(weights->GetVertexCount(), 3u) << "two weights each, six weights";
    geo->SetWeightSet(weights.get());
    EXPECT_EQ(GeoSetVertexCount(*geo), 3u);
}

TEST_F(GeometryDrawRangesOfObjects, StripSetsAndIndexedSets)
{
    QimPtr<XTriangleStripSet> strips(QimNewContainer<XTriangleStripSet>());
    strips->SetCoordSet(MakeSet<XCoord3fSet>(7).get());
    strips->SetPrimitiveCount(2);
    Fill(strips->GetStripLength(), {4, 3});
    EXPECT_EQ(GeoSetDrawRanges(*strips).ranges, (Ranges{{0, 4}, {4, 3}}));
    // Far more strips are asked for than the two lengths present, which clamps the result.
    strips->SetPrimitiveCount(40000);
    EXPECT_TRUE(GeoSetDrawRanges(*strips).bClamped);

    QimPtr<XIndexedTriangleSet> indexed(QimNewContainer<XIndexedTriangleSet>());
    indexed->SetCoordSet(MakeSet<XCoord3sSet>(3).get());
    indexed->SetPrimitiveCount(2);
    EXPECT_EQ(IndexedGeoSetDrawRanges(*indexed).ranges, Ranges{}) << "without an index array";
    QimPtr<XIndexSet> indices(QimNewContainer<XIndexSet>());
    // With three vertices index 3 is out of range, so the second triangle, 2 1 3, is dropped and
    // {0, 3} remains.
    Fill(indices->GetIndex(), {0, 1, 2, 2, 1, 3});
    indexed->SetIndexSet(indices.get());
    XDrawRanges r = IndexedGeoSetDrawRanges(*indexed);
    EXPECT_EQ(r.ranges, (Ranges{{0, 3}}));
    EXPECT_EQ(r.uBadIndexCount, 1u);
    // Only 16-bit index sets are drawn.
    QimPtr<XIndexSet8> bytes(QimNewContainer<XIndexSet8>());
    Fill(bytes->GetIndex(), {0, 1, 2});
    indexed->SetIndexSet(bytes.get());
    EXPECT_EQ(IndexedGeoSetDrawRanges(*indexed).ranges, Ranges{});
}

TEST_F(GeometryDrawRangesOfObjects, SpriteSetsAndBones)
{
    QimPtr<XSpriteSet> sprites(QimNewContainer<XSpriteSet>());
    sprites->GetFrameNumber().MakeWritable(4);
    sprites->GetPosition().MakeWritable(4);
    sprites->GetEnable().MakeWritable(4);
    // Two colours for four sprites: the optional array is not ignored but cuts the count to 2.
    sprites->GetColor().MakeWritable(2);
    XSpriteDrawRange s = SpriteDrawRange(*sprites);
    EXPECT_EQ(s.uSpriteCount, 2u);
    EXPECT_TRUE(s.bColor && s.bClamped);
    QimPtr<XMultiPageSpriteSet> pages(QimNewContainer<XMultiPageSpriteSet>());
    pages->GetFrameNumber().MakeWritable(3);
    pages->GetPosition().MakeWritable(3);
    // Five enables do not raise the count above the three frames and positions.
    pages->GetEnable().MakeWritable(5);
    EXPECT_EQ(SpriteDrawRange(*pages).uSpriteCount, 3u);

    // Weight j of every vertex belongs to bone j.
    QimPtr<XWeightSet> plain(QimNewContainer<XWeightSet>());
    plain->SetWeightCount(2);
    plain->GetWeights().MakeWritable(6);
    // Asks for 10 vertices and 2 bones. Six weights at two per vertex cover 3 vertices, fewer than
    // the 10 asked for.
    XSkinRange k = SkinWeightRange(*plain, 10, 2);
    EXPECT_EQ(k.uVertexCount, 3u);
    EXPECT_EQ(k.uBadBoneIndexCount, 0u);
    // With one bone the second weight of each vertex belongs to bone 1, which does not exist:
    // three bad bones, and no vertex left since the first is already affected.
    k = SkinWeightRange(*plain, 10, 1);
    EXPECT_EQ(k.uVertexCount, 0u);
    EXPECT_EQ(k.uBadBoneIndexCount, 3u);
    // Here the vertices asked for are the smaller number, 2 against the 3 covered by weights.
    EXPECT_EQ(SkinWeightRange(*plain, 2, 2).uVertexCount, 2u);

    QimPtr<XPaletteWeightSet> palette(QimNewContainer<XPaletteWeightSet>());
    palette->SetWeightCount(2);
    palette->GetWeights().MakeWritable(6);
    // Two indices per vertex: vertex 0 has bones 0 and 1, vertex 1 has 1 and 5, vertex 2 has 0 and
    // 0. The usable run ends before vertex 1, although vertex 2 would be good.
    Fill(palette->GetIndices(), {0, 1, 1, 5, 0, 0});
    k = SkinWeightRange(*palette, 10, 2);
    EXPECT_EQ(k.uVertexCount, 1u) << "vertex 1 names bone 5";
    EXPECT_EQ(k.uBadBoneIndexCount, 1u);
    Fill(palette->GetIndices(), {0, 1, 1});
    k = SkinWeightRange(*palette, 10, 2);
    EXPECT_EQ(k.uVertexCount, 1u) << "three indices cover one vertex";
    EXPECT_EQ(k.uBadBoneIndexCount, 0u);

    QimPtr<XPS2SkinnedTriSet> skinned(QimNewContainer<XPS2SkinnedTriSet>());
    // Against four bones the indices 0, 3 and 1 are good and 7 is not, so the run is 3 long with
    // one bad index.
    Fill(skinned->GetBoneIndices(), {0, 3, 1, 7});
    k = BoneIndexRange(skinned->GetBoneIndices(), 4);
    EXPECT_EQ(k.uVertexCount, 1u + 1u + 1u);
    EXPECT_EQ(k.uBadBoneIndexCount, 1u);
}

}  // namespace
