/*
 * Attaches named extra values to any QimObjectBase without enlarging the object. The manager gives
 * each field a fixed offset in a common record layout, and an object gets a record of its own only
 * when a value is first set on it. The low bits of the object's flags word hold an index into the
 * manager's slot table, which leads to the record. Descriptors read and write through the manager,
 * which grows records on demand and takes them back through a global release hook. Reference
 * values are counted: the record owns one reference to each object it stores.
 */
#include "src/core/object/XDxFieldManager.h"

#include <cstring>

#include "src/core/serial/XPrimitiveTypeInfo.h"
#include "src/core/text/QimText.h"

QIM_DEFINE_GUID(IID_IXDxBoolDescriptor, 0x5B0E1A01, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x00, 0x10);
QIM_DEFINE_GUID(IID_IXDxInt32Descriptor, 0x5B0E1A01, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x00, 0x11);
QIM_DEFINE_GUID(IID_IXDxUint32Descriptor, 0x5B0E1A01, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x00, 0x12);
QIM_DEFINE_GUID(IID_IXDxRefDescriptor, 0x5B0E1A01, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x00, 0x13);
QIM_DEFINE_GUID(IID_IXDxFieldManager, 0x5B0E1A01, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x00, 0x14);
QIM_DEFINE_GUID(CLSID_XDxFieldManager, 0x5B0E1A01, 0x7C3D, 0x4F24, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x03, 0x02);

QIM_BEGIN_INTERFACE_MAP(XDxBoolDescriptor)
QIM_INTERFACE_ENTRY(IID_IXDxBoolDescriptor, IXDxBoolDescriptor)
QIM_END_INTERFACE_MAP()
QIM_BEGIN_INTERFACE_MAP(XDxInt32Descriptor)
QIM_INTERFACE_ENTRY(IID_IXDxInt32Descriptor, IXDxInt32Descriptor)
QIM_END_INTERFACE_MAP()
QIM_BEGIN_INTERFACE_MAP(XDxUint32Descriptor)
QIM_INTERFACE_ENTRY(IID_IXDxUint32Descriptor, IXDxUint32Descriptor)
QIM_END_INTERFACE_MAP()
QIM_BEGIN_INTERFACE_MAP(XDxRefDescriptor)
QIM_INTERFACE_ENTRY(IID_IXDxRefDescriptor, IXDxRefDescriptor)
QIM_END_INTERFACE_MAP()
QIM_BEGIN_INTERFACE_MAP(XDxFieldManager)
QIM_INTERFACE_ENTRY(IID_IXDxFieldManager, IXDxFieldManager)
QIM_END_INTERFACE_MAP()

// Descriptors are made by the manager only.
QIM_IMPLEMENT_ABSTRACT_CLASS(XDxBoolDescriptor, XDxBoolDescriptor, nullptr, kClassKindPlain, nullptr)
QIM_IMPLEMENT_ABSTRACT_CLASS(XDxInt32Descriptor, XDxInt32Descriptor, nullptr, kClassKindPlain, nullptr)
QIM_IMPLEMENT_ABSTRACT_CLASS(XDxUint32Descriptor, XDxUint32Descriptor, nullptr, kClassKindPlain, nullptr)
QIM_IMPLEMENT_ABSTRACT_CLASS(XDxRefDescriptor, XDxRefDescriptor, nullptr, kClassKindPlain, nullptr)
QIM_IMPLEMENT_SINGLETON_CLASS(XDxFieldManager, XDxFieldManager, &CLSID_XDxFieldManager, nullptr)

namespace {

// The release hook is a plain function that receives only the object, so it reaches the manager
// through this pointer; null makes the hook do nothing.
XDxFieldManager* s_pManager = nullptr;

// The record index takes the low 16 bits of the flags word, and index 0 means that the object has
// no record.
constexpr uint32_t kRecordIndexMask = 0xFFFFu;

uint32_t RecordIndex(const QimObjectBase* pObject) { return pObject->m_uFlags & kRecordIndexMask; }

// Keeps the top 8 bits of the flags word and clears bits 16-23.
void SetRecordIndex(QimObjectBase* pObject, uint32_t index)
{
    // For example, flags 0x12340005 with index 7 become 0x12000007.
    pObject->m_uFlags = (pObject->m_uFlags & 0xFF000000u) | (index & kRecordIndexMask);
}

void ReleaseFieldsOf(QimObjectBase* pObject)
{
    if (s_pManager) s_pManager->ReleaseObjectFields(pObject);
}

}  // namespace

