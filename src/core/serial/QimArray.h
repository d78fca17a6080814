// Arrays of container fields: one allocation holding a header (count, capacity, write counter,
// flags) and the elements. Arrays are shared freely and copied on the first write while
// shared. Four kinds differ in their elements: plain bytes (numbers, math values, raw
// pointers), counted container references, counted interface references and XString values.
// Each kind has a manager with two shared empty arrays (the second for bulk data); these are
// static, never counted and never freed, so no number of holders and no shut-down can end them.
//
// Every operation that needs memory returns null (and changes nothing) when it cannot have it.
#pragma once
#include <atomic>
#include <type_traits>

#include "src/core/object/QimObject.h"
#include "src/core/text/XString.h"

class QimClass;
class QimArrayManager;
class XContainer;
namespace XBase {
class TypeInfo;
}

// Array flags.
constexpr uint16_t kArrayFlagBulkData = 0x0002;  // derived from a bulk-data empty array
constexpr uint16_t kArrayFlagStatic = 0x8000;    // a shared empty array: not counted

// Flags of QimArray::MakeWritable and XMFDescriptor::GetWritableArray.
constexpr uint32_t kArrayDiscard = 0x1;       // the old contents need not be kept
constexpr uint32_t kArrayRelative = 0x2;      // GetWritableArray: the count is added to the current one
constexpr uint32_t kArrayAtLeast = 0x4;       // GetWritableArray: never shrinks
constexpr uint32_t kArrayEmptyOnZero = 0x8;   // count 0 installs the kind's shared empty array

class QimArray : public QimObject<IUnknown, QIM::OnHeap> {
public:
    HRESULT QueryInterface(const GUID&, void** ppOut) override;
    uint16_t AddRef() override;
    uint16_t Release() override;
    virtual ~QimArray() = default;
    // Release of an array known to be of the plain kind and not static.
    void ReleasePlain()
    {
        if (--m_uRefCount != 0) return;
        this->QimArray::~QimArray();
        QimFree(this);
    }

    // A new array of this kind holding count elements, with no reference; null without memory.
    virtual QimArray* Reallocate(uint32_t count, uint32_t elementSize, bool keep);
    // What Reallocate makes of a plain array without room of its own (capacity 0, or shared)
    // when nothing is kept: exactly count elements, not initialised, this array's flags, no
    // reference; null when the bytes do not fit or without memory.
    QimArray* AllocatePlainExact(uint32_t count, uint32_t elementSize);
    // The array to use from now on; releases this array when it returns another one.
    virtual QimArray* Resize(uint32_t count, uint32_t elementSize, bool keep);
    // Changes the count in place (the capacity must hold it); returns this array.
    virtual QimArray* SetCount(uint32_t count);
    virtual QimArrayManager* GetManager();

    uint32_t GetCount() const { return m_uCount; }
    uint64_t GetCapacity() const { return m_uCapacity; }
    uint16_t GetWriteCounter() const { return m_uWriteCounter; }
    uint16_t GetArrayFlags() const { return m_uArrayFlags; }
    bool IsStatic() const { return (m_uArrayFlags & kArrayFlagStatic) != 0; }
    bool IsShared() const { return IsStatic() || m_uRefCount > 1; }
    uint16_t GetRefCount() const { return m_uRefCount; }
    // The elements follow the header in the same allocation.
    void* GetData();
    const void* GetData() const;

    // Counts one more grant of write access; returns element 0.
    void* BeginWrite()
    {
        if (!IsStatic()) ++m_uWriteCounter;
        return GetData();
    }
    // Plain arrays held once with room for count elements: the count changes in place and
    // element 0 is returned; null when MakeWritable must decide.
    void* SetPlainCountInPlace(uint32_t count, uint32_t elementSize, uint32_t flags)
    {
        if (IsShared() || (count == 0 && (flags & kArrayEmptyOnZero)) || uint64_t{count} * elementSize > m_uCapacity)
            return nullptr;
        m_uCount = count;
        return BeginWrite();
    }
    // Gives the member sole ownership of an array with room for count elements and returns
    // element 0; null (member unchanged) when the bytes overflow or memory is exhausted.
    static void* MakeWritable(QimArray** ppMember, uint32_t count, uint32_t elementSize, uint32_t flags);
    // The array a new holder may keep: this one with a reference added, or a copy when its count
    // could not take another holder. Null without memory.
    QimArray* Share(uint32_t elementSize);

