/*
 * Implements shared, copy-on-write arrays whose header and elements sit in one allocation. Writers
 * go through MakeWritable, which keeps an array that has one holder and enough room, and otherwise
 * has the virtual Resize supply another. Each kind overrides Reallocate, Resize and SetCount so
 * that element references and strings stay balanced, while the managers allocate memory and
 * construct the right class in it. New arrays start without a reference, and whoever stores one
 * adds it. The object operations build on MakeWritable and must fetch the element pointer from it,
 * as the array may have moved.
 */
#include "src/core/serial/QimArray.h"

#include <cstring>
#include <iterator>

#include "src/core/object/QimNoDestroy.h"
#include "src/core/serial/XContainer.h"

namespace {

// Clears the lowest set bit and looks for a remainder: 8 & 7 is 0, 6 & 5 is 4. Zero passes too, so
// Reallocate deals with a count of 0 first.
bool IsPowerOfTwo(uint64_t n) { return (n & (n - 1)) == 0; }

// Works in 64 bits because a count above 0x80000000 rounds up to 2^32; in 32 bits p would shift to
// 0 and the loop would never end.
uint64_t NextPowerOfTwo(uint64_t n)
{
    uint64_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

// Bytes of count elements, or -1 when they do not fit an allocation. Every array allocation
// asks: an overflow test rather than a division.
int64_t ElementBytes(uint64_t count, uint64_t elementSize)
{
    uint64_t bytes = 0;
    // The limit leaves room for the header within a signed 32-bit size, which is what QimMalloc is
    // given. For example, 0x20000000 elements of 8 bytes make 2^32 bytes and give -1.
    if (__builtin_mul_overflow(count, elementSize, &bytes) || bytes > 0x7FFFFFFFu - kQimArrayHeaderSize) return -1;
    return static_cast<int64_t>(bytes);
}

void ReleaseElements(IUnknown** ppElements, uint32_t from, uint32_t to)
{
    for (uint32_t i = from; i < to; ++i)
        if (ppElements[i]) ppElements[i]->Release();
}

}  // namespace

// Arrays

HRESULT QimArray::QueryInterface(const GUID&, void** ppOut)
{
    // Arrays are counted through IUnknown but offer no interface to ask for, so the out pointer is
    // cleared and each request refused.
    if (ppOut) *ppOut = nullptr;
    return E_NOTIMPL;
}

uint16_t QimArray::AddRef()
{
    // A static array's count stays at 0xFFFF, so holders need not know whether theirs is the
    // shared empty one.
    if (IsStatic()) return m_uRefCount;
    return m_uRefCount++;
}

uint16_t QimArray::Release()
{
    if (IsStatic()) return m_uRefCount;
    uint16_t n = --m_uRefCount;
    if (n == 0) {
        // The destructor is virtual, so the kind's own elements are let go first; the elements'
        // memory goes with the header, being the same allocation.
        this->~QimArray();
        QimFree(this);
    }
    return n;
}

QimArray* QimArray::AllocateLike(uint64_t capacityBytes)
{
    // The virtual GetManager keeps the kind. The static flag must not be copied, or the new array
    // would never be counted or freed; the bulk-data flag carries over.
    return GetManager()->Allocate(capacityBytes, static_cast<uint16_t>(m_uArrayFlags & ~kArrayFlagStatic));
}

QimArray* QimArray::Reallocate(uint32_t count, uint32_t elementSize, bool keep)
{
    uint64_t capacity = count;
    // An array with one holder that already has room is taken to be growing and gets a power of
    // two: going from 4 to 5 elements allocates 8, so 6 to 8 then fit in place. A first allocation
    // or a copy of a shared array gets exactly count.
    if (m_uCapacity != 0 && !IsShared()) capacity = count == 0 ? 1 : (IsPowerOfTwo(count) ? count : NextPowerOfTwo(count));
    int64_t bytes = ElementBytes(capacity, elementSize);
    if (bytes < 0) return nullptr;
    QimArray* p = AllocateLike(static_cast<uint64_t>(bytes));
    if (!p) return nullptr;
    // Copies by capacity, not by count, limited to the smaller of the two blocks. An empty static
    // source has capacity 0 and copies nothing.
    if (keep) std::memcpy(p->GetData(), GetData(), m_uCapacity < p->m_uCapacity ? m_uCapacity : p->m_uCapacity);
    p->m_uCount = count;
    return p;
}

// Gives up the caller's reference to this array only once the replacement exists, so a failure
// leaves the caller's array as it was. Other holders of a shared array keep it. The replacement
// comes without a reference.
QimArray* QimArray::Resize(uint32_t count, uint32_t elementSize, bool keep)
{
    QimArray* p = Reallocate(count, elementSize, keep);
    if (p) Release();
    return p;
}

QimArray* QimArray::SetCount(uint32_t count)
{
    m_uCount = count;
    return this;
}

QimArrayManager* QimArray::GetManager() { return &QimArrayManager::Get(QimArrayKind::kPlain); }

void* QimArray::MakeWritable(QimArray** ppMember, uint32_t count, uint32_t elementSize, uint32_t flags)
{
    QimArray* a = *ppMember;
    int64_t bytes = ElementBytes(count, elementSize);
    if (bytes < 0) return nullptr;
    if (count == 0 && a->IsStatic()) return a->GetData();  // nothing to write into
    if (a->IsShared() || a->m_uCapacity < static_cast<uint64_t>(bytes)) {
        // Resize releases a when it returns another array; on failure the member keeps a.
        QimArray* b = a->Resize(count, elementSize, !(flags & kArrayDiscard));
        if (!b) return nullptr;
        // A new array starts at count 0, and this reference is the member's.
        if (b != a) b->AddRef();
        *ppMember = b;
    } else {
        a->SetCount(count);
        if (count == 0 && (flags & kArrayEmptyOnZero)) {
            // Fetched before the release, which can free a and with it the way to its manager.
            QimArray* empty = a->GetManager()->GetEmpty();
            a->Release();
            *ppMember = empty;
        }
    }
    // Every grant raises the write counter of a non-static array, even when the count stays the
    // same.
    return (*ppMember)->BeginWrite();
}

QimArray* QimArray::Share(uint32_t elementSize)
{
    if (m_uRefCount == 0xFFFF && !IsStatic()) {
        // A 16-bit count cannot take another holder: the new holder gets its own copy.
        QimArray* copy = Reallocate(m_uCount, elementSize, true);
        if (copy) copy->AddRef();
        return copy;
    }
    // The common case costs no copy; a later write through either holder finds the array shared
    // and separates them then.
    AddRef();
    return this;
}

HRESULT QimArray::AppendObject(QimArray** ppMember, IUnknown* pObject)
{
    if (!pObject) return E_POINTER;
    uint32_t n = (*ppMember)->m_uCount;
    // One more would wrap the new count to 0.
    if (n == 0xFFFFFFFFu) return E_FAIL;
    auto* elements = static_cast<IUnknown**>(MakeWritable(ppMember, n + 1, sizeof(IUnknown*), 0));
    if (!elements) return E_FAIL;
    elements[n] = pObject;
    pObject->AddRef();
    return S_OK;
}

HRESULT QimArray::InsertObjects(QimArray** ppMember, IUnknown* const* ppObjects, uint32_t position, uint32_t n)
{
    uint32_t count = (*ppMember)->m_uCount;
    // The second test is written as a subtraction because count + n could wrap around 32 bits.
    if (position > count || n > 0xFFFFFFFFu - count) return E_INVALIDARG;
    // All objects are checked before anything changes, so a null among them leaves the array
    // untouched.
    for (uint32_t i = 0; i < n; ++i)
        if (!ppObjects[i]) return E_POINTER;
    if (n == 0) return S_OK;
    auto* elements = static_cast<IUnknown**>(MakeWritable(ppMember, count + n, sizeof(IUnknown*), 0));
    if (!elements) return E_FAIL;
    // Opens the gap from the old tail; the ranges can overlap, hence memmove. With 5 elements,
    // position 2 and n 3, elements 2 to 4 move to 5 to 7. The references move with the pointers,
    // so only the inserted objects are counted.
    std::memmove(static_cast<void*>(elements + position + n), elements + position, (count - position) * sizeof(IUnknown*));
    for (uint32_t i = 0; i < n; ++i) {
        elements[position + i] = ppObjects[i];
        ppObjects[i]->AddRef();
    }
    return S_OK;
}

HRESULT QimArray::SetObject(QimArray** ppMember, IUnknown* pObject, uint32_t position)
{
    uint32_t count = (*ppMember)->m_uCount;
    if (!pObject) return E_POINTER;
    if (position >= count) return E_INVALIDARG;
    auto* elements = static_cast<IUnknown**>(MakeWritable(ppMember, count, sizeof(IUnknown*), 0));
    if (!elements) return E_FAIL;
    // Counted before the old element is released: when both are the same object, it would
    // otherwise lose what may be its last reference.
    pObject->AddRef();
    IUnknown* old = elements[position];
    elements[position] = pObject;
    if (old) old->Release();
    return S_OK;
}

HRESULT QimArray::RemoveObjects(QimArray** ppMember, uint32_t position, uint32_t n)
{
    uint32_t count = (*ppMember)->m_uCount;
    if (n == 0) return S_OK;
    if (position > count || n > count - position) return E_INVALIDARG;
    // Asks for the unchanged count, only to end sharing. Asking for the smaller one would drop
    // elements from the end instead of the given range.
    auto* elements = static_cast<IUnknown**>(MakeWritable(ppMember, count, sizeof(IUnknown*), 0));
    if (!elements) return E_FAIL;
    IUnknown* removed[16];
    // Released after the gap is closed, so that a destructor that looks at the array sees it whole.
    for (uint32_t done = 0; done < n;) {
        // Works in steps of up to 16 to need no allocation: removing 40 elements takes steps of
        // 16, 16 and 8, all at the same position because the tail moves down each time.
        uint32_t step = n - done < 16 ? n - done : 16;
        std::memcpy(removed, elements + position, step * sizeof(IUnknown*));
        std::memmove(static_cast<void*>(elements + position), elements + position + step,
                     (count - position - step) * sizeof(IUnknown*));
        // The count is set directly, not through SetCount, which would release the slots past the
        // new end; after the move these hold stale copies of pointers still in use or about to be
        // released.
        count -= step;
        (*ppMember)->m_uCount = count;
        ReleaseElements(removed, 0, step);
        elements = static_cast<IUnknown**>((*ppMember)->GetData());
        done += step;
    }
    return S_OK;
}

namespace {
// The offset is in bytes from the start of the container and must be that of an XMFArray of
// containers or interfaces, whose single field is the array pointer.
QimArray** MemberAt(XContainer* pObject, uint16_t offset)
{
    return reinterpret_cast<QimArray**>(reinterpret_cast<uint8_t*>(pObject) + offset);
}
}  // namespace

HRESULT QimArray::AppendObject(XContainer* pObject, uint16_t offset, IUnknown* pElement)
{
    return AppendObject(MemberAt(pObject, offset), pElement);
}

HRESULT QimArray::InsertObjects(XContainer* pObject, uint16_t offset, IUnknown* const* ppElements, uint32_t position,
                                uint32_t n)
{
    return InsertObjects(MemberAt(pObject, offset), ppElements, position, n);
}

HRESULT QimArray::SetObject(XContainer* pObject, uint16_t offset, IUnknown* pElement, uint32_t position)
{
    return SetObject(MemberAt(pObject, offset), pElement, position);
}

HRESULT QimArray::RemoveObjects(XContainer* pObject, uint16_t offset, uint32_t position, uint32_t n)
{
    return RemoveObjects(MemberAt(pObject, offset), position, n);
}

// Returns the first match in array order, without adding a reference. The elements must be
// containers, since the casts are not checked at run time; null elements are skipped.
XContainer* QimArray::FindObjectOfClass(const QimArray* pArray, const QimClass* pClass)
{
    auto* elements = static_cast<IUnknown* const*>(pArray->GetData());
    for (uint32_t i = 0; i < pArray->m_uCount; ++i) {
        auto* object = static_cast<XContainer*>(static_cast<IXSerializable*>(elements[i]));
        if (!object) continue;
        for (QimClass* c = object->GetClass();; c = c->GetParent()) {
            if (c == pClass) return object;
            // The walk up the parents ends at a class that has no parent or is its own parent.
            if (c->GetParent() == c || !c->GetParent()) break;
        }
    }
    return nullptr;
}

uint32_t QimArray::ContainsObjectOfClass(const QimArray* pArray, const QimClass* pClass)
{
    return FindObjectOfClass(pArray, pClass) ? 1 : 0;
}

// Object arrays

// The last element first, as QimPtrArray ends its own: objects made one after another (those
// of a load) go back to the allocator newest first, which hands them out again in address order.
QimObjectArray::~QimObjectArray()
{
    for (uint32_t i = m_uCount; i > 0; --i)
        if (IUnknown* e = GetElements()[i - 1]) e->Release();
}

// Unlike the plain version, allocates exactly count elements and adds a reference for each pointer
// copied, since this array keeps its own. The slots past the kept ones are cleared, so the
// destructor can skip them.
QimArray* QimObjectArray::Reallocate(uint32_t count, uint32_t elementSize, bool keep)
{
    int64_t bytes = ElementBytes(count, elementSize);
    if (bytes < 0) return nullptr;
    auto* p = static_cast<QimObjectArray*>(AllocateLike(static_cast<uint64_t>(bytes)));
    if (!p) return nullptr;
    IUnknown** to = p->GetElements();
    uint32_t kept = keep ? (count < m_uCount ? count : m_uCount) : 0;
    for (uint32_t i = 0; i < kept; ++i) {
        to[i] = GetElements()[i];
        if (to[i]) to[i]->AddRef();
    }
    std::memset(static_cast<void*>(to + kept), 0, (count - kept) * sizeof(IUnknown*));
    p->m_uCount = count;
    return p;
}

QimObjectArray* QimObjectArray::Reserve(uint32_t count, uint32_t elementSize)
{
    int64_t bytes = ElementBytes(count, elementSize);
    return bytes < 0 ? nullptr : static_cast<QimObjectArray*>(AllocateLike(static_cast<uint64_t>(bytes)));
}

QimArray* QimObjectArray::Resize(uint32_t count, uint32_t elementSize, bool keep)
{
    // Without sole ownership the pointers cannot simply be moved, as the other holders still need
    // their references; the base version goes through Reallocate, which counts them again.
    if (!keep || IsShared()) return QimArray::Resize(count, elementSize, keep);
    int64_t bytes = ElementBytes(count, elementSize);
    if (bytes < 0) return nullptr;
    if (m_uCapacity >= static_cast<uint64_t>(bytes)) return SetCount(count);
    // Sole owner: the elements move with their references.
    auto* p = static_cast<QimObjectArray*>(AllocateLike(static_cast<uint64_t>(bytes)));
    if (!p) return nullptr;
    uint32_t moved = count < m_uCount ? count : m_uCount;
    std::memcpy(static_cast<void*>(p->GetElements()), GetElements(), moved * sizeof(IUnknown*));
    std::memset(static_cast<void*>(p->GetElements() + moved), 0, (count - moved) * sizeof(IUnknown*));
    p->m_uCount = count;
    // With the count at 0 the destructor releases nothing; the references now belong to p.
    m_uCount = 0;
    Release();
    return p;
}

QimArray* QimObjectArray::SetCount(uint32_t count)
{
    // Slots past the count may hold stale pointers from an earlier shrink, so growing clears them;
    // shrinking releases the elements cut off. The capacity must already hold count.
    if (count > m_uCount)
        std::memset(static_cast<void*>(GetElements() + m_uCount), 0, (count - m_uCount) * sizeof(IUnknown*));
    else
        ReleaseElements(GetElements(), count, m_uCount);
    m_uCount = count;
    return this;
}

QimArrayManager* QimContainerArray::GetManager() { return &QimArrayManager::Get(QimArrayKind::kContainer); }
QimArrayManager* QimInterfaceArray::GetManager() { return &QimArrayManager::Get(QimArrayKind::kInterface); }

// String arrays

QimStringArray::~QimStringArray()
{
    for (uint32_t i = 0; i < m_uCount; ++i) GetElements()[i].~XString();
}

// The memory is raw, so each slot is constructed in place, the kept ones as copies and the rest
// empty. The capacity is exactly count, which leaves no slot unconstructed.
QimArray* QimStringArray::Reallocate(uint32_t count, uint32_t elementSize, bool keep)
{
    int64_t bytes = ElementBytes(count, elementSize);
    if (bytes < 0) return nullptr;
    auto* p = static_cast<QimStringArray*>(AllocateLike(static_cast<uint64_t>(bytes)));
    if (!p) return nullptr;
    uint32_t kept = keep ? (count < m_uCount ? count : m_uCount) : 0;
    for (uint32_t i = 0; i < kept; ++i) new (&p->GetElements()[i]) XString(GetElements()[i]);
    for (uint32_t i = kept; i < count; ++i) new (&p->GetElements()[i]) XString();
    p->m_uCount = count;
    return p;
}

QimArray* QimStringArray::Resize(uint32_t count, uint32_t elementSize, bool keep)
{
    if (!keep || IsShared()) return QimArray::Resize(count, elementSize, keep);
    int64_t bytes = ElementBytes(count, elementSize);
    if (bytes < 0) return nullptr;
    if (m_uCapacity >= static_cast<uint64_t>(bytes)) return SetCount(count);
    auto* p = static_cast<QimStringArray*>(AllocateLike(static_cast<uint64_t>(bytes)));
    if (!p) return nullptr;
    uint32_t moved = count < m_uCount ? count : m_uCount;
    std::memcpy(static_cast<void*>(p->GetElements()), GetElements(), moved * sizeof(XString));  // one pointer each
    for (uint32_t i = moved; i < count; ++i) new (&p->GetElements()[i]) XString();
    p->m_uCount = count;
    // The strings were moved as raw bytes, so the old array must not destroy them as well.
    m_uCount = 0;
    Release();
    return p;
}

QimArray* QimStringArray::SetCount(uint32_t count)
{
    // Cut-off strings are emptied rather than destroyed, so that their slots stay constructed.
    // Growing again within the capacity therefore needs no work: shrinking from 5 to 2 and
    // returning to 4 finds slots 2 and 3 empty.
    for (uint32_t i = count; i < m_uCount; ++i) GetElements()[i] = XString();
    m_uCount = count;
    return this;
}

QimArrayManager* QimStringArray::GetManager() { return &QimArrayManager::Get(QimArrayKind::kString); }

// Managers

namespace {

template <class A>
QimArray* ConstructArray(void* pMemory)
{
    return new (pMemory) A();
}

// The derived kinds add no fields, so the same header size serves them all and the elements start
// at the same distance in each.
QimArray* Construct(QimArrayKind kind, void* pMemory)
{
    switch (kind) {
    case QimArrayKind::kContainer: return ConstructArray<QimContainerArray>(pMemory);
    case QimArrayKind::kInterface: return ConstructArray<QimInterfaceArray>(pMemory);
    case QimArrayKind::kString: return ConstructArray<QimStringArray>(pMemory);
    case QimArrayKind::kPlain: break;
    }
    return new (pMemory) QimArray();
}

// The static empty arrays: a header of each kind in static storage.
struct alignas(16) StaticArray {
    unsigned char bytes[kQimArrayHeaderSize];
};

}  // namespace

QimArrayManager::QimArrayManager(QimArrayKind kind) : m_kind(kind)
{
    // Shared by all managers and indexed by kind, then by plain or bulk-data empty array; a new
    // kind needs a row here and a slot in s_apEmpty.
    static StaticArray s_storage[4][2];
    auto k = static_cast<uint32_t>(kind);
    m_pEmpty = Construct(kind, s_storage[k][0].bytes);
    m_pBulkEmpty = Construct(kind, s_storage[k][1].bytes);
    m_pEmpty->MakeStatic(0);
    m_pBulkEmpty->MakeStatic(kArrayFlagBulkData);
    // Published last: the release store pairs with the acquire load in GetEmptyOf, so a thread
    // that sees the pointer also sees the finished header with its static flag.
    s_apEmpty[k].store(m_pEmpty, std::memory_order_release);
}

QimArray* QimArrayManager::Allocate(uint64_t capacityBytes, uint16_t flags)
{
    if (capacityBytes > 0x7FFFFFFFu - kQimArrayHeaderSize) return nullptr;
    void* memory = QimMalloc(static_cast<int32_t>(kQimArrayHeaderSize + capacityBytes));
    if (!memory) return nullptr;
    QimArray* p = Construct(m_kind, memory);
    p->m_uCapacity = capacityBytes;
    p->m_uArrayFlags = flags;
    return p;
}

QimArrayManager& QimArrayManager::Get(QimArrayKind kind)
{
    // One guarded static for all kinds: every array allocation asks for its manager.
    static QimNoDestroy<QimArrayManager> s_managers[] = {
        QimNoDestroy<QimArrayManager>(QimArrayKind::kPlain), QimNoDestroy<QimArrayManager>(QimArrayKind::kContainer),
        QimNoDestroy<QimArrayManager>(QimArrayKind::kInterface), QimNoDestroy<QimArrayManager>(QimArrayKind::kString)};
    // The table must list the managers in the order of the enum values. A kind outside it gets the
    // plain manager.
    auto index = static_cast<size_t>(kind);
    return *s_managers[index < std::size(s_managers) ? index : 0];
}

// Compares addresses, so only these three type objects themselves select a counted or string kind;
// any other type, null included, is treated as plain bytes.
QimArrayKind QimArrayManager::KindOf(const XBase::TypeInfo* pElementType)
{
    if (pElementType == &XCtr::g_ContainerTypeInfo) return QimArrayKind::kContainer;
    if (pElementType == &XBase::g_InterfaceTypeInfo) return QimArrayKind::kInterface;
    if (pElementType == &XBase::g_StringTypeInfo) return QimArrayKind::kString;
    return QimArrayKind::kPlain;
}
