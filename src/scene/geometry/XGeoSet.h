// Geo sets: primitives whose vertex attributes come from separate vertex-data sets, element i
// of each describing vertex i (a missing set: the attribute is absent). PrimitiveCount counts
// points, lines, triangles or quads of a list kind, strips or fans of a strip or fan kind;
// strip i starts where strip i - 1 ends. The sets store what they are given: whether the
// counts and lengths fit the arrays is for their readers to check (see GeoSetDrawRanges.h).
#pragma once
#include "src/scene/geometry/XGeometry.h"
#include "src/scene/geometry/XVertexDataSet.h"

class XIndexArray;

// Bits 1-2 of a geo set's Flags: its transparency class. The other bits are stored and copied.
constexpr uint32_t kGeoSetTransparencyShift = 1;
constexpr uint32_t kGeoSetTransparencyMask = 0x3;

// How a geo-set class lays out its primitives: the kind, and for the strip and fan kinds the
// array of lengths. kNone for the classes whose vertices are not laid out this way.
enum class XPrimitiveKind : uint8_t {
    kNone, kPoints, kLines, kTriangles, kQuads, kLineStrips, kTriangleStrips, kTriangleFans
};
struct XPrimitiveLayout {
    XPrimitiveKind kind = XPrimitiveKind::kNone;
    const XMFArray<uint16_t>* pLengths = nullptr;
};

class XGeoSet : public XGeometry {
    QIM_DECLARE_CONTAINER(XGeoSet)
public:
    XGeoSet() = default;
    ~XGeoSet();

    uint32_t GetFlags() const { return m_uGeoFlags; }
    void SetFlags(uint32_t flags) { m_uGeoFlags = flags; }
    uint32_t GetPrimitiveCount() const { return m_uPrimitiveCount; }
    void SetPrimitiveCount(uint32_t count) { m_uPrimitiveCount = count; }
    // Counted assignments; any may be null.
    XCoordSet* GetCoordSet() const { return m_pCoordSet; }
    void SetCoordSet(XCoordSet* pSet);
    XNormalSet* GetNormalSet() const { return m_pNormalSet; }
    void SetNormalSet(XNormalSet* pSet);
    XColorSet* GetColorSet() const { return m_pColorSet; }
    void SetColorSet(XColorSet* pSet);
    XTexCoordSet* GetTexCoordSet() const { return m_pTexCoordSet; }
    void SetTexCoordSet(XTexCoordSet* pSet);
    XWeightSet* GetWeightSet() const { return m_pWeightSet; }
    void SetWeightSet(XWeightSet* pSet);

    uint32_t GetTransparencyClass() const override
    {
        return (m_uGeoFlags >> kGeoSetTransparencyShift) & kGeoSetTransparencyMask;
    }
    virtual XPrimitiveLayout GetPrimitiveLayout() const { return {}; }

private:
    uint32_t m_uGeoFlags = 0;
    uint32_t m_uPrimitiveCount = 0;
    XCoordSet* m_pCoordSet = nullptr;
    XNormalSet* m_pNormalSet = nullptr;
    XColorSet* m_pColorSet = nullptr;
    XTexCoordSet* m_pTexCoordSet = nullptr;
    XWeightSet* m_pWeightSet = nullptr;
};

// The list kinds: PrimitiveCount points, lines, triangles or quads of 1, 2, 3 or 4 vertices,
// taken in order from the start of the arrays.
class XPointSet : public XGeoSet {
    QIM_DECLARE_CONTAINER(XPointSet)
public:
    XPointSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kPoints, nullptr}; }
};
class XLineSet : public XGeoSet {
    QIM_DECLARE_CONTAINER(XLineSet)
public:
    XLineSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kLines, nullptr}; }
};
class XTriangleSet : public XGeoSet {
    QIM_DECLARE_CONTAINER(XTriangleSet)
public:
    XTriangleSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kTriangles, nullptr}; }
};
class XQuadSet : public XGeoSet {
    QIM_DECLARE_CONTAINER(XQuadSet)
public:
    XQuadSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kQuads, nullptr}; }
};

// The strip and fan kinds: PrimitiveCount strips (fans), strip i of Lengths[i] vertices.
class XLineStripSet : public XGeoSet {
    QIM_DECLARE_CONTAINER(XLineStripSet)
public:
    XLineStripSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kLineStrips, &m_StripLength}; }
    XMFArray<uint16_t>& GetStripLength() { return m_StripLength; }
    const XMFArray<uint16_t>& GetStripLength() const { return m_StripLength; }

private:
    XMFArray<uint16_t> m_StripLength;
};
class XTriangleStripSet : public XGeoSet {
    QIM_DECLARE_CONTAINER(XTriangleStripSet)
public:
    XTriangleStripSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kTriangleStrips, &m_StripLength}; }
    XMFArray<uint16_t>& GetStripLength() { return m_StripLength; }
    const XMFArray<uint16_t>& GetStripLength() const { return m_StripLength; }

