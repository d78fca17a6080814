/*
 * Keeps named, typed values in a fixed-size hash table and moves them to and from banks.
 * Registration goes through Admit, which finds or creates the descriptor for a name and checks
 * type, flags and group before the value is set; the typed getters go through Resource, which
 * hands out a descriptor only if its type matches. Both rest on the private Find, which probes the
 * table behind a small cache keyed by the address of the name. Update hooks come from a pool
 * allocated once, hang in a chain on their descriptor and return to the pool with their last
 * reference. Loading a bank feeds its entries through the same registration methods and gathers
 * failures in an error report.
 */
#include "src/app/data/XDataResourceManager.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "src/app/EngineLimits.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/storage/XReplacingFile.h"
#include "src/scene/shading/XStringTable.h"

QIM_DEFINE_GUID(CLSID_XDataResourceManager, 0x7D3A51C0, 0x1B2E, 0x4C8F, 0x9E, 0x21, 0x45, 0x0A, 0x6B, 0x3C, 0x20,
                0x00);
QIM_DEFINE_GUID(IID_IXDataResourceManager, 0x7D3A51C0, 0x1B2E, 0x4C8F, 0x9E, 0x21, 0x45, 0x0A, 0x6B, 0x3C, 0x20, 0x01);

QIM_BEGIN_INTERFACE_MAP(XDataResourceManager)
QIM_INTERFACE_ENTRY(IID_IXDataResourceManager, IXDataResourceManager)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXDataResourceManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SINGLETON_CLASS(XDataResourceManager, XDataResourceManager, &CLSID_XDataResourceManager, nullptr)

namespace {

// Also serves as a mark: AddError looks for it at the end of the text to see whether the report is
// already closed.
const char kTruncated[] = "\n\nTRUNCATED...\n";
const char kSeparator[] = "\n------------------------------------\n";

// Slots are 16-bit with 0xFFFF meaning none, and the modulo needs at least one slot.
uint32_t ClampCapacity(uint32_t n) { return std::clamp<uint32_t>(n, 1, kNoDataSlot - 1); }

bool EndsWith(const XString& text, const char* pTail)
{
    // The length is compared first; with a tail longer than the text, the unsigned subtraction
    // would wrap and memcmp would read far outside the buffer.
    size_t n = std::strlen(pTail);
    return text.GetLength() >= n && std::memcmp(text.c_str() + text.GetLength() - n, pTail, n) == 0;
}

}  // namespace

// ---- hooks

HRESULT UpdateHookInfo::QueryInterface(const GUID& riid, void** ppOut)
{
    // Answers to IUnknown alone. The output is cleared before the test, so a refused caller holds
    // null and not a stale pointer.
    if (!ppOut) return E_POINTER;
    *ppOut = nullptr;
    if (!QimGuidEqual(riid, IID_IUnknown)) return E_NOINTERFACE;
    AddRef();
    *ppOut = static_cast<IUnknown*>(this);
    return S_OK;
}

uint16_t UpdateHookInfo::AddRef()
{
    uint32_t count = GetRefCount();
    // One word carries both the count and the enabled bit, so the bit is masked out and put back
    // around the arithmetic. Counting must never change whether the hook is enabled.
    uCountAndEnabled = (uCountAndEnabled & kEnabled) | ((count + 1) & kCountMask);
    return static_cast<uint16_t>(count);
}

uint16_t UpdateHookInfo::Release()
{
    // At zero the memory is not freed, because the hook is an element of the manager's pool:
    // ReleaseHook unlinks it and makes it available again. A hook whose owner has been cut off by
    // the manager's destructor just stays at zero.
    uint32_t count = GetRefCount();
    if (count == 0) return 0;
    uCountAndEnabled = (uCountAndEnabled & kEnabled) | (count - 1);
    if (count == 1 && pOwner) pOwner->ReleaseHook(this);
    return static_cast<uint16_t>(count - 1);
}

void UpdateHookInfo::Reset()
{
    // Leaves uIndex and pOwner alone. They belong to the place in the pool and must survive from
    // one use to the next.
    pfnCallback = nullptr;
    uSlot = kNoDataSlot;
    pNext = nullptr;
    uUserValue = 0;
    uCountAndEnabled |= kEnabled;
}

void XDataResourceManager::ReleaseHook(UpdateHookInfo* pHook)
{
    // The hook must leave its chain before Reset, which wipes the uSlot needed to find the
    // resource and the pNext that links the chain. A hook on no resource has uSlot 0xFFFF, which
    // is above any capacity and so fails this test.
    if (pHook->uSlot < m_uCapacity)
        if (XDataResourceDescriptor* resource = At(pHook->uSlot)) resource->RemoveHook(pHook);
    pHook->Reset();
    m_pFreeHooks[m_uFreeHooks++] = pHook->uIndex;
}

// ---- life

XDataResourceManager::XDataResourceManager()
    : XDataResourceManager(ReadEngineLimit("DRM.MaxInstances", kDefaultCapacity),
                           ReadEngineLimit("DRM.MaxHooks", kDefaultHooks))
{
}

