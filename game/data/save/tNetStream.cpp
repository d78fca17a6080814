/*
 * Turns a container and everything it refers to into one block of bytes, and rebuilds containers
 * from such a block. Classes are registered first, because a class's position in that list is what
 * the stream stores, and the field kinds kept beside it steer both directions. Writing takes two
 * passes over the object graph: Measure checks and sizes it, then Write fills the buffer. Reading
 * moves one cursor, set by SetReadPointer, through ReadObject and ReadFields, which call each
 * other for nested containers. The public read calls put the cursor back when they fail.
 */
#include "game/data/save/tNetStream.h"

#include <cstring>

#include "src/core/object/QimAlloc.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XContainer.h"
#include "src/core/text/XString.h"

namespace {

// Both steps are unchecked downcasts, so the pointer must really belong to an XContainer. Here it
// is a new instance of a container class or an element of a container array.
XContainer* AsContainer(IUnknown* p) { return static_cast<XContainer*>(static_cast<IXSerializable*>(p)); }

const XMFDescriptor* AsArray(const XFieldDescriptor* pField) { return static_cast<const XMFDescriptor*>(pField); }
const XSFDescriptor* AsSingle(const XFieldDescriptor* pField) { return static_cast<const XSFDescriptor*>(pField); }
bool IsArray(const XFieldDescriptor* pField) { return (pField->GetFlags() & kFieldFlagArray) != 0; }

// The getter fills an interface pointer, which is then cast down. Neither this function nor its
// callers release the result, so they only borrow it while the owner is being walked.
XContainer* SingleReference(const XFieldDescriptor* pField, XContainer* pObject)
{
    IXSerializable* value = nullptr;
    pField->GetInfo()->pfnGet(pObject, &value);
    return static_cast<XContainer*>(value);
}

bool MayBeEmpty(const XFieldDescriptor* pField) { return (pField->GetFlags() & tNetStream::kFieldMayBeEmpty) != 0; }

// The reader ends a string at its first 0. A text holding "ab", a 0 and "cd" would come back as
// "ab", and the bytes of "cd" would be taken for the next field.
bool WritableString(const XString& s) { return std::memchr(s.c_str(), 0, s.GetLength()) == nullptr; }

}  // namespace

tNetStream::~tNetStream()
{
    QimFree(m_pBuffer);
    m_uCapacity = 0;
}

// The order of calls defines the index bytes, so it must match on both sides. Registering a class
// twice uses up a second slot, but FindClass stops at the first, so writing keeps using that one.
HRESULT tNetStream::RegisterContainerClass(const GUID& classId)
{
    // Classes are initialised on first use, and a container class has its index only then.
    Qimmo* root = Qimmo::GetInstance();
    QimClass* found = root ? root->FindClass(classId) : nullptr;
    if (found && !found->IsInitialised() && QIM_FAILED(QimClass::Initialise(found))) found = nullptr;
    if (!found || !XContainerClass::IsContainerClass(found)) {
        WriteDebugOutput("Unable to determine class from class ID\n");
        WriteDebugOutputF("\t...{%.8X-%.4X-%.4X-%.2X%.2X-%.2X%.2X%.2X%.2X%.2X%.2X}\n", classId.Data1, classId.Data2,
                          classId.Data3, classId.Data4[0], classId.Data4[1], classId.Data4[2], classId.Data4[3],
                          classId.Data4[4], classId.Data4[5], classId.Data4[6], classId.Data4[7]);
        return E_FAIL;
    }
    // The last slot is 254, which keeps every index within one byte and leaves 0xFF free for
    // kNoObject.
    if (m_uClassCount >= kMaxClasses) {
        WriteDebugOutput("tNetStream: the class list is full\n");
        return E_FAIL;
    }
    auto* cls = static_cast<XContainerClass*>(found);
    m_Kinds[m_uClassCount].clear();
    // Entry i describes field i of the flattened list. Measure, Write and ReadFields all index it
    // that way, so obsolete and unsupported fields need an entry too.
    for (uint32_t i = 0; i < cls->GetAllFieldCount(); ++i) m_Kinds[m_uClassCount].push_back(KindOf(cls->GetField(i)));
    m_Classes[m_uClassCount++] = cls;
    return S_OK;
}

