/*
 * Turns the counts, strip lengths and indices stored in geometry into runs that stay inside the
 * arrays. The geo-set entry points read the class's layout and the shared vertex count, then hand
 * plain numbers and pointers to ArrayDrawRanges or IndexedDrawRanges, both of which walk the
 * strips through ForEachRequestedRun. The indexed path then checks each index of a run as well.
 * Sprites and skin weights need no runs: they get a leading count, cut by the shortest array or by
 * the first bad bone index.
 */
#include "src/scene/geometry/GeometryDrawRanges.h"

#include <algorithm>

#include "src/scene/nodes/XIndexArray.h"

namespace {

// Adds the run, joining it to the last one when they touch.
void AddRange(XDrawRanges& out, uint32_t first, uint32_t count)
{
    // Only list primitives come through here: {0, 3} followed by first 3, count 3 becomes {0, 6},
    // one draw instead of two. Strips must not be joined, since the seam would form primitives of
    // its own.
    if (!out.ranges.empty() && out.ranges.back().uFirst + out.ranges.back().uCount == first)
        out.ranges.back().uCount += count;
    else
        out.ranges.push_back({first, count});
}

// Empties the record for new ranges, keeping the room of its list.
void Restart(XDrawRanges& out, uint32_t vertexCount)
{
    out.uVertexCount = vertexCount;
    out.ranges.clear();
    out.uBadIndexCount = 0;
    out.bClamped = false;
}

}  // namespace

uint32_t GeoSetVertexCount(const XGeoSet& geoSet)
{
    // Without coordinates there is nothing to place, so the other sets are not even looked at.
    if (!geoSet.GetCoordSet()) return 0;
    uint32_t count = geoSet.GetCoordSet()->GetVertexCount();
    const XVertexDataSet* others[] = {geoSet.GetNormalSet(), geoSet.GetColorSet(), geoSet.GetTexCoordSet(),
                                      geoSet.GetWeightSet()};
    for (const XVertexDataSet* set : others)
        if (set) count = std::min(count, set->GetVertexCount());
    // If the minimum is still kAnyVertexCount, no set has given a length of its own, and the value
    // must not reach a caller as a real count.
    return count == kAnyVertexCount ? 0 : count;
}

void ArrayDrawRanges(XPrimitiveKind kind, uint32_t primitiveCount, const uint16_t* pLengths, uint32_t lengthCount,
                     uint32_t vertexCount, XDrawRanges& out)
{
    Restart(out, vertexCount);
    // Five triangles over 10 vertices give the single run {0, 9} and bClamped true, as only three
    // whole triangles fit.
    out.bClamped = ForEachRequestedRun(kind, primitiveCount, pLengths, lengthCount, vertexCount,
                                       [&out](uint32_t first, uint32_t count) { out.ranges.push_back({first, count}); });
}

XDrawRanges ArrayDrawRanges(XPrimitiveKind kind, uint32_t primitiveCount, const uint16_t* pLengths,
                            uint32_t lengthCount, uint32_t vertexCount)
{
    XDrawRanges out;
    ArrayDrawRanges(kind, primitiveCount, pLengths, lengthCount, vertexCount, out);
    return out;
}

void IndexedDrawRanges(XPrimitiveKind kind, uint32_t primitiveCount, const uint16_t* pLengths, uint32_t lengthCount,
                       const uint16_t* pIndices, uint32_t indexCount, uint32_t vertexCount, XDrawRanges& out)
{
    Restart(out, vertexCount);
    uint32_t per = VerticesPerPrimitive(kind);
    // The limit here is indexCount, so the reads of pIndices below stay inside the array. With
    // indexCount 0 no run is visited and pIndices may be null. A kind with per 0 is not visited
    // either, so step is never 0.
    const bool cut = ForEachRequestedRun(kind, primitiveCount, pLengths, lengthCount, indexCount, [&](uint32_t runFirst, uint32_t runCount) {
        // List kinds: each primitive on its own; strips and fans: the whole strip.
        uint32_t step = IsStripKind(kind) ? runCount : per;
        // A list run holds whole primitives, so step divides it evenly; for a strip the loop runs
        // once.
        for (uint32_t first = runFirst; first < runFirst + runCount; first += step) {
            uint32_t good = step;
            // The scan goes on past the first bad index because all of them are counted; good
            // keeps the position of the first. With 6 vertices, the triangles 0 1 2, 2 9 3, 3 4 5
            // give the runs {0, 3} and {6, 3} and one bad index.
            for (uint32_t i = 0; i < step; ++i) {
                if (pIndices[first + i] < vertexCount) continue;
                ++out.uBadIndexCount;
                good = std::min(good, i);
            }
            if (good < step) out.bClamped = true;
            if (!IsStripKind(kind)) {
                if (good == step) AddRange(out, first, step);
            } else if (good >= per) {
                // A triangle strip of 6 whose fifth index is bad keeps its first 4; if the third
                // is bad, only 2 are left and the strip is dropped.
                out.ranges.push_back({first, good});
            }
        }
    });
    // The visits may already have set bClamped, so the result of the walk is added to it, not
    // assigned over it.
    out.bClamped = out.bClamped || cut;
}