// Descriptors

template <class I>
bool XDxDescriptorImpl<I>::IsUnset(QimObjectBase* pObject)
{
    uint32_t size = 0;
    if (pManager) pManager->GetRecordData(pObject, &size);
    // A field counts as set once the record reaches its end. Setting a field at a higher offset
    // therefore also ends the unset state of the fields before it, which then read as zero.
    // Without a manager the size stays 0 and every field is unset.
    return size < uOffset + GetValueSize();
}

template <class I, class T>
HRESULT XDxSetGetDescriptorImpl<I, T>::SetValue(QimObjectBase* pObject, T value)
{
    if (!this->pManager) return E_FAIL;
    // This may move the record's data, so the slot address is worked out only afterwards.
    uint8_t* data = this->pManager->EnsureRecord(pObject, this->uOffset + sizeof(T));
    if (!data) return E_FAIL;
    uint8_t* slot = data + this->uOffset;
    if constexpr (std::is_same_v<T, bool>) {
        *slot = value ? 1 : 0;
    } else if constexpr (std::is_same_v<T, IUnknown*>) {
        // The new value gains its reference before the old one loses its own, so storing the same
        // object again cannot end it. The slot is written before the release, because that release
        // can run code that reads this field or moves the record; the slot is not touched after
        // it.
        IUnknown* old;
        std::memcpy(&old, slot, sizeof(old));
        if (value) value->AddRef();
        std::memcpy(slot, &value, sizeof(value));
        if (old) old->Release();
    } else {
        std::memcpy(slot, &value, sizeof(value));
    }
    return S_OK;
}

template <class I, class T>
T XDxSetGetDescriptorImpl<I, T>::GetValue(QimObjectBase* pObject)
{
    uint32_t size = 0;
    const uint8_t* data = this->pManager ? this->pManager->GetRecordData(pObject, &size) : nullptr;
    // An object without a record reports size 0, so this test also covers the null data pointer. A
    // reference is returned without being counted for the caller.
    if (size < this->uOffset + sizeof(T)) return T{};
    if constexpr (std::is_same_v<T, bool>) {
        return data[this->uOffset] != 0;
    } else {
        T value;
        std::memcpy(&value, data + this->uOffset, sizeof(value));
        return value;
    }
}

// The manager

XDxFieldManager::XDxFieldManager()
{
    // Slot 0 is a placeholder that never holds a record, which leaves 0 free to mean "no record"
    // in the flags and "end of list" in the free chain.
    m_slots.push_back(Slot{nullptr, 0});
    s_pManager = this;
    g_pfnQimReleaseDxFields = &ReleaseFieldsOf;
}

XDxFieldManager::~XDxFieldManager()
{
    if (s_pManager == this) {
        // The hook is disabled before any value is released, so objects that end during the loops
        // below do not come back into a manager that is being taken apart.
        s_pManager = nullptr;
        g_pfnQimReleaseDxFields = nullptr;
    }
    // Objects that outlive the manager lose their values: first every owner forgets its
    // record (releasing a value below may end an owner), then the references are released.
    for (Slot& s : m_slots)
        if (s.pRecord) SetRecordIndex(s.pRecord->pOwner, 0);
    for (Slot& s : m_slots) {
        if (!s.pRecord) continue;
        for (XDxFieldState* field : m_states) {
            if (field->pType != &XBase::g_InterfaceTypeInfo || s.pRecord->uSize < field->uOffset + sizeof(IUnknown*))
                continue;
            IUnknown* value;
            std::memcpy(&value, s.pRecord->pData + field->uOffset, sizeof(value));
            if (value) value->Release();
        }
        QimFree(s.pRecord->pData);
        QimFree(s.pRecord);
    }
    // A descriptor may still be held elsewhere; with a null manager its SetValue returns E_FAIL
    // and its GetValue a zero value.
    for (XDxFieldState* field : m_states) field->pManager = nullptr;
}