    // Container and interface arrays, addressed by the member. Null objects are refused.
    static HRESULT AppendObject(QimArray** ppMember, IUnknown* pObject);
    static HRESULT InsertObjects(QimArray** ppMember, IUnknown* const* ppObjects, uint32_t position, uint32_t n);
    static HRESULT SetObject(QimArray** ppMember, IUnknown* pObject, uint32_t position);
    static HRESULT RemoveObjects(QimArray** ppMember, uint32_t position, uint32_t n);
    // The same, addressed by the container and the byte offset of its array member.
    static HRESULT AppendObject(XContainer* pObject, uint16_t offset, IUnknown* pElement);
    static HRESULT InsertObjects(XContainer* pObject, uint16_t offset, IUnknown* const* ppElements, uint32_t position,
                                 uint32_t n);
    static HRESULT SetObject(XContainer* pObject, uint16_t offset, IUnknown* pElement, uint32_t position);
    static HRESULT RemoveObjects(XContainer* pObject, uint16_t offset, uint32_t position, uint32_t n);
    // Container arrays: whether an element's class is the class or derives from it; the first one.
    static uint32_t ContainsObjectOfClass(const QimArray* pArray, const QimClass* pClass);
    static XContainer* FindObjectOfClass(const QimArray* pArray, const QimClass* pClass);

    QimArray() = default;  // arrays are made by their kind's manager

protected:
    friend class QimArrayManager;
    // Makes the static empty arrays: capacity 0, count 0, never counted.
    void MakeStatic(uint16_t flags)
    {
        m_uArrayFlags = static_cast<uint16_t>(kArrayFlagStatic | flags);
        m_uRefCount = 0xFFFF;
    }
    // A fresh array of this kind with room for the bytes, flags copied; null without memory.
    QimArray* AllocateLike(uint64_t capacityBytes);

    uint64_t m_uCapacity = 0;
    uint32_t m_uCount = 0;
    uint16_t m_uWriteCounter = 0;
    uint16_t m_uArrayFlags = 0;
};

// The header's size, rounded so that elements of every type are aligned.
constexpr size_t kQimArrayHeaderSize = (sizeof(QimArray) + 15) & ~size_t{15};
inline void* QimArray::GetData() { return reinterpret_cast<uint8_t*>(this) + kQimArrayHeaderSize; }
inline const void* QimArray::GetData() const { return reinterpret_cast<const uint8_t*>(this) + kQimArrayHeaderSize; }
// Inline: every number array of a load comes here, and the call would cost as much as the rest.
inline QimArray* QimArray::AllocatePlainExact(uint32_t count, uint32_t elementSize)
{
    // Two 32-bit factors cannot overflow 64 bits; the header must fit beside the elements.
    uint64_t bytes = uint64_t{count} * elementSize;
    if (bytes > 0x7FFFFFFFu - kQimArrayHeaderSize) return nullptr;
    // As the plain kind's manager allocates, without asking for the manager.
    void* memory = QimMalloc(static_cast<int32_t>(kQimArrayHeaderSize + bytes));
    if (!memory) return nullptr;
    auto* p = new (memory) QimArray();
    p->m_uCapacity = bytes;
    p->m_uArrayFlags = static_cast<uint16_t>(m_uArrayFlags & ~kArrayFlagStatic);
    p->m_uCount = count;
    return p;
}

// Elements are IUnknown pointers holding one reference each (the container kind's elements are
// containers, whose IUnknown part starts the object).
class QimObjectArray : public QimArray {
public:
    ~QimObjectArray() override;
    QimArray* Reallocate(uint32_t count, uint32_t elementSize, bool keep) override;
    QimArray* Resize(uint32_t count, uint32_t elementSize, bool keep) override;
    QimArray* SetCount(uint32_t count) override;
    IUnknown** GetElements() { return static_cast<IUnknown**>(GetData()); }
    // A new array of this kind with room for count elements and a count of 0, no reference:
    // a reader fills it and counts the elements it wrote with TakeWritten, so that nothing
    // need be cleared first and a read that stops early lets go of exactly what it took.
    // Null when the bytes do not fit or without memory.
    QimObjectArray* Reserve(uint32_t count, uint32_t elementSize);
    // The elements written past the count, up to count (within the room), become the array's:
    // each holds a reference.
    void TakeWritten(uint32_t count) { m_uCount = count; }
};

class QimContainerArray final : public QimObjectArray {
public:
    QimArrayManager* GetManager() override;
};

class QimInterfaceArray final : public QimObjectArray {
public:
    QimArrayManager* GetManager() override;
};

// Every slot up to the capacity holds a constructed XString.
class QimStringArray final : public QimArray {
public:
    ~QimStringArray() override;
    QimArray* Reallocate(uint32_t count, uint32_t elementSize, bool keep) override;
    QimArray* Resize(uint32_t count, uint32_t elementSize, bool keep) override;
    QimArray* SetCount(uint32_t count) override;
    QimArrayManager* GetManager() override;
    XString* GetElements() { return static_cast<XString*>(GetData()); }
};

enum class QimArrayKind { kPlain, kContainer, kInterface, kString };