// The limits are cut to what 16-bit indices can name: with at most 65535 hooks the highest index
// is 65534, again leaving 0xFFFF free to mean none.
XDataResourceManager::XDataResourceManager(uint32_t capacity, uint32_t hooks)
    : m_uCapacity(ClampCapacity(capacity)),
      m_uFreeCount(m_uCapacity),
      m_uHookCount(std::min<uint32_t>(hooks, kNoDataSlot)),
      m_classResolver(this),
      m_fieldResolver(this)
{
    // The size fits int32_t at the largest capacity: 65534 pointers of 8 bytes are 524272 bytes.
    m_ppTable = static_cast<XDataResourceDescriptor**>(QimMalloc(static_cast<int32_t>(m_uCapacity * sizeof(void*))));
    // One bit per slot, rounded up to whole words: 32 slots take one word, 33 take (33 + 31) / 32
    // = 2.
    uint32_t words = (m_uCapacity + 31) / 32;
    m_pDeleted = static_cast<uint32_t*>(QimMalloc(static_cast<int32_t>(words * sizeof(uint32_t))));
    if (m_uHookCount) {
        m_pHooks = static_cast<UpdateHookInfo*>(QimMalloc(static_cast<int32_t>(m_uHookCount * sizeof(UpdateHookInfo))));
        m_pFreeHooks = static_cast<uint16_t*>(QimMalloc(static_cast<int32_t>(m_uHookCount * sizeof(uint16_t))));
    }
    if (!m_ppTable || !m_pDeleted || (m_uHookCount && (!m_pHooks || !m_pFreeHooks))) {
        // Without memory the manager holds nothing: every registration finds the table full.
        QimFree(m_ppTable);
        QimFree(m_pDeleted);
        QimFree(m_pHooks);
        QimFree(m_pFreeHooks);
        m_ppTable = nullptr;
        m_pDeleted = nullptr;
        m_pHooks = nullptr;
        m_pFreeHooks = nullptr;
        m_uCapacity = 0;
        m_uFreeCount = 0;
        m_uHookCount = 0;
    }
    // After a failed allocation the counts are 0, so these fills and the loop below never touch
    // the null pointers.
    std::fill_n(m_ppTable, m_uCapacity, nullptr);
    std::fill_n(m_pDeleted, (m_uCapacity + 31) / 32, 0u);
    for (uint32_t i = 0; i < m_uHookCount; ++i) {
        // QimMalloc gives raw memory, so each hook is constructed in place before its fields are
        // set.
        UpdateHookInfo* hook = new (&m_pHooks[i]) UpdateHookInfo();
        hook->uIndex = static_cast<uint16_t>(i);
        hook->pOwner = this;
        // The free list is a stack of indices filled in ascending order. With three hooks it holds
        // 0, 1, 2, and AddUpdateHook takes 2 first.
        m_pFreeHooks[i] = static_cast<uint16_t>(i);
    }
    m_uFreeHooks = m_uHookCount;
    ClearCache();
}

XDataResourceManager* XDataResourceManager::CreateWithLimits(uint32_t capacity, uint32_t hooks)
{
    // Builds an instance with explicit limits instead of the configured ones. It does by hand the
    // steps of allocating, constructing and linking to the class object, then adds the reference
    // that the caller must release.
    void* mem = QimNew(static_cast<int32_t>(sizeof(XDataResourceManager)));
    if (!mem) return nullptr;
    auto* manager = new (mem) XDataResourceManager(capacity, hooks);
    QimClass::LinkInstance(GetClassObject(), manager);
    manager->AddRef();
    return manager;
}

XDataResourceManager::~XDataResourceManager()
{
    // The descriptors are let go while the hook pool still stands, since their chains point into
    // it.
    Shutdown();
    // A hook still held by its user outlives the pool: the block stays, cut off from it.
    bool held = false;
    for (uint32_t i = 0; i < m_uHookCount; ++i) {
        m_pHooks[i].pOwner = nullptr;
        held = held || m_pHooks[i].GetRefCount() != 0;
    }
    if (!held) QimFree(m_pHooks);
    QimFree(m_pFreeHooks);
    QimFree(m_ppTable);
    QimFree(m_pDeleted);
}

HRESULT XDataResourceManager::Initialise()
{
    // A second call fails until Shutdown clears the flag. Registration and look-up do not consult
    // the flag.
    if (m_bInitialised) return E_FAIL;
    m_bInitialised = 1;
    return S_OK;
}

HRESULT XDataResourceManager::QueryInitialised() { return m_bInitialised ? E_NOTIMPL : E_FAIL; }

HRESULT XDataResourceManager::Shutdown()
{
    // Each slot is emptied before its descriptor is released, so that code run by the release
    // cannot find a dying object through the table. A descriptor that somebody else still
    // references lives on outside it. Running this again, as the destructor does after an explicit
    // call, finds only empty slots.
    for (uint32_t i = 0; i < m_uCapacity; ++i) {
        XDataResourceDescriptor* resource = m_ppTable[i];
        m_ppTable[i] = nullptr;
        if (resource) resource->Release();
    }
    ClearCache();
    m_bInitialised = 0;
    m_uFreeCount = m_uCapacity;
    return S_OK;
}

XDataResourceManager* GetDataResourceManager()
{
    // Tested first because asking for the instance is only meaningful while one exists. A null
    // service stays null through both casts, so callers must be ready for null in either case.
    if (!Qimmo::Exists()) return nullptr;
    IUnknown* service = Qimmo::GetInstance()->GetService(CLSID_XDataResourceManager);
    return static_cast<XDataResourceManager*>(static_cast<IXDataResourceManager*>(service));
}

// ---- look-up

uint32_t XDataResourceManager::HashName(const char* pName)
{
    // Shifts in four bits per character and folds the top four bits back into bits 4 to 7, so the
    // result stays below 0x10000000. "ab" gives 0x61, then 0x610 + 0x62 = 0x672.
    uint32_t h = 0;
    for (const char* p = pName; *p; ++p) {
        // Bytes from 0x80 up count as negative on every platform, whatever the signedness of plain
        // char. A lone 0xE9 becomes 0xFFFFFFE9, and the folding below turns it into 0x0FFFFF19.
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
        uint32_t g = h & 0xF0000000u;
        if (g) h = (h ^ g) ^ (g >> 24);
    }
    return h;
}