// Decides how a field travels. An obsolete field or a type code without a case yields kNone, which
// Write and ReadFields both skip, so the two stay in step.
tNetStream::FieldKind tNetStream::KindOf(const XFieldDescriptor* pField)
{
    if (pField->GetFlags() & kFieldFlagObsolete) return {Kind::kNone, 0};
    const XBase::TypeInfo* type = pField->GetType();
    uint32_t width = 0;
    switch (type->GetTypeCode()) {
    case 1: case 2: case 3: case 4: width = 1; break;
    case 5: case 6: width = 2; break;
    case 7: case 8: case 11: case 13: case 14: case 22: case 25: width = 4; break;
    case 10: width = 8; break;
    case 15: return {Kind::kString, 0};
    case 24: return {Kind::kContainer, 0};
    case kTypeCodeValueType:
        // One type code covers all value types, so these two are told apart by the address of
        // their type info; another value type keeps width 0 and is not streamed.
        if (type == &XMath::XVector3fTypeInfo) width = 12;
        if (type == &XMath::XMatrix4fTypeInfo) width = 64;
        break;
    default: break;
    }
    // A width the storage does not have would read past the member.
    if (width == 0 || type->GetSize() != width) return {Kind::kNone, 0};
    return {Kind::kPlain, width};
}

// The result points into either m_Kinds or the caller's scratch list, so that list must stay alive
// and unchanged while the result is in use.
const tNetStream::FieldKind* tNetStream::KindsOf(const XContainerClass* pClass, std::vector<FieldKind>* pScratch) const
{
    const int32_t slot = FindClass(pClass);
    if (slot >= 0) return m_Kinds[slot].data();
    pScratch->clear();
    for (uint32_t i = 0; i < pClass->GetAllFieldCount(); ++i) pScratch->push_back(KindOf(pClass->GetField(i)));
    return pScratch->data();
}

// Compares exact class pointers: listing a base class does not cover the classes derived from it.
int32_t tNetStream::FindClass(const XContainerClass* pClass) const
{
    for (uint32_t i = 0; i < m_uClassCount; ++i)
        if (m_Classes[i] == pClass) return static_cast<int32_t>(i);
    return -1;
}

// Sizes and checks in one walk, so that the write itself needs no checks.
bool tNetStream::Measure(XContainer* pObject, uint32_t depth, uint64_t* pSize) const
{
    XContainerClass* cls = pObject->GetContainerClass();
    // This also ends the walk when objects refer to each other in a circle. The outermost object
    // is 1, so level 8 still passes and level 9 fails.
    if (depth > kMaxDepth) {
        WriteDebugOutputF("container %s is nested too deeply\n", cls->GetName());
        return false;
    }
    const int32_t slot = FindClass(cls);
    if (slot < 0) {
        WriteDebugOutputF("container %s has not been registered\n", cls->GetName());
        return false;
    }
    const FieldKind* kinds = m_Kinds[slot].data();
    uint64_t size = 0;
    for (uint32_t i = 0; i < cls->GetAllFieldCount(); ++i) {
        const XFieldDescriptor* d = cls->GetField(i);
        const FieldKind k = kinds[i];
        if (k.eKind == Kind::kNone) {
            WriteDebugOutputF("container %s contains unstreamable data (%s)\n", cls->GetName(), d->GetName());
            // A field that cannot be streamed is only reported; it adds no bytes and does not fail
            // the object.
            continue;
        }
        if (!IsArray(d)) {
            if (k.eKind == Kind::kPlain) {
                size += k.uWidth;
            } else if (k.eKind == Kind::kString) {
                const XString& s = *static_cast<const XString*>(AsSingle(d)->GetAddress(pObject));
                if (!WritableString(s)) return false;
                // The extra byte is the closing 0, so "abc" takes 4 bytes and an empty string 1.
                size += s.GetLength() + 1u;
            } else {
                XContainer* child = SingleReference(d, pObject);
                uint64_t childSize = 0;
                if (!child && MayBeEmpty(d)) {
                    size += 1;
                    continue;
                }
                if (!child) {
                    WriteDebugOutputF("container %s has no object in %s\n", cls->GetName(), d->GetName());
                    return false;
                }
                if (!Measure(child, depth + 1, &childSize)) return false;
                // The added byte is the child's class index, which its own measure leaves out.
                size += childSize + 1;
            }
            continue;
        }
        uint32_t n = 0;
        const void* elements = AsArray(d)->GetArray(pObject, &n);
        if (n > kMaxArrayCount) {
            WriteDebugOutputF("container %s has %u elements in %s\n", cls->GetName(), n, d->GetName());
            return false;
        }
        // Two bytes for the element count, present even for an empty array. With 100 elements of
        // width 4 the field takes 2 + 400 = 402 bytes.
        size += 2;
        if (k.eKind == Kind::kPlain) {
            size += uint64_t{n} * k.uWidth;
        } else if (k.eKind == Kind::kString) {
            for (uint32_t e = 0; e < n; ++e) {
                const XString& s = static_cast<const XString*>(elements)[e];
                if (!WritableString(s)) return false;
                size += s.GetLength() + 1u;
            }
        } else {
            for (uint32_t e = 0; e < n; ++e) {
                uint64_t childSize = 0;
                if (!Measure(AsContainer(static_cast<IUnknown* const*>(elements)[e]), depth + 1, &childSize)) return false;
                size += childSize + 1;
            }
        }
    }
    *pSize = size;
    return true;
}