private:
    XMFArray<uint16_t> m_StripLength;
};
class XTriangleFanSet : public XGeoSet {
    QIM_DECLARE_CONTAINER(XTriangleFanSet)
public:
    XTriangleFanSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kTriangleFans, &m_FanLength}; }
    XMFArray<uint16_t>& GetFanLength() { return m_FanLength; }
    const XMFArray<uint16_t>& GetFanLength() const { return m_FanLength; }

private:
    XMFArray<uint16_t> m_FanLength;
};

// PrimitiveCount points; PointSizeArray[i] is the size of point i (nothing draws it).
class XPointSpriteSet : public XGeoSet {
    QIM_DECLARE_CONTAINER(XPointSpriteSet)
public:
    XPointSpriteSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kPoints, nullptr}; }
    XMFArray<float>& GetPointSizeArray() { return m_PointSizeArray; }

private:
    XMFArray<float> m_PointSizeArray;
};

// Skinned triangle lists and strips with bone indices: data only, nothing draws them.
class XPS2SkinnedTriSet : public XGeoSet {
    QIM_DECLARE_CONTAINER(XPS2SkinnedTriSet)
public:
    XPS2SkinnedTriSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kTriangles, nullptr}; }
    XMFArray<uint16_t>& GetBoneIndices() { return m_BoneIndices; }
    const XMFArray<uint16_t>& GetBoneIndices() const { return m_BoneIndices; }

private:
    XMFArray<uint16_t> m_BoneIndices;
};
class XPS2SkinnedTriStripSet : public XGeoSet {
    QIM_DECLARE_CONTAINER(XPS2SkinnedTriStripSet)
public:
    XPS2SkinnedTriStripSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kTriangleStrips, &m_StripLength}; }
    XMFArray<uint16_t>& GetBoneIndices() { return m_BoneIndices; }
    const XMFArray<uint16_t>& GetBoneIndices() const { return m_BoneIndices; }
    XMFArray<uint16_t>& GetStripLength() { return m_StripLength; }
    const XMFArray<uint16_t>& GetStripLength() const { return m_StripLength; }

private:
    // Released BoneIndices first, then StripLength.
    XMFArray<uint16_t> m_StripLength;
    XMFArray<uint16_t> m_BoneIndices;
};

// A geo set whose primitives pick their vertices through an index array; the indexed kinds
// mirror the list, strip and fan kinds, counting indices instead of vertices.
class XIndexedGeoSet : public XGeoSet {
    QIM_DECLARE_CONTAINER(XIndexedGeoSet)
public:
    XIndexedGeoSet() = default;
    ~XIndexedGeoSet();

    XIndexArray* GetIndexSet() const { return m_pIndexSet; }
    // Counted assignment.
    void SetIndexSet(XIndexArray* pIndexSet);

private:
    XIndexArray* m_pIndexSet = nullptr;
};

class XIndexedPointSet : public XIndexedGeoSet {
    QIM_DECLARE_CONTAINER(XIndexedPointSet)
public:
    XIndexedPointSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kPoints, nullptr}; }
};
class XIndexedLineSet : public XIndexedGeoSet {
    QIM_DECLARE_CONTAINER(XIndexedLineSet)
public:
    XIndexedLineSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kLines, nullptr}; }
};
class XIndexedTriangleSet : public XIndexedGeoSet {
    QIM_DECLARE_CONTAINER(XIndexedTriangleSet)
public:
    XIndexedTriangleSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kTriangles, nullptr}; }
};
class XIndexedQuadSet : public XIndexedGeoSet {
    QIM_DECLARE_CONTAINER(XIndexedQuadSet)
public:
    XIndexedQuadSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kQuads, nullptr}; }
};
class XIndexedLineStripSet : public XIndexedGeoSet {
    QIM_DECLARE_CONTAINER(XIndexedLineStripSet)
public:
    XIndexedLineStripSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kLineStrips, &m_StripLength}; }
    XMFArray<uint16_t>& GetStripLength() { return m_StripLength; }
    const XMFArray<uint16_t>& GetStripLength() const { return m_StripLength; }

private:
    XMFArray<uint16_t> m_StripLength;
};
class XIndexedTriangleStripSet : public XIndexedGeoSet {
    QIM_DECLARE_CONTAINER(XIndexedTriangleStripSet)
public:
    XIndexedTriangleStripSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kTriangleStrips, &m_StripLength}; }
    XMFArray<uint16_t>& GetStripLength() { return m_StripLength; }
    const XMFArray<uint16_t>& GetStripLength() const { return m_StripLength; }

private:
    XMFArray<uint16_t> m_StripLength;
};
class XIndexedTriangleFanSet : public XIndexedGeoSet {
    QIM_DECLARE_CONTAINER(XIndexedTriangleFanSet)
public:
    XIndexedTriangleFanSet() = default;
    XPrimitiveLayout GetPrimitiveLayout() const override { return {XPrimitiveKind::kTriangleFans, &m_FanLength}; }
    XMFArray<uint16_t>& GetFanLength() { return m_FanLength; }
    const XMFArray<uint16_t>& GetFanLength() const { return m_FanLength; }

private:
    XMFArray<uint16_t> m_FanLength;
};