void XDataResourceManager::ClearCache()
{
    // Run after a slot has been emptied or a resource moved, so that no entry keeps pointing at a
    // former slot.
    for (CacheEntry& e : m_cache) e = CacheEntry{nullptr, kNoDataSlot};
}

XDataResourceManager::LookUp XDataResourceManager::Find(const char* pName)
{
    LookUp result;
    // The capacity is 0 when the constructor could not get its memory, and the modulo below would
    // then divide by zero. A null name gets the same answer as a full table: neither a slot found
    // nor one to insert at.
    if (!pName || m_uCapacity == 0) return result;
    // Adds up the four low bytes of the address and keeps eight bits: 0x12340 gives 0x40 + 0x23 +
    // 0x01 = 0x64. Different addresses may share an entry; the full pointer is compared next, so a
    // clash costs only a probe of the table.
    uint32_t p = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pName));
    CacheEntry& cached = m_cache[(p + (p >> 8) + (p >> 16) + (p >> 24)) & 0xFF];
    // The same address proves little, since a caller may reuse a buffer for another name or the
    // slot may have changed hands. The entry therefore counts only if the resource now in that
    // slot really bears this name.
    if (cached.pName == pName && cached.uSlot < m_uCapacity && At(cached.uSlot) &&
        std::strcmp(At(cached.uSlot)->GetName(), pName) == 0) {
        result.uFound = cached.uSlot;
        return result;
    }
    // Linear probing that wraps at the end of the table and stops after one full round. With 8
    // slots and a hash landing on 6, the order is 6, 7, 0, 1 and so on.
    uint32_t slot = HashName(pName) % m_uCapacity;
    for (uint32_t probes = 0; probes < m_uCapacity; ++probes, slot = (slot + 1) % m_uCapacity) {
        XDataResourceDescriptor* resource = At(static_cast<uint16_t>(slot));
        if (resource) {
            if (std::strcmp(resource->GetName(), pName) != 0) continue;
            result.uFound = static_cast<uint16_t>(slot);
            cached = CacheEntry{pName, result.uFound};
            return result;
        }
        // A vacated slot must not end the search, because a name once pushed past it still sits
        // further on. It is not offered for insertion either; only a slot that is empty and
        // unmarked is.
        if (IsDeleted(slot)) continue;
        result.uInsert = static_cast<uint16_t>(slot);
        return result;
    }
    return result;  // full: neither found nor a place for it
}

XDataResourceDescriptor* XDataResourceManager::Resource(const char* pName, uint32_t type)
{
    // The type test is what makes the unchecked static_cast in the getters valid. An unknown name
    // and a name of another type both give null.
    LookUp l = Find(pName);
    if (l.uFound == kNoDataSlot) return nullptr;
    XDataResourceDescriptor* resource = At(l.uFound);
    return resource->GetType() == type ? resource : nullptr;
}

// Remove and Rename ask this first, so that a descriptor obtained through GetNext or the public
// Find is not pulled from under its holder.
bool XDataResourceManager::IsReferencedElsewhere(XDataResourceDescriptor* pResource)
{
    // The table's reference and the probe's own: anything more is someone else's.
    pResource->AddRef();
    bool elsewhere = pResource->GetRefCount() != 2;
    pResource->Release();
    return elsewhere;
}

void XDataResourceManager::Vacate(uint16_t slot)
{
    // The mark keeps the probe chains through this slot intact. The release comes last because it
    // may destroy the descriptor. The cache is left as it is, so callers clear it themselves.
    XDataResourceDescriptor* resource = m_ppTable[slot];
    m_ppTable[slot] = nullptr;
    MarkDeleted(slot);
    if (resource) resource->Release();
}

// ---- registration

HRESULT XDataResourceManager::Admit(const char* pName, uint32_t type, uint8_t group, uint32_t flags,
                                    XDataResourceDescriptor** ppResource, bool* pCreated)
{
    *ppResource = nullptr;
    *pCreated = false;
    // Finds the descriptor for a name or creates one, and decides whether the caller may write to
    // it. On success *ppResource is borrowed from the table, and *pCreated tells the caller
    // whether the flags are still to be set.
    if (!pName) return E_POINTER;
    LookUp l = Find(pName);
    if (l.uFound == kNoDataSlot) {
        if (l.uInsert == kNoDataSlot) return E_FAIL;
        XDataResourceDescriptor* resource = XDataResourceDescriptor::Create(type);
        if (!resource) return E_FAIL;
        // This is the table's own reference, which Vacate or Shutdown gives back.
        resource->AddRef();
        m_ppTable[l.uInsert] = resource;
        resource->SetName(pName);
        resource->SetGroup(group);
        --m_uFreeCount;
        *ppResource = resource;
        *pCreated = true;
        return S_OK;
    }
    XDataResourceDescriptor* resource = At(l.uFound);
    bool container = type == kDataContainer;
    // An existing name may be overwritten only with kDataUpdate. For containers the same condition
    // is tested at the end, after the type and group have been dealt with.
    if (!container && !(flags & kDataUpdate)) return E_FAIL;
    if (resource->GetType() != type) return E_FAIL;
    // Take a resource in group 3 and a call with group 5. Without either flag the groups differ
    // and the call fails; kDataKeepGroup replaces 5 by 3 and passes; kDataMoveGroup moves the
    // resource to 5 and passes. With both flags the group stays 3.
    if (flags & kDataKeepGroup) group = resource->GetGroup();
    if (flags & kDataMoveGroup) resource->SetGroup(group);
    if (group != resource->GetGroup()) return E_FAIL;
    if (container && !(flags & kDataUpdate)) return E_FAIL;
    *ppResource = resource;
    return S_OK;
}