uint32_t tNetStream::GetContainerSize(XContainer* pObject) const
{
    // The sum is kept in 64 bits so that a large graph cannot wrap around before the range check.
    uint64_t size = 0;
    if (!pObject || !Measure(pObject, 1, &size) || size >= 0xFFFFFFFFu) return 0;
    return static_cast<uint32_t>(size);
}

// The write position goes back to the start before anything can fail, so after an error GetBuffer
// reports length 0 even if an earlier write had succeeded.
HRESULT tNetStream::WriteContainer(XContainer* pObject)
{
    m_pWrite = m_pBuffer;
    uint64_t size = 0;
    // QimRealloc takes a signed size.
    if (!pObject || !Measure(pObject, 1, &size) || size + 1 > 0x7FFFFFFFu) return E_FAIL;
    // One more for the outermost index byte: fields of 10 bytes need 11. The buffer only grows, so
    // a smaller container reuses the larger block.
    const uint32_t needed = static_cast<uint32_t>(size + 1);
    if (m_uCapacity < needed) {
        void* grown = QimRealloc(m_pBuffer, static_cast<int32_t>(needed));
        if (!grown) return E_FAIL;
        m_pBuffer = static_cast<uint8_t*>(grown);
        m_uCapacity = needed;
    }
    // Growing may have moved the block, so the position set at the top can be stale.
    m_pWrite = m_pBuffer;
    Write(pObject);
    return S_OK;
}

// The pointer stays with the stream: a later WriteContainer may overwrite or move the block, and
// the destructor frees it.
const uint8_t* tNetStream::GetBuffer(uint32_t* pLength) const
{
    if (pLength) *pLength = static_cast<uint32_t>(m_pWrite - m_pBuffer);
    return m_pBuffer;
}

void tNetStream::Put(const void* pBytes, size_t n)
{
    std::memcpy(m_pWrite, pBytes, n);
    m_pWrite += n;
}

// Measure has checked the whole graph and sized the buffer.
void tNetStream::Write(XContainer* pObject)
{
    XContainerClass* cls = pObject->GetContainerClass();
    const uint8_t index = static_cast<uint8_t>(FindClass(cls));
    Put(&index, 1);
    const FieldKind* kinds = m_Kinds[index].data();
    for (uint32_t i = 0; i < cls->GetAllFieldCount(); ++i) {
        const XFieldDescriptor* d = cls->GetField(i);
        const FieldKind k = kinds[i];
        if (k.eKind == Kind::kNone) continue;
        if (!IsArray(d)) {
            if (k.eKind == Kind::kPlain) {
                // Copied as it lies in memory, which is least significant byte first on a
                // little-endian processor.
                Put(AsSingle(d)->GetAddress(pObject), k.uWidth);
            } else if (k.eKind == Kind::kString) {
                const XString& s = *static_cast<const XString*>(AsSingle(d)->GetAddress(pObject));
                Put(s.c_str(), s.GetLength() + 1u);
            } else if (XContainer* child = SingleReference(d, pObject)) {
                Write(child);
            } else {
                Put(&kNoObject, 1);
            }
            continue;
        }
        uint32_t n = 0;
        const void* elements = AsArray(d)->GetArray(pObject, &n);
        // Low byte first: 300 is 0x012C and goes out as 0x2C, 0x01.
        const uint8_t count[2] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
        Put(count, 2);
        if (k.eKind == Kind::kPlain) {
            if (n) Put(elements, size_t{n} * k.uWidth);
        } else if (k.eKind == Kind::kString) {
            for (uint32_t e = 0; e < n; ++e) {
                const XString& s = static_cast<const XString*>(elements)[e];
                Put(s.c_str(), s.GetLength() + 1u);
            }
        } else {
            for (uint32_t e = 0; e < n; ++e) Write(AsContainer(static_cast<IUnknown* const*>(elements)[e]));
        }
    }
}

