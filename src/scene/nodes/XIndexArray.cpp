/*
 * Describes the fields of the index arrays and manages the references that a multi-index set holds
 * on its four attribute arrays.
 */
#include "src/scene/nodes/XIndexArray.h"

#include "src/core/object/XCountedRef.h"

namespace {

// Names the base class, so a slot can take 16-bit or 8-bit indices, and the four slots need not
// agree.
constexpr XSubType kSubTypeIndexArray = {"XIndexArray", nullptr, nullptr};

}  // namespace

// The transient flag marks the handle as run-time state, since it means nothing outside the
// renderer that made it.
QIM_BEGIN_FIELDS(XIndexArray)
QIM_FIELD_EX(Uint32, IndexAPIHandle, m_uIndexAPIHandle, kFieldFlagTransient, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XIndexSet)
QIM_ARRAY_FIELD_EX(Uint16, Index, m_Index, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XIndexSet8)
QIM_ARRAY_FIELD_EX(Uint8, Index, m_Index, kFieldFlagBulkData, nullptr, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XMultiIndexSet)
QIM_FIELD_EX(Ctr, PositionIndices, m_pPositionIndices, 0, &kSubTypeIndexArray, nullptr)
QIM_FIELD_EX(Ctr, NormalIndices, m_pNormalIndices, 0, &kSubTypeIndexArray, nullptr)
QIM_FIELD_EX(Ctr, ColorIndices, m_pColorIndices, 0, &kSubTypeIndexArray, nullptr)
QIM_FIELD_EX(Ctr, TexCoordIndices, m_pTexCoordIndices, 0, &kSubTypeIndexArray, nullptr)
QIM_END_FIELDS()

XMultiIndexSet::~XMultiIndexSet()
{
    // Each slot has a reference of its own, so an array set in two slots is rightly released
    // twice.
    XAssignCounted(m_pPositionIndices, nullptr);
    XAssignCounted(m_pNormalIndices, nullptr);
    XAssignCounted(m_pColorIndices, nullptr);
    XAssignCounted(m_pTexCoordIndices, nullptr);
}

// The four setters work alike: the slot takes its reference on the new array and gives up the old
// one; null empties it.
void XMultiIndexSet::SetPositionIndices(XIndexArray* pIndices) { XAssignCounted(m_pPositionIndices, pIndices); }
void XMultiIndexSet::SetNormalIndices(XIndexArray* pIndices) { XAssignCounted(m_pNormalIndices, pIndices); }
void XMultiIndexSet::SetColorIndices(XIndexArray* pIndices) { XAssignCounted(m_pColorIndices, pIndices); }
void XMultiIndexSet::SetTexCoordIndices(XIndexArray* pIndices) { XAssignCounted(m_pTexCoordIndices, pIndices); }
