/*
 * Gives each kind of resource details its class id and its table of serialisable fields, and
 * handles the reference counting of the one kind whose value is an object. The base table holds
 * the name and flags. Every derived class names XResourceDetails as its parent and adds a single
 * field called Value, so the kinds are told apart by their class and the type of that field, not
 * by its name. Only the container kind needs code beyond the tables.
 */
#include "src/app/data/XResourceDetails.h"

// The eight ids differ only in their last byte, 0x01 to 0x08, so a further kind needs a byte not
// used here.
QIM_DEFINE_GUID(CLSID_XResourceDetails, 0x7D3A51C0, 0x1B2E, 0x4C8F, 0x9E, 0x21, 0x45, 0x0A, 0x6B, 0x3C, 0x10, 0x01);
QIM_DEFINE_GUID(CLSID_XIntResourceDetails, 0x7D3A51C0, 0x1B2E, 0x4C8F, 0x9E, 0x21, 0x45, 0x0A, 0x6B, 0x3C, 0x10, 0x02);
QIM_DEFINE_GUID(CLSID_XUintResourceDetails, 0x7D3A51C0, 0x1B2E, 0x4C8F, 0x9E, 0x21, 0x45, 0x0A, 0x6B, 0x3C, 0x10, 0x03);
QIM_DEFINE_GUID(CLSID_XStringResourceDetails, 0x7D3A51C0, 0x1B2E, 0x4C8F, 0x9E, 0x21, 0x45, 0x0A, 0x6B, 0x3C, 0x10,
                0x04);
QIM_DEFINE_GUID(CLSID_XFloatResourceDetails, 0x7D3A51C0, 0x1B2E, 0x4C8F, 0x9E, 0x21, 0x45, 0x0A, 0x6B, 0x3C, 0x10, 0x05);
QIM_DEFINE_GUID(CLSID_XVectorResourceDetails, 0x7D3A51C0, 0x1B2E, 0x4C8F, 0x9E, 0x21, 0x45, 0x0A, 0x6B, 0x3C, 0x10,
                0x06);
QIM_DEFINE_GUID(CLSID_XContainerResourceDetails, 0x7D3A51C0, 0x1B2E, 0x4C8F, 0x9E, 0x21, 0x45, 0x0A, 0x6B, 0x3C, 0x10,
                0x07);
QIM_DEFINE_GUID(CLSID_XColorResourceDetails, 0x7D3A51C0, 0x1B2E, 0x4C8F, 0x9E, 0x21, 0x45, 0x0A, 0x6B, 0x3C, 0x10, 0x08);

// The numeric defaults in these tables match the member initialisers in the header; change both
// together.
QIM_BEGIN_FIELDS(XResourceDetails)
QIM_FIELD(String, Name, m_Name, "")
QIM_FIELD(Uint32, Flags, m_uFlags, 0)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(XResourceDetails, XContainer, &CLSID_XResourceDetails)

QIM_BEGIN_FIELDS(XIntResourceDetails)
QIM_FIELD(Int32, Value, m_iValue, 0)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(XIntResourceDetails, XResourceDetails, &CLSID_XIntResourceDetails)

QIM_BEGIN_FIELDS(XUintResourceDetails)
QIM_FIELD(Uint32, Value, m_uValue, 0)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(XUintResourceDetails, XResourceDetails, &CLSID_XUintResourceDetails)

QIM_BEGIN_FIELDS(XStringResourceDetails)
QIM_FIELD(String, Value, m_Value, "")
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(XStringResourceDetails, XResourceDetails, &CLSID_XStringResourceDetails)

QIM_BEGIN_FIELDS(XFloatResourceDetails)
QIM_FIELD(Float32, Value, m_fValue, 0.0f)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(XFloatResourceDetails, XResourceDetails, &CLSID_XFloatResourceDetails)

QIM_BEGIN_FIELDS(XVectorResourceDetails)
QIM_FIELD(Vector3f, Value, m_Value)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(XVectorResourceDetails, XResourceDetails, &CLSID_XVectorResourceDetails)

QIM_BEGIN_FIELDS(XContainerResourceDetails)
QIM_FIELD(Ctr, Value, m_pValue)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(XContainerResourceDetails, XResourceDetails, &CLSID_XContainerResourceDetails)

QIM_BEGIN_FIELDS(XColorResourceDetails)
QIM_FIELD(Color4ub, Value, m_Value)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(XColorResourceDetails, XResourceDetails, &CLSID_XColorResourceDetails)

XContainerResourceDetails::~XContainerResourceDetails()
{
    // Gives back the reference that SetValue took; the pointer is still null if no value was ever
    // set.
    if (m_pValue) m_pValue->Release();
}

// Null is allowed and just drops the current value.
void XContainerResourceDetails::SetValue(XContainer* pValue)
{
    // The new value is counted before the old one is released. If both are the same object and
    // these details hold its last reference, releasing first would destroy it before it could be
    // stored again.
    if (pValue) pValue->AddRef();
    XContainer* old = m_pValue;
    m_pValue = pValue;
    if (old) old->Release();
}