// The block is not copied, so it must outlive the reads. A null block makes every read fail,
// whatever size is given.
void tNetStream::SetReadPointer(const uint8_t* pData, size_t size)
{
    m_pRead = pData;
    m_pReadEnd = pData ? pData + size : nullptr;
}

bool tNetStream::Take(void* pOut, size_t n)
{
    // Compares n with the bytes left instead of moving the pointer first, as a pointer beyond the
    // block's end could not be compared reliably.
    if (!m_pRead || static_cast<size_t>(m_pReadEnd - m_pRead) < n) return false;
    if (n) std::memcpy(pOut, m_pRead, n);
    m_pRead += n;
    return true;
}

// One container with its index byte: a listed class that, nested in a field, is the field's
// class or derives from it, within the depth limit. The caller receives the first reference.
bool tNetStream::ReadObject(const XFieldDescriptor* pField, uint32_t depth, XContainer** ppObject)
{
    uint8_t index = 0;
    if (depth > kMaxDepth || !Take(&index, 1) || index >= m_uClassCount) return false;
    XContainerClass* cls = m_Classes[index];
    // The outermost container has no field, and a field may name no required class; any listed
    // class is accepted then.
    const XRequiredClassFn required = pField ? pField->GetInfo()->pfnRequiredClass : nullptr;
    if (required && !ClassDerivesFrom(cls, required())) {
        WriteDebugOutputF("container %s cannot stand in field %s\n", cls->GetName(), pField->GetName());
        return false;
    }
    IUnknown* made = cls->CreateInstance();
    if (!made) return false;
    XContainer* object = AsContainer(made);
    // This reference goes to the caller on success. On failure the Release below drops it, along
    // with whatever fields were already filled.
    object->AddRef();
    if (!ReadFields(object, m_Kinds[index].data(), depth)) {
        object->Release();
        return false;
    }
    *ppObject = object;
    return true;
}

// Into a fresh object only: plain arrays start empty and references null.
bool tNetStream::ReadFields(XContainer* pObject, const FieldKind* pKinds, uint32_t depth)
{
    XContainerClass* cls = pObject->GetContainerClass();
    for (uint32_t i = 0; i < cls->GetAllFieldCount(); ++i) {
        const XFieldDescriptor* d = cls->GetField(i);
        const FieldKind k = pKinds[i];
        if (k.eKind == Kind::kNone) continue;
        if (!IsArray(d)) {
            if (k.eKind == Kind::kPlain) {
                void* member = AsSingle(d)->GetAddress(pObject);
                if (d->GetType()->GetTypeCode() == 1) {
                    // Any byte but 0 is true; a bool holding another bit pattern is undefined.
                    uint8_t byte = 0;
                    if (!Take(&byte, 1)) return false;
                    *static_cast<bool*>(member) = byte != 0;
                } else if (!Take(member, k.uWidth)) {
                    return false;
                }
            } else if (k.eKind == Kind::kString) {
                XString text;
                if (!TakeString(&text)) return false;
                *static_cast<XString*>(AsSingle(d)->GetAddress(pObject)) = text;
            } else if (MayBeEmpty(d) && m_pRead != m_pReadEnd && *m_pRead == kNoObject) {
                ++m_pRead;  // the fresh object's reference is already empty
            } else {
                XContainer* child = nullptr;
                // A kNoObject byte in a field that must hold an object fails here, since 255 is
                // never below the class count, which stops at 255.
                if (!ReadObject(d, depth + 1, &child)) return false;
                IXSerializable* value = child;
                d->GetInfo()->pfnSet(pObject, &value);
                // ReadObject's reference belongs to this function and is dropped once the setter
                // has run.
                child->Release();
            }
            continue;
        }
        uint8_t count[2];
        if (!Take(count, 2)) return false;
        const uint32_t n = count[0] | uint32_t{count[1]} << 8;
        const size_t left = static_cast<size_t>(m_pReadEnd - m_pRead);
        // Every element takes at least one byte: a count past the end fails before allocating.
        if (n == 0) continue;
        // With 3000 bytes left, a count of 1000 four-byte values needs 4000 and is refused.
        // Strings and containers count as one byte each, the least they can take.
        if (uint64_t{n} * (k.eKind == Kind::kPlain ? k.uWidth : 1) > left) return false;
        if (k.eKind == Kind::kContainer) {
            for (uint32_t e = 0; e < n; ++e) {
                XContainer* child = nullptr;
                if (!ReadObject(d, depth + 1, &child)) return false;
                const HRESULT hr = QimArray::AppendObject(pObject, d->GetOffset(), child);
                // Released before the result is tested, so a failed append does not leak the
                // child.
                child->Release();
                if (QIM_FAILED(hr)) return false;
            }
            continue;
        }
        void* elements = AsArray(d)->GetWritableArray(pObject, n, kArrayDiscard, nullptr);
        if (!elements) return false;
        if (k.eKind == Kind::kPlain) {
            if (!Take(elements, size_t{n} * k.uWidth)) return false;
        } else {
            for (uint32_t e = 0; e < n; ++e)
                if (!TakeString(&static_cast<XString*>(elements)[e])) return false;
        }
    }
    return true;
}