// Common path of the single-value registrations. Kind must be the descriptor class that belongs to
// type, because the cast below is not checked; Admit guarantees only that the stored type equals
// the one passed.
template <class Kind, class Value>
HRESULT XDataResourceManager::RegisterValue(const char* pName, uint32_t type, Value value, uint8_t group,
                                            uint32_t flags, uint32_t newFlagsMask)
{
    XDataResourceDescriptor* resource;
    bool created;
    HRESULT hr = Admit(pName, type, group, flags, &resource, &created);
    if (QIM_FAILED(hr)) return hr;
    hr = static_cast<Kind*>(resource)->SetValue(value);
    // Flags are stored only when the resource is new; an update leaves the old ones. A new
    // resource also turns any success code from SetValue into S_OK, while an update passes the
    // code on unchanged.
    if (created) {
        resource->SetFlags(flags & newFlagsMask);
        return QIM_FAILED(hr) ? hr : S_OK;
    }
    return hr;
}

HRESULT XDataResourceManager::RegisterInt32(const char* pName, int32_t value, uint8_t group, uint32_t flags)
{
    return RegisterValue<XIntResource>(pName, kDataInt32, value, group, flags, ~kDataUpdate);
}

HRESULT XDataResourceManager::RegisterUint32(const char* pName, uint32_t value, uint8_t group, uint32_t flags)
{
    return RegisterValue<XUintResource>(pName, kDataUint32, value, group, flags, ~kDataUpdate);
}

HRESULT XDataResourceManager::RegisterFloat32(const char* pName, float value, uint8_t group, uint32_t flags)
{
    return RegisterValue<XFloatResource>(pName, kDataFloat32, value, group, flags, ~kDataUpdate);
}

HRESULT XDataResourceManager::RegisterVector(const char* pName, const XMath::XVector3f* pValue, uint8_t group,
                                             uint32_t flags)
{
    if (!pValue) return E_POINTER;
    return RegisterValue<XVectorResource>(pName, kDataVector, pValue, group, flags, ~kDataUpdate);
}

HRESULT XDataResourceManager::RegisterString(const char* pName, const char* pValue, uint8_t group, uint32_t flags)
{
    XString text;
    // A null value is registered as empty text. If the copy cannot be made, the call ends before
    // the table is touched.
    if (!text.Assign(pValue ? pValue : "")) return E_FAIL;
    return RegisterText(pName, text, group, flags);
}

HRESULT XDataResourceManager::RegisterText(const char* pName, const XString& text, uint8_t group, uint32_t flags)
{
    // Value is spelled out as a reference because deduction would choose XString and pass it by
    // value. The mask also drops the two group flags, which direct one registration and are not
    // stored as properties of the string.
    return RegisterValue<XStringResource, const XString&>(pName, kDataString, text, group, flags,
                                                          ~(kDataUpdate | kDataKeepGroup | kDataMoveGroup));
}

HRESULT XDataResourceManager::RegisterColor(const char* pName, const XMath::XColor4ub* pValue, uint8_t group,
                                            uint32_t flags)
{
    if (!pValue) return E_POINTER;
    return RegisterValue<XColorResource>(pName, kDataColor, pValue, group, flags, ~kDataUpdate);
}

HRESULT XDataResourceManager::RegisterStringTable(const char* pName, XStringTable* pValue, uint8_t group,
                                                  uint32_t flags)
{
    QimPtr<XContainer> given(pValue);  // a table nobody holds ends with this call
    return RegisterValue<XStringTableResource>(pName, kDataStringTable, pValue, group, flags, ~kDataUpdate);
}

HRESULT XDataResourceManager::RegisterContainer(const char* pName, XContainer* pValue, uint8_t group, uint32_t flags)
{
    QimPtr<XContainer> given(pValue);  // an object nobody holds ends with this call
    // Null is allowed and empties the resource further down; any other object must be of a
    // container class before it gets near the table.
    if (pValue && !XContainerClass::IsContainerClass(pValue->GetClass())) return E_FAIL;
    XDataResourceDescriptor* descriptor;
    bool created;
    HRESULT hr = Admit(pName, kDataContainer, group, flags, &descriptor, &created);
    if (QIM_FAILED(hr)) return hr;
    auto* resource = static_cast<XContainerResource*>(descriptor);
    // Unlike the other kinds, a container stores its flags unmasked, kDataUpdate included.
    if (created) resource->SetFlags(flags);
    if (!pValue) {
        resource->KeepValue(nullptr);
        return S_OK;
    }
    XContainer* held = resource->GetValue();
    // With this flag the resource takes the caller's object itself, so the two share it from then
    // on. Without it the contents are copied into an object of the resource's own, and later
    // changes to the caller's object do not show.
    if (flags & kDataKeepObject) {
        if (held && held->GetClass() != pValue->GetClass()) return E_FAIL;
        resource->KeepValue(pValue);
        return S_OK;
    }
    // The copy goes into the object already held, so its class must be exactly that of the source.
    // Anyone who has the held object therefore sees the new contents in place.
    if (held && held->GetClass() != pValue->GetClass()) return E_FAIL;
    // Nothing held yet: an empty instance of the source's class is made to receive the copy.
    if (!held) {
        QimPtr<IUnknown> made = pValue->GetClass()->CreateInstance();
        if (!made) return E_FAIL;
        resource->KeepValue(static_cast<XContainer*>(static_cast<IXSerializable*>(made.get())));
    }
    hr = XContainer::CopyFrom(resource->BeginChange(), pValue);
    if (QIM_FAILED(hr)) return hr;
    resource->EndChange();  // a change answers 0, whatever the hooks say
    return S_OK;
}

