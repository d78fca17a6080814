/*
 * Holds the field tables of the geo-set classes, the named subtypes those tables refer to, and the
 * counted ownership of the attached sets. Each table lists only the members its own class
 * declares, so a class that adds none gets an empty table. The vertex-data sets and the index
 * array are raw pointers that change only through the setters, and the destructors use the same
 * setters to let them go. Nothing here compares counts or lengths with the arrays; that is left to
 * the code that reads the sets.
 */
#include "src/scene/geometry/XGeoSet.h"

#include "src/scene/CountedAssign.h"
#include "src/scene/nodes/XIndexArray.h"

namespace {

// These name the class a pointer field refers to. They have no item list, unlike the enum subtypes
// further down.
constexpr XSubType kSubTypeCoordSet = {"XCoordSet", nullptr, nullptr};
constexpr XSubType kSubTypeNormalSet = {"XNormalSet", nullptr, nullptr};
constexpr XSubType kSubTypeColorSet = {"XColorSet", nullptr, nullptr};
constexpr XSubType kSubTypeTexCoordSet = {"XTexCoordSet", nullptr, nullptr};
constexpr XSubType kSubTypeWeightSet = {"XWeightSet", nullptr, nullptr};
// Names the general index array class, so the field is wider than what gets drawn:
// IndexedGeoSetDrawRanges takes indices from an XIndexSet only.
constexpr XSubType kSubTypeIndexArray = {"XIndexArray", nullptr, nullptr};

// The item tables follow the order of the enums in the header, which count up from 0 without gaps,
// so a name's position is its value: kCoord3s_4fScale is item 3 in both. An enumerator added or
// moved in one place must be added or moved in the other. The null entry ends the list.
constexpr const char* kCoordFormatItems[] = {"kCoordInvalid", "kCoord3f", "kCoord3s", "kCoord3s_4fScale",
                                             "kCoord3s_1uScale", nullptr};
constexpr const char* kNormalFormatItems[] = {"kNormalInvalid", "kNormal3f", "kNormal3s", "kNormal3s_1uScale",
                                              "kNormal3b", "kNormal4f", "kNormal4b", nullptr};
constexpr const char* kColorFormatItems[] = {"kColorInvalid", "kColor4ub", "kColor4f", "kColor4444", "kConstColor",
                                             nullptr};
constexpr const char* kTexCoordFormatItems[] = {"kTexCoordInvalid", "kTexCoordMulti", "kTexCoord2f", "kTexCoord3f",
                                                "kTexCoord2s", "kTexCoord4s", "kTexCoord2b", nullptr};
constexpr const char* kWeightFormatItems[] = {"kWeightInvalid", "kWeight", "kPaletteWeight", nullptr};
// Item 0 is an ordinary value here, not an "invalid" one as in the format tables above.
constexpr const char* kInterleavedGeomItems[] = {"kIntGeoType_Normal", "kIntGeoType_Stripped",
                                                 "kIntGeoType_Rectangles", nullptr};

}  // namespace

// A const at namespace scope would be local to this file; the extern declarations in the header
// are what make these six visible elsewhere. They are built from constants alone, so they are
// ready before any start-up code runs.
const XSubType g_SubType_CoordFormatEnum = {"CoordFormatEnum", nullptr, kCoordFormatItems};
const XSubType g_SubType_NormalFormatEnum = {"NormalFormatEnum", nullptr, kNormalFormatItems};
const XSubType g_SubType_ColorFormatEnum = {"ColorFormatEnum", nullptr, kColorFormatItems};
const XSubType g_SubType_TexCoordFormatEnum = {"TexCoordFormatEnum", nullptr, kTexCoordFormatItems};
const XSubType g_SubType_WeightFormatEnum = {"WeightFormatEnum", nullptr, kWeightFormatItems};
const XSubType g_SubType_InterleavedGeomEnum = {"InterleavedGeomEnum", nullptr, kInterleavedGeomItems};

// Each entry ties a field name to a member, and the two can differ, as Flags and m_uGeoFlags do.
// The order of entries need not be that of the declarations: XPS2SkinnedTriStripSet lists
// BoneIndices before StripLength but declares them the other way round.
QIM_BEGIN_FIELDS(XGeoSet)
QIM_FIELD(Uint32, Flags, m_uGeoFlags)
QIM_FIELD(Uint32, PrimitiveCount, m_uPrimitiveCount)
QIM_FIELD_EX(Ctr, CoordSet, m_pCoordSet, 0, &kSubTypeCoordSet, nullptr)
QIM_FIELD_EX(Ctr, NormalSet, m_pNormalSet, 0, &kSubTypeNormalSet, nullptr)
QIM_FIELD_EX(Ctr, ColorSet, m_pColorSet, 0, &kSubTypeColorSet, nullptr)
QIM_FIELD_EX(Ctr, TexCoordSet, m_pTexCoordSet, 0, &kSubTypeTexCoordSet, nullptr)
QIM_FIELD_EX(Ctr, WeightSet, m_pWeightSet, 0, &kSubTypeWeightSet, nullptr)
QIM_END_FIELDS()