IXDxFieldDescriptor* XDxFieldManager::FindField(const char* pName)
{
    // The field array and the state array run in parallel, so index i names the same field in
    // both. Names match without regard to case, which also makes AddField refuse a name that
    // differs only in case.
    for (uint32_t i = 0; i < m_fields.GetCount(); ++i)
        if (QimTextEqualNoCase(m_states[i]->name.c_str(), pName)) return m_fields[i];
    return nullptr;
}

IXDxFieldDescriptor* XDxFieldManager::GetField(uint32_t index)
{
    return index < m_fields.GetCount() ? m_fields[index] : nullptr;
}

template <class C>
C* XDxFieldManager::AddField(const char* pName, const XBase::TypeInfo* pType)
{
    if (!pName || FindField(pName)) return nullptr;
    uint32_t alignment = pType->GetAlignment();
    // Rounds the record size up to the type's alignment, which must be a power of two. With 1 byte
    // used and an alignment of 4, (1 + 3) & ~3 gives offset 4, and a 4-byte value brings the
    // record size to 8.
    uint32_t offset = (m_uRecordSize + alignment - 1) & ~(alignment - 1);
    uint32_t index = m_fields.GetCount();
    // Offsets and indexes are stored in 16 bits, so a field whose end would pass 0xFFFF is
    // refused.
    if (offset + pType->GetSize() > 0xFFFFu || index >= QimPtrArray<IXDxFieldDescriptor>::kMaxCapacity) return nullptr;
    C* field = QimNewObject<C>();
    if (!field) return nullptr;
    QimPtr<C> hold(field);
    field->name = pName;
    field->uIndex = static_cast<uint16_t>(index);
    field->uOffset = static_cast<uint16_t>(offset);
    field->pType = pType;
    field->pManager = this;
    // The layout size and the state array change only after the append succeeds, so a failed add
    // leaves the offsets of later fields as they were. Existing records are not resized; they grow
    // when a field beyond their end is set.
    if (!m_fields.Append(field)) return nullptr;
    m_states.push_back(field);
    m_uRecordSize = offset + pType->GetSize();
    return field;
}

IXDxBoolDescriptor* XDxFieldManager::AddBoolField(const char* pName)
{
    return AddField<XDxBoolDescriptor>(pName, &XBase::g_BooleanTypeInfo);
}

IXDxInt32Descriptor* XDxFieldManager::AddInt32Field(const char* pName)
{
    return AddField<XDxInt32Descriptor>(pName, &XBase::g_Int32TypeInfo);
}

IXDxUint32Descriptor* XDxFieldManager::AddUint32Field(const char* pName)
{
    return AddField<XDxUint32Descriptor>(pName, &XBase::g_Uint32TypeInfo);
}

IXDxRefDescriptor* XDxFieldManager::AddRefField(const char* pName)
{
    return AddField<XDxRefDescriptor>(pName, &XBase::g_InterfaceTypeInfo);
}

XDxFieldManager::Record* XDxFieldManager::FindRecord(const QimObjectBase* pObject) const
{
    uint32_t index = RecordIndex(pObject);
    if (index == 0 || index >= m_slots.size()) return nullptr;
    Record* record = m_slots[index].pRecord;
    // The owner must match as well, so an index in the flags that leads to another object's record
    // counts as no record.
    return record && record->pOwner == pObject ? record : nullptr;
}

const uint8_t* XDxFieldManager::GetRecordData(const QimObjectBase* pObject, uint32_t* pSize) const
{
    Record* record = FindRecord(pObject);
    *pSize = record ? record->uSize : 0;
    return record ? record->pData : nullptr;
}