// One static manager per kind.
class QimArrayManager {
public:
    explicit QimArrayManager(QimArrayKind kind);
    QimArrayManager(const QimArrayManager&) = delete;
    QimArrayManager& operator=(const QimArrayManager&) = delete;

    // An array of the kind with the capacity in bytes, count 0, no reference, the elements not
    // initialised; null when the size does not fit or memory is exhausted.
    QimArray* Allocate(uint64_t capacityBytes, uint16_t flags);
    QimArray* GetEmpty() { return m_pEmpty; }
    QimArray* GetBulkEmpty() { return m_pBulkEmpty; }

    static QimArrayManager& Get(QimArrayKind kind);
    // The kind's shared empty array; once the managers exist, without the guarded lookup (every
    // new container asks for it once per array field).
    static QimArray* GetEmptyOf(QimArrayKind kind)
    {
        QimArray* p = s_apEmpty[static_cast<size_t>(kind)].load(std::memory_order_acquire);
        return p ? p : Get(kind).GetEmpty();
    }
    // The kind whose arrays hold elements of the type.
    static QimArrayKind KindOf(const XBase::TypeInfo* pElementType);

private:
    // Constant-initialised: null until the managers exist. Atomic, as a thread may make its
    // first container while another makes the managers.
    static inline std::atomic<QimArray*> s_apEmpty[4] = {};
    QimArrayKind m_kind;
    QimArray* m_pEmpty;
    QimArray* m_pBulkEmpty;
};

// The kind of the arrays holding C++ elements of type T.
template <class T>
constexpr QimArrayKind QimArrayKindOf()
{
    using P = std::remove_pointer_t<T>;
    if constexpr (std::is_same_v<T, XString>)
        return QimArrayKind::kString;
    else if constexpr (std::is_pointer_v<T> && std::is_class_v<P> && std::is_base_of_v<XContainer, P>)
        return QimArrayKind::kContainer;
    else if constexpr (std::is_pointer_v<T> && std::is_class_v<P> && std::is_base_of_v<IUnknown, P>)
        return QimArrayKind::kInterface;
    else
        return QimArrayKind::kPlain;
}

struct QimBulkDataTag {};
constexpr QimBulkDataTag kBulkData{};

// The member through which a container holds an array field: one pointer to the array, which
// starts as the shared empty array of its kind. Readers index it directly; writers ask for
// write access, which copies a shared array first.
template <class T>
class XMFArray {
public:
    using Element = T;
    static constexpr QimArrayKind kKind = QimArrayKindOf<T>();

    XMFArray() : m_pArray(QimArrayManager::GetEmptyOf(kKind)) {}
    explicit XMFArray(QimBulkDataTag) : m_pArray(QimArrayManager::Get(kKind).GetBulkEmpty()) {}
    XMFArray(const XMFArray&) = delete;
    XMFArray& operator=(const XMFArray&) = delete;
    ~XMFArray()
    {
        if (m_pArray->IsStatic()) return;  // the shared empty arrays are not counted
        // Plain arrays hold nothing to release: their kind is fixed by the empty array the
        // constructor installed, so the end needs no call through the table.
        if constexpr (kKind == QimArrayKind::kPlain)
            m_pArray->ReleasePlain();
        else
            m_pArray->Release();
    }

    uint32_t GetCount() const { return m_pArray->GetCount(); }
    const T* GetData() const { return static_cast<const T*>(m_pArray->GetData()); }
    const T& operator[](uint32_t i) const { return GetData()[i]; }
    const T* begin() const { return GetData(); }
    const T* end() const { return GetData() + GetCount(); }
    QimArray* GetArray() const { return m_pArray; }

    // Plain and string arrays: room for count elements (see QimArray::MakeWritable).
    T* MakeWritable(uint32_t count, uint32_t flags = 0)
    {
        static_assert(kKind == QimArrayKind::kPlain || kKind == QimArrayKind::kString,
                      "object arrays change through the object operations");
        if constexpr (kKind == QimArrayKind::kPlain)
            if (void* p = m_pArray->SetPlainCountInPlace(count, sizeof(T), flags)) return static_cast<T*>(p);
        return static_cast<T*>(QimArray::MakeWritable(&m_pArray, count, sizeof(T), flags));
    }
    // Container and interface arrays.
    HRESULT Append(T p) { return QimArray::AppendObject(&m_pArray, p); }
    HRESULT Set(uint32_t position, T p) { return QimArray::SetObject(&m_pArray, p, position); }
    HRESULT Insert(uint32_t position, T p)
    {
        IUnknown* element = p;
        return QimArray::InsertObjects(&m_pArray, &element, position, 1);
    }
    HRESULT Remove(uint32_t position, uint32_t n) { return QimArray::RemoveObjects(&m_pArray, position, n); }

private:
    QimArray* m_pArray;
};