XDrawRanges IndexedDrawRanges(XPrimitiveKind kind, uint32_t primitiveCount, const uint16_t* pLengths,
                              uint32_t lengthCount, const uint16_t* pIndices, uint32_t indexCount,
                              uint32_t vertexCount)
{
    XDrawRanges out;
    IndexedDrawRanges(kind, primitiveCount, pLengths, lengthCount, pIndices, indexCount, vertexCount, out);
    return out;
}

XDrawRanges GeoSetDrawRanges(const XGeoSet& geoSet)
{
    XPrimitiveLayout layout = geoSet.GetPrimitiveLayout();
    // Points at the length array inside the geo set, or is null for list kinds.
    const XMFArray<uint16_t>* lengths = layout.pLengths;
    return ArrayDrawRanges(layout.kind, geoSet.GetPrimitiveCount(), lengths ? lengths->GetData() : nullptr,
                           lengths ? lengths->GetCount() : 0, GeoSetVertexCount(geoSet));
}

XDrawRanges IndexedGeoSetDrawRanges(const XIndexedGeoSet& geoSet)
{
    XIndexArray* indexArray = geoSet.GetIndexSet();
    const uint16_t* pIndices = nullptr;
    uint32_t indexCount = 0;
    // The class must match exactly before the cast. Otherwise the index count stays 0, and any
    // primitives asked for are reported as clamped.
    if (indexArray && indexArray->GetClass() == XIndexSet::GetClassObject()) {
        const XMFArray<uint16_t>& indices = static_cast<XIndexSet*>(indexArray)->GetIndex();
        pIndices = indices.GetData();
        indexCount = indices.GetCount();
    }
    XPrimitiveLayout layout = geoSet.GetPrimitiveLayout();
    const XMFArray<uint16_t>* lengths = layout.pLengths;
    return IndexedDrawRanges(layout.kind, geoSet.GetPrimitiveCount(), lengths ? lengths->GetData() : nullptr,
                             lengths ? lengths->GetCount() : 0, pIndices, indexCount, GeoSetVertexCount(geoSet));
}

XSpriteDrawRange SpriteDrawRange(uint32_t frames, uint32_t positions, uint32_t enables, uint32_t rotations,
                                 uint32_t sizes, uint32_t colors)
{
    XSpriteDrawRange out;
    uint32_t count = std::min({frames, positions, enables});
    // An empty optional array is skipped, as its 0 would otherwise hide every sprite. With 10
    // frames, 8 positions, 10 enables and 6 sizes, 6 sprites are drawn and bClamped is set.
    for (uint32_t optional : {rotations, sizes, colors})
        if (optional) count = std::min(count, optional);
    out.uSpriteCount = count;
    out.bRotation = rotations != 0;
    out.bSize = sizes != 0;
    out.bColor = colors != 0;
    out.bClamped = count < frames;
    return out;
}

XSpriteDrawRange SpriteDrawRange(XSpriteSet& sprites)
{
    return SpriteDrawRange(sprites.GetFrameNumber().GetCount(), sprites.GetPosition().GetCount(),
                           sprites.GetEnable().GetCount(), sprites.GetRotation().GetCount(),
                           sprites.GetSize().GetCount(), sprites.GetColor().GetCount());
}

XSpriteDrawRange SpriteDrawRange(XMultiPageSpriteSet& sprites)
{
    return SpriteDrawRange(sprites.GetFrameNumber().GetCount(), sprites.GetPosition().GetCount(),
                           sprites.GetEnable().GetCount(), sprites.GetRotation().GetCount(),
                           sprites.GetSize().GetCount(), sprites.GetColor().GetCount());
}

namespace {

// The leading entries below the limit, and the count of all entries that are not.
template <class T>
XSkinRange LeadingBelow(const T* pValues, uint32_t count, uint32_t limit, uint32_t group)
{
    XSkinRange out;
    uint32_t firstBad = count;
    for (uint32_t i = 0; i < count; ++i) {
        if (pValues[i] < limit) continue;
        ++out.uBadBoneIndexCount;
        firstBad = std::min(firstBad, i);
    }
    // Rounds down to whole vertices: with 4 indices per vertex and the first bad one at 6, only
    // vertex 0 is usable.
    out.uVertexCount = firstBad / group;
    return out;
}

}  // namespace

XSkinRange SkinWeightRange(const XWeightSet& weights, uint32_t vertexCount, uint32_t boneCount)
{
    XSkinRange out;
    uint32_t perVertex = weights.GetWeightCount();
    uint32_t vertices = std::min(vertexCount, weights.GetVertexCount());
    // This also keeps a group of 0 out of the division in LeadingBelow.
    if (!perVertex || !vertices) return out;
    if (const XMFArray<uint8_t>* bones = weights.GetBoneIndices())
        return LeadingBelow(bones->GetData(), vertices * perVertex, boneCount, perVertex);
    // Weight j of every vertex belongs to bone j.
    if (perVertex <= boneCount) {
        out.uVertexCount = vertices;
    } else {
        // Each vertex has the same surplus weights, so none can be used: 4 weights, 3 bones and 10
        // vertices count 10 bad indices.
        out.uBadBoneIndexCount = (perVertex - boneCount) * vertices;
    }
    return out;
}

XSkinRange BoneIndexRange(const XMFArray<uint16_t>& boneIndices, uint32_t boneCount)
{
    // With a group of 1, uVertexCount counts bone indices here, not vertices.
    return LeadingBelow(boneIndices.GetData(), boneIndices.GetCount(), boneCount, 1);
}
