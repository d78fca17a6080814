/*
 * Describes the fields of the selector and the external reference, and keeps the reference's
 * target out of what it writes.
 */
#include "src/scene/nodes/XContainerSelector.h"

#include "src/core/object/XCountedRef.h"

namespace {

constexpr XSubType kSubTypeContainer = {"XContainer", nullptr, nullptr};

}  // namespace

QIM_BEGIN_FIELDS(XContainerSelector)
QIM_FIELD(Uint32, CurrentChoice, m_uCurrentChoice)
QIM_ARRAY_FIELD_EX(Ctr, Choices, m_Choices, 0, &kSubTypeContainer, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XExternalReference)
QIM_FIELD(String, ResourceName, m_ResourceName)
QIM_FIELD_EX(Ctr, ResolvedTarget, m_pResolvedTarget, 0, &kSubTypeContainer, nullptr)
QIM_END_FIELDS()

XExternalReference::~XExternalReference() { XAssignCounted(m_pResolvedTarget, nullptr); }

void XExternalReference::SetResolvedTarget(XContainer* pTarget) { XAssignCounted(m_pResolvedTarget, pTarget); }

HRESULT XExternalReference::Write(IXObjectOutputStream* pStream)
{
    XContainer* target = m_pResolvedTarget;  // the field's reference moves here for the write
    // Cleared directly, not through SetResolvedTarget, so the count stays as it is and the target
    // lives on.
    m_pResolvedTarget = nullptr;
    HRESULT hr = XContainer::Write(pStream);
    // Reached whether or not the write failed, so an error code also leaves the target in place.
    m_pResolvedTarget = target;
    return hr;
}
