/*
 * Sorts resource details into typed arrays, so that one container object can hold many values and
 * be stored through its field table. AddDetails tries the simple value classes one after another
 * through Append, then treats container details separately, since these are divided by the class
 * of the value they hold.
 */
#include "src/app/data/XDataBank.h"


QIM_DEFINE_GUID(CLSID_XDataBank, 0x7D3A51C0, 0x1B2E, 0x4C8F, 0x9E, 0x21, 0x45, 0x0A, 0x6B, 0x3C, 0x10, 0x00);

// The names by which the section and the eight arrays are described as fields; an array missing
// here would not be part of the described data.
QIM_BEGIN_FIELDS(XDataBank)
QIM_FIELD(Uint8, Section, m_uSection, 0)
QIM_ARRAY_FIELD(Ctr, IntResources, m_IntResources)
QIM_ARRAY_FIELD(Ctr, UintResources, m_UintResources)
QIM_ARRAY_FIELD(Ctr, StringResources, m_StringResources)
QIM_ARRAY_FIELD(Ctr, FloatResources, m_FloatResources)
QIM_ARRAY_FIELD(Ctr, VectorResources, m_VectorResources)
QIM_ARRAY_FIELD(Ctr, ContainerResources, m_ContainerResources)
QIM_ARRAY_FIELD(Ctr, StringTableResources, m_StringTableResources)
QIM_ARRAY_FIELD(Ctr, ColorResources, m_ColorResources)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(XDataBank, XContainer, &CLSID_XDataBank)

namespace {

bool IsOfClass(XContainer* pObject, QimClass* pClass) { return ClassDerivesFrom(pObject->GetClass(), pClass); }

// The string-table class belongs to the scene unit; found by name, so that builds of the
// logic alone, which lack that unit, still link this one.
QimClass* StringTableClass() { return QimClass::FindByName("XStringTable", 0); }

// Returns whether the class matched, not whether the append worked; the outcome of the append goes
// to pResult, which stays untouched on a mismatch.
template <class Details>
bool Append(XMFArray<Details*>& array, XResourceDetails* pDetails, HRESULT* pResult)
{
    if (!IsOfClass(pDetails, Details::GetClassObject())) return false;
    *pResult = array.Append(static_cast<Details*>(pDetails));
    return true;
}

}  // namespace

HRESULT XDataBank::AddDetails(XResourceDetails* pDetails)
{
    if (!pDetails) return E_POINTER;
    // Stays the answer when no class matches. After a match it holds the array's own result, so a
    // failed append also ends the search and is returned.
    HRESULT hr = E_INVALIDARG;
    if (Append(m_IntResources, pDetails, &hr) || Append(m_UintResources, pDetails, &hr) ||
        Append(m_StringResources, pDetails, &hr) || Append(m_FloatResources, pDetails, &hr) ||
        Append(m_VectorResources, pDetails, &hr) || Append(m_ColorResources, pDetails, &hr))
        return hr;
    if (IsOfClass(pDetails, XContainerResourceDetails::GetClassObject())) {
        auto* details = static_cast<XContainerResourceDetails*>(pDetails);
        XContainer* value = details->GetValue();
        // Details without a value count as plain container details. The choice is made once, from
        // the value held at this moment.
        bool table = value && IsOfClass(value, StringTableClass());
        return (table ? m_StringTableResources : m_ContainerResources).Append(details);
    }
    return hr;
}
