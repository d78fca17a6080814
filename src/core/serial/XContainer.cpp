/*
 * Stores, loads and copies data objects by walking the field descriptors of their class, so
 * derived classes need no code of their own for it. Write and ReadThroughStream must visit the
 * same items in the same order, as a binary stream has no names to match them by. Clone creates an
 * object of the source's actual class and fills it through CopyFrom.
 */
#include "src/core/serial/XContainer.h"

QIM_DEFINE_GUID(CLSID_XContainer, 0x5B0E1A05, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x05, 0x00, 0x01);

QIM_BEGIN_FIELDS(XContainer)
QIM_END_FIELDS()

QIM_BEGIN_INTERFACE_MAP(XContainer)
QIM_INTERFACE_ENTRY(IID_IXSerializable, IXSerializable)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXSerializable)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CONTAINER_CLASS_EX(XContainer, XContainer, &CLSID_XContainer, kClassKindContainer,
                                 &XContainer::Create, &g_XCtrUnit, 0)

namespace {

// The internal flags as one byte: bits 24, 26 and 27 of the flags word in bits 0, 2 and 3.
uint8_t InternalFlagsByte(uint32_t flags) { return static_cast<uint8_t>((flags & kContainerInternalFlagsMask) >> 24); }

}  // namespace

HRESULT XContainer::Write(IXObjectOutputStream* pStream)
{
    uint8_t internalFlags = InternalFlagsByte(m_uFlags);
    pStream->WriteTag(kFileTag, 4, "Tag");
    // The third argument tells the stream that the value is the default; XBinaryObjectOut ignores
    // it and writes the byte anyway.
    pStream->WriteUint8(internalFlags, "InternalFlags", internalFlags == 0);
    pStream->WriteUint8(0, "UserFlags", true);
    pStream->WriteUint8(0, "DxFieldCount", true);
    for (XContainerClass* c = GetContainerClass(); !c->IsRoot(); c = c->GetContainerParent())
        for (uint32_t i = 0; i < c->GetFieldCount(); ++i) c->GetOwnField(i)->WriteField(pStream, this);
    return S_OK;
}

HRESULT XContainer::Read(IXObjectInputStream* pStream)
{
    // The stream decodes it itself or reads it through its calls.
    return pStream->ReadContainer(this);
}

HRESULT XContainer::ReadThroughStream(IXObjectInputStream* pStream)
{
    if (pStream->ReadTag(kFileTag, 4) < 0) return E_FAIL;
    // Starts from the current flags, so a stream that leaves the value untouched changes nothing.
    // SetInternalFlags drops bits outside the mask: a byte of 0xFF sets only 0x0D000000.
    uint8_t internalFlags = static_cast<uint8_t>(m_uFlags >> 24);
    HRESULT hr = pStream->ReadUint8(&internalFlags, "InternalFlags");
    if (hr < 0) return hr;
    SetInternalFlags(static_cast<uint32_t>(internalFlags) << 24);
    // Both bytes are read only to move past them; their values are dropped.
    uint8_t ignored = 0;
    if ((hr = pStream->ReadUint8(&ignored, "UserFlags")) < 0) return hr;
    if ((hr = pStream->ReadUint8(&ignored, "DxFieldCount")) < 0) return hr;
    for (XContainerClass* c = GetContainerClass(); !c->IsRoot(); c = c->GetContainerParent())
        for (uint32_t i = 0; i < c->GetFieldCount(); ++i)
            if ((hr = c->GetOwnField(i)->ReadField(pStream, this)) < 0) return hr;
    return S_OK;
}

IUnknown* XContainer::Create() { return QimCreateContainer<XContainer>(); }

XContainer* XContainer::Clone(XContainer* pObject)
{
    IUnknown* made = pObject->GetClass()->CreateInstance();
    if (!made) return nullptr;
    auto* copy = static_cast<XContainer*>(static_cast<IXSerializable*>(made));
    // Both objects have the same class, so the class check in CopyFrom passes.
    CopyFrom(copy, pObject);
    return copy;
}

HRESULT XContainer::CopyFrom(XContainer* pDestination, XContainer* pSource)
{
    if (!pDestination || !pSource) return E_POINTER;
    // The source's class must be the destination's or derive from it, so that every field of
    // the destination exists in the source at the same place.
    XContainerClass* cls = pDestination->GetContainerClass();
    // Climbs from the source's class towards the root. A derived source reaches a base
    // destination's class and is accepted; a base source never meets a derived destination's
    // class.
    XContainerClass* c = pSource->GetContainerClass();
    while (c != cls && !c->IsRoot()) c = c->GetContainerParent();
    if (c != cls) return E_INVALIDARG;
    if (pDestination == pSource) return S_OK;
    for (uint32_t i = cls->GetAllFieldCount(); i > 0; --i) {
        XFieldDescriptor* d = cls->GetField(i - 1);
        // An obsolete field has no member behind it: its table entry has offset 0 and no
        // accessors, so there is nothing to copy.
        if (!(d->GetFlags() & kFieldFlagObsolete)) d->CopyValue(pDestination, pSource, d);
    }
    // Flag bits outside the mask stay as the destination had them.
    pDestination->SetInternalFlags(pSource->GetInternalFlags());
    return S_OK;
}