namespace {

// Registers each record through the slot of its type; the last failure, else 0.
template <class T, class Fn>
HRESULT RegisterRecords(const XDataResourceRecord<T>* pRecords, uint32_t count, Fn&& registerOne)
{
    // An empty table may come with a null pointer; null with a count may not.
    if (!pRecords && count) return E_POINTER;
    HRESULT result = S_OK;
    for (uint32_t i = 0; i < count; ++i) {
        HRESULT hr = registerOne(pRecords[i]);
        // One bad record does not stop the rest, and a later success does not hide it: results of
        // 0, E_FAIL, E_POINTER, 0 give E_POINTER.
        if (QIM_FAILED(hr)) result = hr;
    }
    return result;
}

}  // namespace

HRESULT XDataResourceManager::RegisterInt32Table(const XDataResourceRecord<int32_t>* pRecords, uint32_t count)
{
    return RegisterRecords(pRecords, count, [this](const auto& r) {
        return RegisterInt32(r.name.c_str(), r.value, r.group, r.flags);
    });
}

HRESULT XDataResourceManager::RegisterUint32Table(const XDataResourceRecord<uint32_t>* pRecords, uint32_t count)
{
    return RegisterRecords(pRecords, count, [this](const auto& r) {
        return RegisterUint32(r.name.c_str(), r.value, r.group, r.flags);
    });
}

HRESULT XDataResourceManager::RegisterFloat32Table(const XDataResourceRecord<float>* pRecords, uint32_t count)
{
    return RegisterRecords(pRecords, count, [this](const auto& r) {
        return RegisterFloat32(r.name.c_str(), r.value, r.group, r.flags);
    });
}

HRESULT XDataResourceManager::RegisterVectorTable(const XDataResourceRecord<XMath::XVector3f>* pRecords,
                                                  uint32_t count)
{
    return RegisterRecords(pRecords, count, [this](const auto& r) {
        return RegisterVector(r.name.c_str(), &r.value, r.group, r.flags);
    });
}

HRESULT XDataResourceManager::RegisterStringTable(const XDataResourceRecord<const char*>* pRecords, uint32_t count)
{
    return RegisterRecords(pRecords, count, [this](const auto& r) {
        return RegisterString(r.name.c_str(), r.value, r.group, r.flags);
    });
}

HRESULT XDataResourceManager::RegisterContainerTable(const XDataResourceRecord<const GUID*>* pRecords, uint32_t count)
{
    return RegisterRecords(pRecords, count, [this](const auto& r) {
        // A null GUID pointer registers the name with no object in it.
        XContainer* object = nullptr;
        if (r.value) {
            // Only a container class may make the value; anything else is refused unmade.
            QimClass* cls = Qimmo::GetInstance()->FindClass(*r.value);
            if (!cls || !XContainerClass::IsContainerClass(cls)) return E_FAIL;
            IUnknown* made = QimCreateInstance(*r.value);
            if (!made) return E_FAIL;
            // No release is needed here, because RegisterContainer holds the object for the length
            // of its call and lets it go if nobody else keeps it.
            object = static_cast<XContainer*>(static_cast<IXSerializable*>(made));
        }
        return RegisterContainer(r.name.c_str(), object, r.group, r.flags);
    });
}

HRESULT XDataResourceManager::RegisterStringTableTable(const XDataResourceRecord<const GUID*>* pRecords,
                                                       uint32_t count)
{
    return RegisterRecords(pRecords, count, [this](const auto& r) {
        return RegisterStringTable(r.name.c_str(), static_cast<XStringTable*>(nullptr), r.group, r.flags);
    });
}

HRESULT XDataResourceManager::RegisterColorTable(const XDataResourceRecord<XMath::XColor4ub>* pRecords, uint32_t count)
{
    return RegisterRecords(pRecords, count, [this](const auto& r) {
        return RegisterColor(r.name.c_str(), &r.value, r.group, r.flags);
    });
}

// ---- removal, renaming, enumeration

HRESULT XDataResourceManager::Remove(const char* pName)
{
    LookUp l = Find(pName);
    // An unknown name and a resource still referenced elsewhere give the same E_FAIL, and nothing
    // is changed in either case.
    if (l.uFound == kNoDataSlot || IsReferencedElsewhere(At(l.uFound))) return E_FAIL;
    Vacate(l.uFound);
    ClearCache();
    return S_OK;
}

HRESULT XDataResourceManager::Rename(const char* pOldName, const char* pNewName)
{
    LookUp from = Find(pOldName);
    if (from.uFound == kNoDataSlot) return E_FAIL;
    XDataResourceDescriptor* resource = At(from.uFound);
    if (IsReferencedElsewhere(resource)) return E_FAIL;
    // Looked up while the resource still occupies its old slot, so the place found is always a
    // different one. Renaming to a name in use, including the resource's own, fails here, as does
    // a null name; nothing has been altered up to this point.
    LookUp to = Find(pNewName);
    if (to.uFound != kNoDataSlot || to.uInsert == kNoDataSlot) return E_FAIL;
    // Keeps the descriptor alive through the release in Vacate, and then becomes the table's
    // reference for the new slot. The count ends where it began.
    resource->AddRef();
    Vacate(from.uFound);
    m_ppTable[to.uInsert] = resource;
    resource->SetName(pNewName);
    // The hooks follow their resource, so that releasing one still finds its chain.
    for (UpdateHookInfo* hook = resource->GetFirstHook(); hook; hook = hook->pNext) hook->uSlot = to.uInsert;
    ClearCache();
    return S_OK;
}