XDxFieldManager::Record* XDxFieldManager::AllocateRecord(QimObjectBase* pObject)
{
    // Freed slots are reused first, the latest one freed coming first: after slots 2 and then 3
    // are given back, the next two records take 3 and then 2. The table grows only when this chain
    // is empty.
    uint32_t index = m_uFreeHead;
    if (index == 0 && m_slots.size() > kMaxRecords) return nullptr;  // every index is in use
    auto* record = static_cast<Record*>(QimMalloc(sizeof(Record)));
    if (!record) return nullptr;
    *record = Record{nullptr, 0, pObject};
    if (index != 0) {
        m_uFreeHead = m_slots[index].uNextFree;
        m_slots[index] = Slot{record, 0};
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.push_back(Slot{record, 0});
    }
    SetRecordIndex(pObject, index);
    return record;
}

bool XDxFieldManager::GrowRecord(Record* pRecord, uint32_t needed)
{
    auto* data = static_cast<uint8_t*>(QimMalloc(static_cast<int32_t>(needed)));
    if (!data) return false;
    // Callers pass a size above the present one. Going from 4 to 12 bytes copies 4 and clears 8;
    // the clearing matters because SetValue takes a nonzero reference slot for an object it must
    // release.
    if (pRecord->uSize) std::memcpy(data, pRecord->pData, pRecord->uSize);
    std::memset(data + pRecord->uSize, 0, needed - pRecord->uSize);
    QimFree(pRecord->pData);
    pRecord->pData = data;
    pRecord->uSize = needed;
    return true;
}

uint8_t* XDxFieldManager::EnsureRecord(QimObjectBase* pObject, uint32_t needed)
{
    // The returned address holds only until the record next grows or is released.
    Record* record = FindRecord(pObject);
    bool fresh = false;
    if (!record) {
        record = AllocateRecord(pObject);
        if (!record) return nullptr;
        fresh = true;
    }
    if (record->uSize < needed && !GrowRecord(record, needed)) {
        // Without this, a failed first set would leave the object occupying a slot with a record
        // of size 0.
        if (fresh) ReleaseObjectFields(pObject);  // the object keeps no empty record
        return nullptr;
    }
    return record->pData;
}

void XDxFieldManager::ReleaseObjectFields(QimObjectBase* pObject)
{
    Record* record = FindRecord(pObject);
    if (!record) return;
    // Releasing a value can end other objects, which give their own records back meanwhile;
    // this record stays in its slot until its values are gone.
    for (XDxFieldState* field : m_states) {
        // A record may be shorter than the full layout, so reference fields beyond its end are
        // skipped.
        if (field->pType != &XBase::g_InterfaceTypeInfo || record->uSize < field->uOffset + sizeof(IUnknown*)) continue;
        IUnknown* value;
        std::memcpy(&value, record->pData + field->uOffset, sizeof(value));
        // The slot is cleared before the release, so code that runs during it and reads this field
        // finds null, and a nested call for the same object does not release the value twice.
        std::memset(record->pData + field->uOffset, 0, sizeof(value));
        if (value) value->Release();
    }
    uint32_t index = RecordIndex(pObject);
    QimFree(record->pData);
    QimFree(record);
    // The slot joins the front of the free chain, and clearing the index in the flags makes later
    // lookups for this object find nothing.
    m_slots[index] = Slot{nullptr, m_uFreeHead};
    m_uFreeHead = index;
    SetRecordIndex(pObject, 0);
}

// The template bodies are defined in this source file, so each descriptor type used elsewhere has
// to be instantiated here; a new value type needs its own pair of lines.
template class XDxDescriptorImpl<IXDxBoolDescriptor>;
template class XDxDescriptorImpl<IXDxInt32Descriptor>;
template class XDxDescriptorImpl<IXDxUint32Descriptor>;
template class XDxDescriptorImpl<IXDxRefDescriptor>;
template class XDxSetGetDescriptorImpl<IXDxBoolDescriptor, bool>;
template class XDxSetGetDescriptorImpl<IXDxInt32Descriptor, int32_t>;
template class XDxSetGetDescriptorImpl<IXDxUint32Descriptor, uint32_t>;
template class XDxSetGetDescriptorImpl<IXDxRefDescriptor, IUnknown*>;