#define QIM_NO_FIELDS(Class)   \
    QIM_BEGIN_FIELDS(Class)    \
    QIM_END_FIELDS()
QIM_NO_FIELDS(XPointSet)
QIM_NO_FIELDS(XLineSet)
QIM_NO_FIELDS(XTriangleSet)
QIM_NO_FIELDS(XQuadSet)
QIM_NO_FIELDS(XIndexedPointSet)
QIM_NO_FIELDS(XIndexedLineSet)
QIM_NO_FIELDS(XIndexedTriangleSet)
QIM_NO_FIELDS(XIndexedQuadSet)
#undef QIM_NO_FIELDS

QIM_BEGIN_FIELDS(XLineStripSet)
QIM_ARRAY_FIELD(Uint16, StripLength, m_StripLength)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XTriangleStripSet)
QIM_ARRAY_FIELD(Uint16, StripLength, m_StripLength)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XTriangleFanSet)
QIM_ARRAY_FIELD(Uint16, FanLength, m_FanLength)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XPointSpriteSet)
QIM_ARRAY_FIELD(Float32, PointSizeArray, m_PointSizeArray)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XPS2SkinnedTriSet)
QIM_ARRAY_FIELD(Uint16, BoneIndices, m_BoneIndices)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XPS2SkinnedTriStripSet)
QIM_ARRAY_FIELD(Uint16, BoneIndices, m_BoneIndices)
QIM_ARRAY_FIELD(Uint16, StripLength, m_StripLength)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XIndexedGeoSet)
QIM_FIELD_EX(Ctr, IndexSet, m_pIndexSet, 0, &kSubTypeIndexArray, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XIndexedLineStripSet)
QIM_ARRAY_FIELD(Uint16, StripLength, m_StripLength)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XIndexedTriangleStripSet)
QIM_ARRAY_FIELD(Uint16, StripLength, m_StripLength)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XIndexedTriangleFanSet)
QIM_ARRAY_FIELD(Uint16, FanLength, m_FanLength)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XInterleavedGeoSet)
QIM_ENUM_FIELD(CoordFormat, m_CoordFormat, &g_SubType_CoordFormatEnum)
QIM_ENUM_FIELD(NormalFormat, m_NormalFormat, &g_SubType_NormalFormatEnum)
QIM_ENUM_FIELD(ColorFormat, m_ColorFormat, &g_SubType_ColorFormatEnum)
QIM_ENUM_FIELD(TexCoordFormat, m_TexCoordFormat, &g_SubType_TexCoordFormatEnum)
QIM_ENUM_FIELD(WeightFormat, m_WeightFormat, &g_SubType_WeightFormatEnum)
QIM_ENUM_FIELD(Type, m_Type, &g_SubType_InterleavedGeomEnum)
QIM_FIELD(Uint32, NumVertices, m_uNumVertices)
QIM_ARRAY_FIELD(Uint8, VertexData, m_VertexData)
QIM_FIELD(Uint32, InternalVertexFormat, m_uInternalVertexFormat)
QIM_FIELD(Coord4f, CoordScale, m_CoordScale)
QIM_FIELD(Uint8, Stride, m_uStride)
QIM_FIELD(Uint8, TexCoordOffset, m_uTexCoordOffset)
QIM_FIELD(Uint8, ColorOffset, m_uColorOffset)
QIM_FIELD(Uint8, NormalOffset, m_uNormalOffset)
QIM_FIELD(Uint8, CoordOffset, m_uCoordOffset)
QIM_END_FIELDS()

XGeoSet::~XGeoSet()
{
    // The members are raw pointers, so without these calls the references held on the sets would
    // never be given up.
    SetCoordSet(nullptr);
    SetNormalSet(nullptr);
    SetColorSet(nullptr);
    SetTexCoordSet(nullptr);
    SetWeightSet(nullptr);
}

// The sets are counted, so several geo sets can share one. A new set takes effect at the next
// GeoSetVertexCount: attaching 80 normals to 100 coordinates leaves 80 vertices to draw.
void XGeoSet::SetCoordSet(XCoordSet* pSet) { AssignCounted(m_pCoordSet, pSet); }
void XGeoSet::SetNormalSet(XNormalSet* pSet) { AssignCounted(m_pNormalSet, pSet); }
void XGeoSet::SetColorSet(XColorSet* pSet) { AssignCounted(m_pColorSet, pSet); }
void XGeoSet::SetTexCoordSet(XTexCoordSet* pSet) { AssignCounted(m_pTexCoordSet, pSet); }
void XGeoSet::SetWeightSet(XWeightSet* pSet) { AssignCounted(m_pWeightSet, pSet); }

// Runs before ~XGeoSet, so the index array is let go ahead of the vertex-data sets.
XIndexedGeoSet::~XIndexedGeoSet() { SetIndexSet(nullptr); }
void XIndexedGeoSet::SetIndexSet(XIndexArray* pIndexSet) { AssignCounted(m_pIndexSet, pIndexSet); }