HRESULT XDataResourceManager::CheckResources()
{
    // Reads the name and value of each occupied slot and drops the results. The walk ends with
    // E_FAIL at the first type the switch does not list.
    for (uint32_t i = 0; i < m_uCapacity; ++i) {
        XDataResourceDescriptor* r = m_ppTable[i];
        if (!r) continue;
        switch (r->GetType()) {
        case kDataInt32: static_cast<void>(static_cast<XIntResource*>(r)->GetValue()); break;
        case kDataUint32: static_cast<void>(static_cast<XUintResource*>(r)->GetValue()); break;
        case kDataFloat32: static_cast<void>(static_cast<XFloatResource*>(r)->GetValue()); break;
        case kDataVector: static_cast<void>(static_cast<XVectorResource*>(r)->GetValue()); break;
        case kDataString: static_cast<void>(static_cast<XStringResource*>(r)->GetValue()); break;
        case kDataContainer: static_cast<void>(static_cast<XContainerResource*>(r)->GetValue()); break;
        default: return E_FAIL;
        }
        static_cast<void>(r->GetName());
    }
    return S_OK;
}

uint32_t XDataResourceManager::GetNext(uint32_t* pPosition, IXDataResourceDescriptor** ppResource)
{
    // Steps through the table in slot order, which follows the hash and not the names. Start with
    // *pPosition at 0: with resources in slots 2 and 5, the calls leave 3, then 6, and the third
    // returns 0 with both outputs unchanged. Each descriptor returned carries a reference the
    // caller must release.
    if (!pPosition || !ppResource) return 0;
    for (uint32_t i = *pPosition; i < m_uCapacity; ++i) {
        if (!m_ppTable[i]) continue;
        m_ppTable[i]->AddRef();
        *ppResource = m_ppTable[i];
        *pPosition = i + 1;
        return 1;
    }
    return 0;
}

HRESULT XDataResourceManager::Find(const char* pName, IXDataResourceDescriptor** ppResource)
{
    // *ppResource must be null or a valid descriptor on entry, because a failed look-up releases
    // what it holds. A found descriptor comes with a reference, and until that is released Remove
    // and Rename refuse the name.
    if (!ppResource) return E_POINTER;
    LookUp l = Find(pName);
    if (l.uFound == kNoDataSlot) {
        if (*ppResource) (*ppResource)->Release();
        *ppResource = nullptr;
        return E_FAIL;
    }
    At(l.uFound)->AddRef();
    *ppResource = At(l.uFound);
    return S_OK;
}

HRESULT XDataResourceManager::AddUpdateHook(const char* pName, XDataResourceCallback pfnCallback, uint64_t userValue,
                                            UpdateHookInfo** ppHook)
{
    // *ppHook must be null or a live hook on entry, since the new hook replaces it. The caller
    // owns the one reference; releasing it takes the hook off the resource.
    if (!ppHook) return E_POINTER;
    LookUp l = Find(pName);
    if (l.uFound == kNoDataSlot) return E_FAIL;
    if (m_uFreeHooks == 0) return E_FAIL;
    UpdateHookInfo* hook = &m_pHooks[m_pFreeHooks[--m_uFreeHooks]];
    // The new hook is taken from the pool before the old one is released, so the old one cannot go
    // back and be handed out again in the same call.
    hook->AddRef();
    if (*ppHook) (*ppHook)->Release();
    *ppHook = hook;
    // The fields are filled in before AddHook puts the hook into the resource's chain, so it is
    // never linked half set. uSlot is what later leads ReleaseHook back to this resource.
    hook->pfnCallback = pfnCallback;
    hook->uSlot = l.uFound;
    hook->uUserValue = userValue;
    hook->pNext = nullptr;
    return At(l.uFound)->AddHook(hook);
}

// ---- getters

HRESULT XDataResourceManager::GetInt32(const char* pName, int32_t* pValue)
{
    // This and the typed getters below follow one pattern: an unknown name, a resource of another
    // type and a null output pointer all give E_FAIL, and the output is not written.
    auto* r = static_cast<XIntResource*>(Resource(pName, kDataInt32));
    if (!r || !pValue) return E_FAIL;
    *pValue = r->GetValue();
    return S_OK;
}

HRESULT XDataResourceManager::GetUint32(const char* pName, uint32_t* pValue)
{
    auto* r = static_cast<XUintResource*>(Resource(pName, kDataUint32));
    if (!r || !pValue) return E_FAIL;
    *pValue = r->GetValue();
    return S_OK;
}

HRESULT XDataResourceManager::GetFloat32(const char* pName, float* pValue)
{
    auto* r = static_cast<XFloatResource*>(Resource(pName, kDataFloat32));
    if (!r || !pValue) return E_FAIL;
    *pValue = r->GetValue();
    return S_OK;
}

HRESULT XDataResourceManager::GetVector(const char* pName, XMath::XVector3f* pValue)
{
    auto* r = static_cast<XVectorResource*>(Resource(pName, kDataVector));
    if (!r || !pValue) return E_FAIL;
    *pValue = *r->GetValue();
    return S_OK;
}

HRESULT XDataResourceManager::GetString(const char* pName, const char** ppValue)
{
    // The caller gets a bare pointer and no copy, so it is good only as long as the text it points
    // to.
    auto* r = static_cast<XStringResource*>(Resource(pName, kDataString));
    if (!r || !ppValue) return E_FAIL;
    *ppValue = r->GetValue().c_str();
    return S_OK;
}

HRESULT XDataResourceManager::GetContainer(const char* pName, XContainer** ppValue)
{
    // No reference is added here; a caller that keeps the container beyond the next change to the
    // resource must take its own.
    auto* r = static_cast<XContainerResource*>(Resource(pName, kDataContainer));
    if (!r || !ppValue) return E_FAIL;
    *ppValue = r->GetValue();
    return S_OK;
}

