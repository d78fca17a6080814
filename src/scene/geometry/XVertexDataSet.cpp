/*
 * Builds the field tables of the per-vertex data sets (coordinates, normals, colours, texture
 * coordinates and weights) and works out how many vertices the composite and weighted ones can
 * serve. A count is the number of vertices for which complete data exists, so the shortest
 * contributor decides. Sets that put no limit on the number report kAnyVertexCount instead.
 */
#include "src/scene/geometry/XVertexDataSet.h"

#include <algorithm>

namespace {

constexpr XSubType kSubTypeTexCoordSet = {"XTexCoordSet", nullptr, nullptr};
// Default of the constant colour set's Color field.
constexpr XMath::XColor4f kWhite = {1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

// The first five tables are empty because these classes add no stored field of their own. In the
// tables below, bulk vertex arrays carry kFieldFlagBulkData, while the Skinned array of
// XCoord4fSet is transient and so stays out of files.
QIM_BEGIN_FIELDS(XVertexDataSet)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XCoordSet)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XNormalSet)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XColorSet)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XTexCoordSet)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XCoord3fSet)
QIM_ARRAY_FIELD_EX(Coord3f, Coord, m_Elements, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XCoord3sSet)
QIM_ARRAY_FIELD_EX(Coord3s, Coord, m_Elements, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XCoord4sSet)
QIM_ARRAY_FIELD_EX(Coord4s, Coord, m_Elements, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XNormal3fSet)
QIM_ARRAY_FIELD_EX(Normal3f, Normal, m_Elements, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XNormal3sSet)
QIM_ARRAY_FIELD_EX(Normal3s, Normal, m_Elements, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XNormal3bSet)
QIM_ARRAY_FIELD_EX(Normal3b, Normal, m_Elements, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XNormal4fSet)
QIM_ARRAY_FIELD_EX(Normal4f, Normal, m_Elements, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XNormal4bSet)
QIM_ARRAY_FIELD_EX(Normal4b, Normal, m_Elements, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XColor4fSet)
QIM_ARRAY_FIELD_EX(Color4f, Color, m_Elements, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XColor4ubSet)
QIM_ARRAY_FIELD_EX(Color4ub, Color, m_Elements, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XColor4444Set)
QIM_ARRAY_FIELD_EX(Color4444, Color, m_Elements, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XTexCoord2fSet)
QIM_ARRAY_FIELD_EX(Coord2f, TexCoord, m_Elements, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XTexCoord3fSet)
QIM_ARRAY_FIELD_EX(Coord3f, TexCoord, m_Elements, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XTexCoord2sSet)
QIM_ARRAY_FIELD_EX(Coord2s, TexCoord, m_Elements, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XTexCoord4sSet)
QIM_ARRAY_FIELD_EX(Coord4s, TexCoord, m_Elements, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XCoord3psSet)
QIM_FIELD(Coord3f, Origin, m_Origin)
QIM_FIELD(Vector3f, Scale, m_Scale)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XCoord3sSet_4fScale)
QIM_FIELD(Coord4f, Scale, m_Scale)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XCoord3sSet_1uScale)
QIM_FIELD(Uint8, FractionalBits, m_uFractionalBits)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XNgcSkinCoordSet)
QIM_ARRAY_FIELD_EX(Float32, Coord, m_Coord, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XCoord4fSet)
QIM_ARRAY_FIELD_EX(Coord4f, Coord, m_Elements, kFieldFlagBulkData, nullptr, nullptr)
QIM_ARRAY_FIELD_EX(Coord4f, Skinned, m_Skinned, kFieldFlagTransient, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XCoord4psSet)
QIM_FIELD(Coord4f, Origin, m_Origin)
QIM_FIELD(Vector4f, Scale, m_Scale)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XNormal3sSet_1uScale)
QIM_FIELD(Uint8, FractionalBits, m_uFractionalBits)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XConstColorSet)
QIM_FIELD(Color4f, Color, m_Color, &kWhite)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XMultiTexCoordSet)
QIM_ARRAY_FIELD_EX(Ctr, TexCoordSets, m_TexCoordSets, 0, &kSubTypeTexCoordSet, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XWeightSet)
QIM_FIELD(Uint16, WeightCount, m_uWeightCount)
QIM_ARRAY_FIELD(Float32, Weight, m_Weight)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XPaletteWeightSet)
QIM_ARRAY_FIELD_EX(Uint8, Indices, m_Indices, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

uint32_t XMultiTexCoordSet::GetVertexCount() const
{
    // Starting from kAnyVertexCount lets the first real count replace it, which holds only while
    // that constant is no smaller than a real count. It is also the result when the array is empty
    // or has only null entries.
    uint32_t count = kAnyVertexCount;
    for (XTexCoordSet* set : m_TexCoordSets) {
        // A null entry sets no limit: counts of 120, null and 96 give 96.
        if (!set) continue;
        // A nested multi-set (which may hold this one) counts as holding nothing, so the count
        // never recurses.
        bool nested = set->GetClass() == XMultiTexCoordSet::GetClassObject();
        // One nested multi-set brings the whole result to 0, whatever the other entries hold. The
        // class test must come before the call, since a set that contains itself would otherwise
        // call this method without end.
        count = std::min(count, nested ? 0u : set->GetVertexCount());
    }
    return count;
}

uint32_t XWeightSet::GetVertexCount() const
{
    // Weights lie in groups of m_uWeightCount per vertex, and the division drops an incomplete
    // last group: 10 weights at 4 per vertex serve 2 vertices. A group size of 0 is caught first,
    // which also avoids dividing by zero.
    return m_uWeightCount ? m_Weight.GetCount() / m_uWeightCount : kAnyVertexCount;
}

uint32_t XPaletteWeightSet::GetVertexCount() const
{
    // Each weight needs its own palette index, so the shorter array sets the limit: 12 weights
    // with 9 indices count as 9, which at 4 per vertex gives 2 vertices.
    uint32_t weights = std::min(GetWeights().GetCount(), m_Indices.GetCount());
    return GetWeightCount() ? weights / GetWeightCount() : kAnyVertexCount;
}