// The element layouts of an interleaved vertex; item 0 of each (…Invalid) means the
// attribute is absent.
enum CoordFormatEnum : uint32_t { kCoordInvalid, kCoord3f, kCoord3s, kCoord3s_4fScale, kCoord3s_1uScale };
enum NormalFormatEnum : uint32_t {
    kNormalInvalid, kNormal3f, kNormal3s, kNormal3s_1uScale, kNormal3b, kNormal4f, kNormal4b
};
enum ColorFormatEnum : uint32_t { kColorInvalid, kColor4ub, kColor4f, kColor4444, kConstColor };
enum TexCoordFormatEnum : uint32_t {
    kTexCoordInvalid, kTexCoordMulti, kTexCoord2f, kTexCoord3f, kTexCoord2s, kTexCoord4s, kTexCoord2b
};
enum WeightFormatEnum : uint32_t { kWeightInvalid, kWeight, kPaletteWeight };
enum InterleavedGeomEnum : uint32_t { kIntGeoType_Normal, kIntGeoType_Stripped, kIntGeoType_Rectangles };
extern const XSubType g_SubType_CoordFormatEnum;
extern const XSubType g_SubType_NormalFormatEnum;
extern const XSubType g_SubType_ColorFormatEnum;
extern const XSubType g_SubType_TexCoordFormatEnum;
extern const XSubType g_SubType_WeightFormatEnum;
extern const XSubType g_SubType_InterleavedGeomEnum;

// All vertex attributes in one byte block, one record of Stride bytes per vertex; attribute
// a of vertex i starts at byte i x Stride + its offset. The fields are stored and copied; no
// part of the system reads VertexData.
class XInterleavedGeoSet : public XGeoSet {
    QIM_DECLARE_CONTAINER(XInterleavedGeoSet)
public:
    XInterleavedGeoSet() = default;

    CoordFormatEnum GetCoordFormat() const { return m_CoordFormat; }
    void SetCoordFormat(CoordFormatEnum format) { m_CoordFormat = format; }
    NormalFormatEnum GetNormalFormat() const { return m_NormalFormat; }
    void SetNormalFormat(NormalFormatEnum format) { m_NormalFormat = format; }
    ColorFormatEnum GetColorFormat() const { return m_ColorFormat; }
    void SetColorFormat(ColorFormatEnum format) { m_ColorFormat = format; }
    TexCoordFormatEnum GetTexCoordFormat() const { return m_TexCoordFormat; }
    void SetTexCoordFormat(TexCoordFormatEnum format) { m_TexCoordFormat = format; }
    WeightFormatEnum GetWeightFormat() const { return m_WeightFormat; }
    void SetWeightFormat(WeightFormatEnum format) { m_WeightFormat = format; }
    InterleavedGeomEnum GetType() const { return m_Type; }
    void SetType(InterleavedGeomEnum type) { m_Type = type; }
    uint32_t GetNumVertices() const { return m_uNumVertices; }
    void SetNumVertices(uint32_t count) { m_uNumVertices = count; }
    XMFArray<uint8_t>& GetVertexData() { return m_VertexData; }
    uint32_t GetInternalVertexFormat() const { return m_uInternalVertexFormat; }
    void SetInternalVertexFormat(uint32_t format) { m_uInternalVertexFormat = format; }
    const XMath::XCoord4f& GetCoordScale() const { return m_CoordScale; }
    void SetCoordScale(const XMath::XCoord4f& scale) { m_CoordScale = scale; }
    uint8_t GetStride() const { return m_uStride; }
    void SetStride(uint8_t stride) { m_uStride = stride; }
    uint8_t GetTexCoordOffset() const { return m_uTexCoordOffset; }
    void SetTexCoordOffset(uint8_t offset) { m_uTexCoordOffset = offset; }
    uint8_t GetColorOffset() const { return m_uColorOffset; }
    void SetColorOffset(uint8_t offset) { m_uColorOffset = offset; }
    uint8_t GetNormalOffset() const { return m_uNormalOffset; }
    void SetNormalOffset(uint8_t offset) { m_uNormalOffset = offset; }
    uint8_t GetCoordOffset() const { return m_uCoordOffset; }
    void SetCoordOffset(uint8_t offset) { m_uCoordOffset = offset; }

private:
    CoordFormatEnum m_CoordFormat = kCoordInvalid;
    NormalFormatEnum m_NormalFormat = kNormalInvalid;
    ColorFormatEnum m_ColorFormat = kColorInvalid;
    TexCoordFormatEnum m_TexCoordFormat = kTexCoordInvalid;
    WeightFormatEnum m_WeightFormat = kWeightInvalid;
    InterleavedGeomEnum m_Type = kIntGeoType_Normal;
    uint32_t m_uNumVertices = 0;
    XMFArray<uint8_t> m_VertexData;
    uint32_t m_uInternalVertexFormat = 0;
    XMath::XCoord4f m_CoordScale{};
    uint8_t m_uStride = 0;
    uint8_t m_uTexCoordOffset = 0;
    uint8_t m_uColorOffset = 0;
    uint8_t m_uNormalOffset = 0;
    uint8_t m_uCoordOffset = 0;
};