HRESULT XDataResourceManager::GetStringTable(const char* pName, XStringTable** ppValue)
{
    auto* r = static_cast<XStringTableResource*>(Resource(pName, kDataStringTable));
    if (!r || !ppValue) return E_FAIL;
    *ppValue = static_cast<XStringTable*>(r->GetValue());
    return S_OK;
}

HRESULT XDataResourceManager::GetColor(const char* pName, XMath::XColor4ub* pValue)
{
    auto* r = static_cast<XColorResource*>(Resource(pName, kDataColor));
    if (!r || !pValue) return E_FAIL;
    *pValue = *r->GetValue();
    return S_OK;
}

HRESULT XDataResourceManager::GetType(const char* pName, uint32_t* pType)
{
    // Null is refused before the search, because the output is written on failure too: an unknown
    // name gives kDataUndefined along with E_FAIL.
    if (!pType) return E_POINTER;
    LookUp l = Find(pName);
    if (l.uFound == kNoDataSlot) {
        *pType = kDataUndefined;
        return E_FAIL;
    }
    *pType = At(l.uFound)->GetType();
    return S_OK;
}

// ---- banks

template <class Wanted>
HRESULT XDataResourceManager::BuildBank(Wanted&& wanted, bool byName, XDataBank** ppBank)
{
    *ppBank = nullptr;
    // Borrowed pointers, good because the table is not changed before the bank is filled.
    std::vector<XDataResourceDescriptor*> chosen;
    for (uint32_t i = 0; i < m_uCapacity; ++i)
        if (m_ppTable[i] && wanted(m_ppTable[i])) chosen.push_back(m_ppTable[i]);
    // Sorting makes the order in a saved bank depend on the names alone, not on the capacity or on
    // the order of registration. Without it the entries come in slot order.
    if (byName)
        std::sort(chosen.begin(), chosen.end(), [](XDataResourceDescriptor* a, XDataResourceDescriptor* b) {
            return std::strcmp(a->GetName(), b->GetName()) < 0;  // strcmp orders as unsigned bytes
        });
    QimPtr<XDataBank> bank = QimNewContainer<XDataBank>();
    if (!bank) return E_FAIL;
    // If one entry cannot be added, the smart pointer drops the partly filled bank and the
    // caller's pointer stays null.
    for (XDataResourceDescriptor* r : chosen) {
        HRESULT hr = bank->AddDetails(r->GetDetails());
        if (QIM_FAILED(hr)) return hr;
    }
    *ppBank = bank.Detach();
    return S_OK;
}

HRESULT XDataResourceManager::ExportGroup(IXObjectOutputStream* pWriter, uint8_t group)
{
    if (!pWriter) return E_POINTER;
    QimPtr<XDataBank> bank;
    HRESULT hr = BuildBank([group](XDataResourceDescriptor* r) { return r->GetGroup() == group; }, false,
                           bank.Receive());
    if (QIM_FAILED(hr)) return hr;
    bank->SetSection(group);
    pWriter->WriteObject(bank, nullptr);
    return S_OK;
}

HRESULT XDataResourceManager::ExportFlags(IXObjectOutputStream* pWriter, uint32_t mask)
{
    if (!pWriter) return E_POINTER;
    QimPtr<XDataBank> bank;
    // One common bit is enough: mask 6 takes a resource with flags 4 and leaves one with flags 1.
    // A mask of 0 selects nothing.
    HRESULT hr = BuildBank([mask](XDataResourceDescriptor* r) { return (r->GetFlags() & mask) != 0; }, false,
                           bank.Receive());
    if (QIM_FAILED(hr)) return hr;
    pWriter->WriteObject(bank, nullptr);
    return S_OK;
}

HRESULT XDataResourceManager::SaveBank(const char* pPath, uint8_t group, uint32_t flags)
{
    if (!pPath) return E_POINTER;
    // Checked before anything is opened, so that a refused save leaves the file alone.
    if (!(flags & kDataBankFlag)) return E_FAIL;
    QimPtr<XDataBank> bank;
    HRESULT hr = BuildBank([group](XDataResourceDescriptor* r) { return r->GetGroup() == group; }, true,
                           bank.Receive());
    if (QIM_FAILED(hr)) return hr;
    bank->SetSection(group);

    // Opened only once the bank is complete, so a failure while gathering does not touch the file.
    // The new contents take the place of the old at Commit, which is reached only if writing
    // succeeded.
    XReplacingFile file;
    hr = file.Open(pPath);
    if (QIM_FAILED(hr)) return hr;
    QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
    if (!writer) return E_FAIL;
    hr = writer->SetStream(file.GetStream());
    if (QIM_SUCCEEDED(hr)) hr = writer->WriteObject(bank, "DataResourceManagerBank");
    // The writer lets go of the stream on success and failure alike, before the file is committed
    // or abandoned.
    writer->SetStream(nullptr);
    if (QIM_FAILED(hr)) return hr;  // the file abandons its temporary copy
    return file.Commit();
}

HRESULT XDataResourceManager::FailLoad(HRESULT hr)
{
    // Raises the level to at least 1 without adding a message, so a load that failed as a whole
    // can be told from one that reported nothing.
    AddError(1, "");
    return hr;
}

