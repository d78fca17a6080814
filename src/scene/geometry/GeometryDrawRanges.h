// What the rendering back end may draw of a geometry without reading past any of its arrays.
// Geo sets and sprite sets store the counts they are given, and a file may give counts, strip
// lengths and indices that do not fit the data: these routines clamp every count to the data
// and leave out every primitive that would use an index or bone index out of range, reporting
// what they left out.
#pragma once
#include <cstdint>
#include <vector>

#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/geometry/XSpriteSet.h"

// A run of consecutive vertices (drawing from arrays) or indices (drawing through an index
// array) that one draw call may use.
struct XDrawRange {
    uint32_t uFirst;
    uint32_t uCount;
    bool operator==(const XDrawRange&) const = default;
};

struct XDrawRanges {
    // The vertices every present vertex-data set holds (0 without coordinates).
    uint32_t uVertexCount = 0;
    // The runs to draw, in order. List kinds give whole primitives; strips and fans keep their
    // own runs, each long enough for one primitive.
    std::vector<XDrawRange> ranges;
    // Index values at or above uVertexCount within the indices the primitives ask for.
    uint32_t uBadIndexCount = 0;
    // True when anything the counts ask for is not drawn: primitives or strips past the end of
    // the data, strips without a length, primitives with a bad index.
    bool bClamped = false;
};

// The vertices a geo set's present vertex-data sets all hold: the smallest of their counts,
// 0 without a CoordSet.
uint32_t GeoSetVertexCount(const XGeoSet& geoSet);

inline bool IsStripKind(XPrimitiveKind kind)
{
    return kind == XPrimitiveKind::kLineStrips || kind == XPrimitiveKind::kTriangleStrips ||
           kind == XPrimitiveKind::kTriangleFans;
}

// Vertices per primitive of a list kind; the fewest a strip or fan needs for one primitive.
inline uint32_t VerticesPerPrimitive(XPrimitiveKind kind)
{
    switch (kind) {
    case XPrimitiveKind::kPoints: return 1;
    case XPrimitiveKind::kLines:
    case XPrimitiveKind::kLineStrips: return 2;
    case XPrimitiveKind::kTriangles:
    case XPrimitiveKind::kTriangleStrips:
    case XPrimitiveKind::kTriangleFans: return 3;
    case XPrimitiveKind::kQuads: return 4;
    case XPrimitiveKind::kNone: break;
    }
    return 0;
}

// The runs the counts ask for, cut to `available` elements (vertices, or indices before any
// index is looked at): one run of whole primitives for a list kind, one per strip otherwise,
// each handed to visit(first, count) in order. Strips start where the last one ends, as asked,
// whether or not it was cut. True when anything asked for is left out. Drawing from the arrays
// takes these runs as they come, so a draw needs no record of them.
template <class Visit>
bool ForEachRequestedRun(XPrimitiveKind kind, uint32_t primitiveCount, const uint16_t* pLengths, uint32_t lengthCount,
                         uint32_t available, Visit visit)
{
    const uint32_t per = VerticesPerPrimitive(kind);
    if (!per) return false;
    if (!IsStripKind(kind)) {
        const uint32_t fit = available / per;
        const uint32_t primitives = primitiveCount < fit ? primitiveCount : fit;
        if (primitives) visit(0u, primitives * per);
        return primitiveCount > fit;
    }
    bool cut = false;
    uint32_t strips = primitiveCount;
    if (strips > lengthCount) {
        cut = true;
        strips = lengthCount;
    }
    uint64_t start = 0;
    for (const uint16_t *length = pLengths, *const last = pLengths + strips; length != last; ++length) {
        const uint32_t n = *length;
        const uint64_t end = start + n;
        if (end > available) {
            if (start < available && available - start >= per)
                visit(static_cast<uint32_t>(start), static_cast<uint32_t>(available - start));
            return true;
        }
        if (n >= per) visit(static_cast<uint32_t>(start), n);
        start = end;
    }
    return cut;
}

// Drawing vertices straight from the arrays: PrimitiveCount primitives of the kind (strips of
// pLengths[i] vertices for the strip and fan kinds, each starting where the last one ends).
XDrawRanges ArrayDrawRanges(XPrimitiveKind kind, uint32_t primitiveCount, const uint16_t* pLengths,
                            uint32_t lengthCount, uint32_t vertexCount);
// Drawing through an index array, counting indices instead of vertices. A list primitive with
// an index out of range is left out; a strip or fan ends before its first such index.
XDrawRanges IndexedDrawRanges(XPrimitiveKind kind, uint32_t primitiveCount, const uint16_t* pLengths,
                              uint32_t lengthCount, const uint16_t* pIndices, uint32_t indexCount,
                              uint32_t vertexCount);
// Both into a record that is filled afresh and keeps the room of its list, so that a caller
// drawing every frame allocates nothing once its largest geometry has been seen.
void ArrayDrawRanges(XPrimitiveKind kind, uint32_t primitiveCount, const uint16_t* pLengths, uint32_t lengthCount,
                     uint32_t vertexCount, XDrawRanges& out);
void IndexedDrawRanges(XPrimitiveKind kind, uint32_t primitiveCount, const uint16_t* pLengths, uint32_t lengthCount,
                       const uint16_t* pIndices, uint32_t indexCount, uint32_t vertexCount, XDrawRanges& out);
// The ranges of a geo set drawn from its arrays; nothing for a class without a primitive
// layout.
XDrawRanges GeoSetDrawRanges(const XGeoSet& geoSet);
// The ranges of an indexed geo set drawn through its index array, whose 16-bit indices
// (XIndexSet) are the only ones drawn: with any other index array, or none, nothing is drawn.
XDrawRanges IndexedGeoSetDrawRanges(const XIndexedGeoSet& geoSet);

// The sprites to draw, from sprite 0: as many as FrameNumber, Position and Enable all hold,
// and each of Rotation, Size and Color that is not empty (an empty one means the sprites have
// no such value of their own).
struct XSpriteDrawRange {
    uint32_t uSpriteCount = 0;
    bool bRotation = false;
    bool bSize = false;
    bool bColor = false;
    // True when the sprite count (FrameNumber's length) is more than the other arrays hold.
    bool bClamped = false;
};
XSpriteDrawRange SpriteDrawRange(uint32_t frames, uint32_t positions, uint32_t enables, uint32_t rotations,
                                 uint32_t sizes, uint32_t colors);
XSpriteDrawRange SpriteDrawRange(XSpriteSet& sprites);
XSpriteDrawRange SpriteDrawRange(XMultiPageSpriteSet& sprites);

// The vertices, from vertex 0, that skinning may weight: those whose weights (and bone indices)
// are all present and whose bones are below the skin's bone count. A vertex with a bone out of
// range ends the range; every such bone index within the asked vertices is counted.
struct XSkinRange {
    uint32_t uVertexCount = 0;
    uint32_t uBadBoneIndexCount = 0;
};
XSkinRange SkinWeightRange(const XWeightSet& weights, uint32_t vertexCount, uint32_t boneCount);
// The leading bone indices below the bone count (of a skinned triangle set), and how many of
// them all are not.
XSkinRange BoneIndexRange(const XMFArray<uint16_t>& boneIndices, uint32_t boneCount);