// Moves the cursor only on success, past the text and its 0. If the block ends before a 0 is
// found, the read fails.
bool tNetStream::TakeString(XString* pText)
{
    const size_t left = m_pRead ? static_cast<size_t>(m_pReadEnd - m_pRead) : 0;
    const void* zero = left ? std::memchr(m_pRead, 0, left) : nullptr;
    if (!zero) return false;
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(zero) - m_pRead);
    // A longer text would be cut, and the profile would not read back as it was written.
    if (length > XString::kMaxLength) return false;
    if (!pText->AssignBytes(reinterpret_cast<const char*>(m_pRead), static_cast<int>(length))) return false;
    m_pRead += length + 1;
    return true;
}

// Reads into a second object of the target's class and copies across only after every field has
// been read, so a truncated block cannot leave the target half changed. The target's class need
// not be listed, but classes nested in it must be.
bool tNetStream::ReadInto(XContainer* pTarget, bool withIndex)
{
    if (!pTarget) return false;
    const uint8_t* start = m_pRead;
    uint8_t index = 0;
    if (withIndex && (!Take(&index, 1) || index >= m_uClassCount)) {
        m_pRead = start;
        return false;
    }
    IUnknown* made = pTarget->GetClass()->CreateInstance();
    if (!made) return false;
    XContainer* fresh = AsContainer(made);
    fresh->AddRef();
    XContainerClass* cls = pTarget->GetContainerClass();
    // Must live until the copy loop is done, because kinds may point into it.
    std::vector<FieldKind> scratch;
    const FieldKind* kinds = KindsOf(cls, &scratch);
    const bool ok = ReadFields(fresh, kinds, 1);
    if (ok) {
        // The streamed fields move over; the others keep the target's values.
        for (uint32_t i = 0; i < cls->GetAllFieldCount(); ++i) {
            const XFieldDescriptor* d = cls->GetField(i);
            if (kinds[i].eKind != Kind::kNone) d->CopyValue(pTarget, fresh, d);
        }
    } else {
        m_pRead = start;
    }
    fresh->Release();
    return ok;
}

HRESULT tNetStream::RereadContainer(XContainer* pObject) { return ReadInto(pObject, true) ? S_OK : E_FAIL; }

// Takes a block that starts directly with the fields, the part GetContainerSize counts.
HRESULT tNetStream::RereadFields(XContainer* pObject) { return ReadInto(pObject, false) ? S_OK : E_FAIL; }

HRESULT tNetStream::ReadContainer(XContainer** ppObject)
{
    if (!ppObject) return E_POINTER;
    *ppObject = nullptr;
    // ReadObject may fail deep inside the graph with the cursor already moved, so the start is
    // kept to return to.
    const uint8_t* start = m_pRead;
    if (ReadObject(nullptr, 1, ppObject)) return S_OK;
    m_pRead = start;
    return E_FAIL;
}