HRESULT XDataResourceManager::RegisterBank(IXSerializable* pObject, uint8_t group, uint32_t flags)
{
    // The class is checked before the casts below, which would otherwise treat any loaded object
    // as a bank.
    if (!pObject || !ClassDerivesFrom(pObject->GetClass(), XDataBank::GetClassObject())) return FailLoad(E_FAIL);
    auto* bank = static_cast<XDataBank*>(static_cast<XContainer*>(pObject));
    // Each array in the load order; a null entry (files may hold them) names nothing.
    auto each = [&](const auto& array, auto&& registerOne) {
        for (auto* d : array) {
            if (!d) continue;
            // Flags stored with the entry are added to the caller's, so a bank can itself carry
            // bits such as kDataUpdate that Admit acts on.
            HRESULT hr = registerOne(d->GetName().c_str(), d, flags | d->GetFlags());
            if (QIM_SUCCEEDED(hr)) continue;
            XString text;
            text.Format("Registering \"%.200s\" from a data bank failed (0x%08X)", d->GetName().c_str(),
                        static_cast<uint32_t>(hr));
            AddError(kRegistrationFailureLevel, text.c_str());
            // A refused entry is reported and counted, and the loop goes on. The method still
            // returns S_OK, so callers must look at the failure count or the error report to learn
            // whether everything was registered.
            ++m_uLoadFailures;
        }
    };
    // Arrays read from a file hold only objects of their element class (the reader checks).
    each(bank->m_ContainerResources, [&](const char* n, XContainerResourceDetails* d, uint32_t f) {
        return RegisterContainer(n, d->GetValue(), group, f | kDataKeepObject);
    });
    each(bank->m_FloatResources, [&](const char* n, XFloatResourceDetails* d, uint32_t f) {
        return RegisterFloat32(n, d->GetValue(), group, f);
    });
    each(bank->m_IntResources, [&](const char* n, XIntResourceDetails* d, uint32_t f) {
        return RegisterInt32(n, d->GetValue(), group, f);
    });
    each(bank->m_StringResources, [&](const char* n, XStringResourceDetails* d, uint32_t f) {
        return RegisterText(n, d->GetValue(), group, f);  // the resource shares the bank's text
    });
    each(bank->m_StringTableResources, [&](const char* n, XContainerResourceDetails* d, uint32_t f) {
        return RegisterContainer(n, d->GetValue(), group, f);
    });
    each(bank->m_UintResources, [&](const char* n, XUintResourceDetails* d, uint32_t f) {
        return RegisterUint32(n, d->GetValue(), group, f);
    });
    each(bank->m_VectorResources, [&](const char* n, XVectorResourceDetails* d, uint32_t f) {
        return RegisterVector(n, d->GetValue(), group, f);
    });
    each(bank->m_ColorResources, [&](const char* n, XColorResourceDetails* d, uint32_t f) {
        return RegisterColor(n, d->GetValue(), group, f);
    });
    return S_OK;
}

HRESULT XDataResourceManager::LoadBank(const char* pPath, uint8_t group, uint32_t flags)
{
    // Cleared first, so that the report afterwards speaks of this load alone.
    ClearErrors();
    QimPtr<IXSerializable> object;
    HRESULT hr = LoadObjectFromFile(pPath, object.Receive());
    if (QIM_FAILED(hr)) return FailLoad(hr);
    return RegisterBank(object, group, flags);
}

HRESULT XDataResourceManager::LoadBankFromMemory(const void* pData, uint32_t size, uint8_t group, uint32_t flags)
{
    ClearErrors();
    QimPtr<IXSerializable> object;
    HRESULT hr = LoadObjectFromMemory(pData, size, object.Receive());
    if (QIM_FAILED(hr)) return FailLoad(hr);
    return RegisterBank(object, group, flags);
}

HRESULT XDataResourceManager::LoadBankFrom(IXObjectInputStream* pReader)
{
    if (!pReader) return E_POINTER;
    ClearErrors();
    QimPtr<IXSerializable> object;
    HRESULT hr = pReader->ReadObject(object.Receive(), nullptr);
    if (QIM_FAILED(hr)) return FailLoad(hr);
    // Existing resources are overwritten and keep their group; group 0 applies only to names that
    // are new.
    return RegisterBank(object, 0, kDataUpdate | kDataKeepGroup);
}

HRESULT XDataResourceManager::ResetGroup(uint8_t group)
{
    // Empties the strings and containers of one group. The resources stay registered under their
    // names, and the other types keep their values.
    for (uint32_t i = 0; i < m_uCapacity; ++i) {
        XDataResourceDescriptor* r = m_ppTable[i];
        if (!r || r->GetGroup() != group) continue;
        uint32_t type = r->GetType();
        // Ends the walk at once; resources in lower slots have already been emptied by then.
        if (type > kDataColor) return E_FAIL;
        if (type == kDataString) static_cast<XStringResource*>(r)->SetValue(XString());
        if (type == kDataContainer) static_cast<XContainerResource*>(r)->KeepValue(nullptr);
    }
    return S_OK;
}

// ---- error report

void XDataResourceManager::ClearErrors()
{
    m_uErrorLevel = 0;
    m_errorText = "";
    m_uLoadFailures = 0;
}

void XDataResourceManager::AddError(uint32_t level, const char* pMessage)
{
    // The level only rises: after reports of 2 and 1 it is still 2, until ClearErrors.
    m_uErrorLevel = std::max(m_uErrorLevel, level);
    // The length is tested before a message is added, so the text may pass the limit by one
    // message. The next call then adds the truncation mark, and the calls after that find the mark
    // and add nothing.
    if (m_errorText.GetLength() > kMaxErrorText) {
        if (!EndsWith(m_errorText, kTruncated)) m_errorText.Append(kTruncated);
        return;
    }
    // No separator goes before the first message. An empty message leaves an empty text empty, so
    // the next one also starts without a separator.
    if (!m_errorText.IsEmpty()) m_errorText.Append(kSeparator);
    m_errorText.Append(pMessage ? pMessage : "");
}
