/*
 * Supplies the defaults that every kind of graphical resource descriptor falls back on: reading
 * and writing the two common fields, counting live instances, and turning a file's scene byte into
 * a scene bin. Derived kinds run these steps first and add their own after them. Both the scene
 * lookup and the bundle totals go through the graphical resource manager and are skipped when
 * there is none.
 */
#include "src/app/resources/XBaseResourceDescriptor.h"

#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/serial/IXObjectStream.h"

QIM_DEFINE_GUID(IID_IXBaseResourceDescriptor, 0x6A41C2D0, 0x3B5E, 0x4F17, 0x8C, 0x02, 0x5E, 0x19, 0x7B, 0x24, 0x00, 0x01);
QIM_DEFINE_GUID(CLSID_XBaseResourceDescriptor, 0x6A41C2D0, 0x3B5E, 0x4F17, 0x8C, 0x02, 0x5E, 0x19, 0x7B, 0x24, 0x01, 0x01);

QIM_BEGIN_INTERFACE_MAP(XBaseResourceDescriptor)
QIM_INTERFACE_ENTRY(IID_IXBaseResourceDescriptor, IXBaseResourceDescriptor)
QIM_INTERFACE_ENTRY(IID_IXSerializable, IXSerializable)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXSerializable)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimFileClass, XBaseResourceDescriptor, XBaseResourceDescriptor, &CLSID_XBaseResourceDescriptor,
                       kClassKindPlain, nullptr, &QimCreateObject<XBaseResourceDescriptor>, &g_XAppUnit, 0)

HRESULT XBaseResourceDescriptor::Write(IXObjectOutputStream* pStream)
{
    pStream->WriteString(m_ResourceId, "ResourceId", false);
    pStream->WriteUint8(m_uSectionId, "SectionId", false);
    return S_OK;
}

HRESULT XBaseResourceDescriptor::Read(IXObjectInputStream* pStream)
{
    // The pass that releases references has nothing to do here, since this class holds none, so no
    // field is read.
    if (pStream->IsReleasingReferences()) return S_OK;
    HRESULT hr = pStream->ReadString(m_ResourceId, "ResourceId");
    if (hr < 0) return hr;
    hr = pStream->ReadUint8(&m_uSectionId, "SectionId");
    return hr < 0 ? hr : S_OK;
}

HRESULT XBaseResourceDescriptor::CreateInstance(IXResourceInstance**, uint8_t, uint32_t) { return E_FAIL; }

HRESULT XBaseResourceDescriptor::ReleaseInstance(IXResourceInstance*)
{
    CountInstance(-1);
    return S_OK;
}

// The sum is cut to 15 bits before it is merged, so a carry can't reach bit 15: 0x7FFF plus 1
// gives 0, and 0x8003 minus 1 gives 0x8002.
void XBaseResourceDescriptor::CountInstance(int32_t delta)
{
    const uint16_t count = static_cast<uint16_t>(m_uInstances + delta);
    m_uInstances = static_cast<uint16_t>((m_uInstances & ~kDescriptorInstanceMask) | (count & kDescriptorInstanceMask));
}

IXResourceInstance* XBaseResourceDescriptor::NextInstance(int32_t* pPosition)
{
    *pPosition = -1;
    return nullptr;
}

// m_uScene is both input and result, so a second call would look up a bin number as if it were a
// table index.
void XBaseResourceDescriptor::ResolveScene()
{
    if (XGraphicalResourceManager* m = GetGraphicalResourceManager()) m_uScene = m->ResolveSceneIndex(m_uScene);
    m_uState |= kDescriptorBound;
}

void XBaseResourceDescriptor::CountBundleInstance(uint8_t section, int32_t delta)
{
    if (XGraphicalResourceManager* m = GetGraphicalResourceManager()) m->CountBundleInstance(section, delta);
}
