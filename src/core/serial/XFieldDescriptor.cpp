/*
 * Moves field values between container objects, streams and text, with one descriptor per declared
 * field. WriteField and ReadField decide from the flags and the stored version whether a field
 * takes part, then call the type's own Write or Read. An array field's slot holds a counted
 * QimArray that can be shared, so its value changes either by swapping the array in the slot or by
 * writing to one that is not shared. Descriptors come from the Create functions and belong to
 * their class once AddDescriptor succeeds.
 */
#include "src/core/serial/XFieldDescriptor.h"

#include <cstring>

#include "src/core/object/QimDebug.h"
#include "src/core/serial/XContainer.h"
#include "src/core/storage/XLog.h"
#include "src/core/text/FormatString.h"
#include "src/core/text/XPrefixStream.h"

namespace {

// The attribute's "FromVersion" value as atoi reads it (leading blanks, a sign, digits),
// saturating instead of overflowing, cut to its low 8 bits; -1 when the attribute has none.
int32_t FromVersion(const XFieldAttribute* pAttribute)
{
    const XFieldAttributeParam* param = ::FindAttribute(pAttribute, "FromVersion");
    if (!param) return -1;
    const char* p = param->pValue;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Once the value reaches 2^31, further digits are read but not added, so the int64_t cannot
    // overflow. After clamping only the low byte remains: "300" gives 44 and "-1" gives 255, which
    // leaves the result -1 free for a missing attribute.
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (value < 0x80000000LL) value = value * 10 + (*p - '0');
    if (negative) value = -value;
    if (value > 0x7FFFFFFFLL) value = 0x7FFFFFFFLL;
    if (value < -0x80000000LL) value = -0x80000000LL;
    return static_cast<uint8_t>(static_cast<int32_t>(value));
}

}  // namespace

XFieldDescriptor::XFieldDescriptor(const XFieldInfo* pInfo) : m_pInfo(pInfo)
{
    m_iSchemaFrom = FromVersion(FindAttribute("Schema"));
    m_iObsoleteFrom = FromVersion(FindAttribute("Obsolete"));
}

HRESULT XFieldDescriptor::WriteField(IXObjectOutputStream* pStream, XContainer* pObject) const
{
    if (GetFlags() & (kFieldFlagTransient | kFieldFlagObsolete)) return S_FALSE;
    return Write(pStream, pObject);
}

HRESULT XFieldDescriptor::ReadField(IXObjectInputStream* pStream, XContainer* pObject) const
{
    // Obsolete fields are not turned away here as in WriteField, because older streams can still
    // contain them; the stored version decides. Discarding calls Read without an object, so that
    // the field's bytes are consumed and the next field starts at the right place.
    if (GetFlags() & kFieldFlagTransient) return S_FALSE;
    switch (GetReadAction(pStream->GetVersion(GetVersionClass(pObject)))) {
    case kReadSkip: return S_FALSE;
    case kReadDiscard: return Read(pStream, nullptr);
    case kReadValue: break;
    }
    return Read(pStream, pObject);
}

const XBase::TypeInfo* XFieldDescriptor::GetVersionClass(XContainer* pObject) const
{
    // The version that counts is that of the class declaring the field, not of the derived class
    // being read. Only a descriptor without a declaring class looks at the object, which must not
    // be null then.
    return m_pDeclaringClass ? m_pDeclaringClass : pObject->GetContainerClass();
}

uint32_t XFieldDescriptor::GetMemberCount() const
{
    return GetType()->IsValueType() ? GetType()->GetMemberCount() : 1;
}

const XFieldAttribute* XFieldDescriptor::FindAttribute(const char* pName) const
{
    for (const XFieldAttribute* a = m_pInfo->pAttributes; a && a->pName; ++a)
        if (std::strcmp(a->pName, pName) == 0) return a;
    return nullptr;
}

bool XFieldDescriptor::Accepts(IXSerializable* pObject) const
{
    QimClass* required = m_pInfo->pfnRequiredClass ? m_pInfo->pfnRequiredClass() : nullptr;
    if (!required) return true;
    for (QimClass* c = pObject->GetClass(); c; c = c->GetParent()) {
        if (c == required) return true;
        // A root class is its own parent, so without this test the loop would not end there.
        if (c->GetParent() == c) break;
    }
    return false;
}

bool XFieldDescriptor::AcceptsRead(IXSerializable* pObject) const
{
    if (Accepts(pObject)) return true;
    char line[192];
    FormatString(line, sizeof(line), "Field %s: an object of class %s where class %s is required\n", GetName(),
                 pObject->GetClass()->GetName(), m_pInfo->pfnRequiredClass()->GetName());
    if (XEventLogStream* log = GetLogContextStream(kLogGroupEngine, kLogError))
        *log << line;
    else
        WriteDebugOutput(line);
    return false;
}

void XEnumFieldText(XTextStream& stream, uint32_t value, EnumItems ppItems)
{
    // The names' common prefix is skipped: with a prefix length of 6, "kColorRed" is written as
    // "Red". Values past the list print as signed, so 0xFFFFFFFF gives "Invalid (-1)".
    if (value < XBase::EnumTypeInfo::CountItems(ppItems))
        stream << (ppItems[value] + XBase::EnumTypeInfo::CommonPrefixLength(ppItems));
    else
        stream.Printf("Invalid (%d)", static_cast<int32_t>(value));
}

template <class T, auto* pTypeInfo, XFloatRule Rule>
XFieldDescriptor* XSFTypedDescriptor<T, pTypeInfo, Rule>::Create(XContainerClass* pClass, const XFieldInfo* pInfo)
{
    void* memory = QimNew(sizeof(XSFTypedDescriptor));
    if (!memory) return nullptr;
    auto* d = new (memory) XSFTypedDescriptor(pInfo);
    if (pClass->AddDescriptor(d) < 0) {
        d->~XSFTypedDescriptor();
        QimFree(d);
        return nullptr;
    }
    return d;
}

#define QIM_SF_KIND_INSTANCE(Name, T, info, rule) template class XSFTypedDescriptor<T, &info, XFloatRule::rule>;
// Create is defined in this file, so each field kind needs its explicit instantiation here; a kind
// absent from the list would fail to link.
QIM_SINGLE_FIELD_KINDS(QIM_SF_KIND_INSTANCE)
#undef QIM_SF_KIND_INSTANCE

// Arrays

XMFDescriptor::XMFDescriptor(const XFieldInfo* pInfo, bool numbers)
    : XFieldDescriptor(pInfo),
      m_uElementSize(GetType()->GetSize()),
      m_kind(QimArrayManager::KindOf(GetType())),
      m_bReferences(GetType() == &XCtr::g_ContainerTypeInfo)
{
    if (numbers && m_uElementSize > 0 && m_uElementSize <= 8) {
        m_rawKind = kRawNumberArray;
        m_uRawSize = static_cast<uint8_t>(m_uElementSize);
    } else if (m_bReferences) {
        m_rawKind = kRawReferenceArray;
    }
}

XFieldDescriptor* XMFDescriptor::Create(XContainerClass* pClass, const XFieldInfo* pInfo, bool numbers)
{
    void* memory = QimNew(sizeof(XMFDescriptor));
    if (!memory) return nullptr;
    auto* d = new (memory) XMFDescriptor(pInfo, numbers);
    if (pClass->AddDescriptor(d) < 0) {
        d->~XMFDescriptor();
        QimFree(d);
        return nullptr;
    }
    return d;
}

void XMFDescriptor::CopyValue(XContainer* pDestination, XContainer* pSource, const XFieldDescriptor* pSourceField) const
{
    if (IsObsolete()) return;
    // The source object may keep the field at another offset, hence the use of its own descriptor.
    QimArray* source = *reinterpret_cast<QimArray**>(reinterpret_cast<uint8_t*>(pSource) + pSourceField->GetOffset());
    QimArray* shared = source->Share(GetElementSize());
    if (!shared) return;  // no memory for the copy: the destination keeps its array
    QimArray** slot = Slot(pDestination);
    // Share's result goes into the slot without an AddRef, so it has to bring its own reference.
    // The old array is released last, so copying a field onto itself does not free the array in
    // use.
    QimArray* old = *slot;
    *slot = shared;
    old->Release();
}

uint32_t XMFDescriptor::ValuesEqual(XContainer* pA, XContainer* pB) const
{
    if (IsObsolete()) return 1;
    const QimArray* a = *Slot(pA);
    const QimArray* b = *Slot(pB);
    if (a->GetCount() != b->GetCount()) return 0;
    // Compares bytes: references are equal only as identical pointers, and 0.0 differs from -0.0.
    // The cast precedes the multiplication so that the size is not computed in 32 bits.
    return std::memcmp(a->GetData(), b->GetData(), static_cast<size_t>(a->GetCount()) * GetElementSize()) == 0;
}

void XMFDescriptor::ToText(XTextStream& stream, XContainer* pObject) const
{
    stream << GetType()->GetName();
    if (!pObject || IsObsolete()) {
        stream << "[0] { }";
        return;
    }
    const QimArray* a = *Slot(pObject);
    stream << "[" << a->GetCount() << "] { ";
    const auto* element = static_cast<const uint8_t*>(a->GetData());
    for (uint32_t i = 0; i < a->GetCount(); ++i, element += GetElementSize()) {
        if (i > 0) stream << ", ";
        if (GetType()->IsPrimitive()) {
            static_cast<const XBase::PrimitiveTypeInfo*>(GetType())->WriteText(stream, element, GetItems());
        } else {
            XString text;
            GetType()->ToText(text, element);
            stream << text;
        }
    }
    stream << " }";
}

HRESULT XMFDescriptor::Write(IXObjectOutputStream* pStream, XContainer* pObject) const
{
    if (IsObsolete()) return S_FALSE;
    const QimArray* a = *Slot(pObject);
    // The count goes first because Read sizes its array from it. One-byte elements then go out as
    // a block, and Read has to make the same size test to match.
    HRESULT hr = pStream->WriteCount(a->GetCount(), GetName());
    if (hr < 0) return hr;
    if (GetElementSize() == 1) return pStream->WriteBytes(a->GetData(), a->GetCount(), GetName());
    return GetType()->WriteValues(pStream, a->GetData(), GetName(), a->GetCount(), ItemsContext());
}

HRESULT XMFDescriptor::Read(IXObjectInputStream* pStream, XContainer* pObject) const
{
    // The count is checked against the bytes left before anything is allocated: 1000 elements with
    // 500 bytes left fail at once. The object may be null; the elements are then read into an
    // array outside any field.
    uint32_t n = 0;
    HRESULT hr = pStream->ReadCount(&n, GetName());
    if (hr < 0) return hr;
    if (n == 0) {
        Empty(pObject);
        return S_OK;
    }
    // Every stored element takes at least one byte.
    if (n > pStream->GetBytesLeft() || QimArrayBytes(n, GetElementSize()) < 0) return E_FAIL;
    QimArray* target = BeginRead(pObject, n);
    if (!target) return E_FAIL;
    void* elements = target->GetData();
    if (GetElementSize() == 1)
        hr = pStream->ReadBytes(elements, n, GetName());
    else
        hr = GetType()->ReadValues(pStream, elements, GetName(), n, ItemsContext());
    if (hr >= 0 && m_bReferences && m_pInfo->pfnRequiredClass) {
        // Objects of another class than the member's never stay in the field.
        auto** objects = static_cast<IXSerializable**>(elements);
        // Goes through all elements instead of stopping at the first refusal, so that no refused
        // object remains further along; a single refusal makes the read fail.
        for (uint32_t i = 0; i < n; ++i) {
            if (!objects[i] || AcceptsRead(objects[i])) continue;
            objects[i]->Release();
            objects[i] = nullptr;
            hr = E_FAIL;
        }
    }
    return EndRead(pObject, target, hr);
}

void XMFDescriptor::Empty(XContainer* pObject) const
{
    // An empty stored array empties the field.
    if (pObject && (*Slot(pObject))->GetCount() > 0) {
        QimArray* empty = EmptyArray();
        empty->AddRef();
        // After the swap the variable holds the old array, and that is what the Release below
        // drops; the AddRef above is the slot's reference to the empty array.
        std::swap(*Slot(pObject), empty);
        empty->Release();
    }
}

QimArray* XMFDescriptor::BeginReadInto(XContainer* pObject, uint32_t n) const
{
    QimArray* own = pObject ? *Slot(pObject) : nullptr;
    // References are never read in place: reading one releases the element it replaces, so
    // a refused object later in the array could not leave the field as it was.
    if (own && !own->IsShared() && own->GetCount() == n && !m_bReferences) {
        // The field's own array is returned without an extra reference, unlike the new array
        // below, which gets one.
        own->BeginWrite();
        return own;
    }
    QimArray* like = own ? own : EmptyArray();
    // Numbers into a field without room of its own (a new object's empty array, a shared one)
    // get exactly their count, as Reallocate would give them, in one step.
    QimArray* target = m_kind == QimArrayKind::kPlain && (like->GetCapacity() == 0 || like->IsShared())
                           ? like->AllocatePlainExact(n, GetElementSize())
                           : like->Reallocate(n, GetElementSize(), false);
    if (target) target->AddRef();
    return target;
}

const void* XMFDescriptor::GetArray(XContainer* pObject, uint32_t* pCount) const
{
    // The returned pointer carries no reference: it holds only while this array stays in the slot,
    // and GetWritableArray may replace it.
    const QimArray* a = *Slot(pObject);
    if (pCount) *pCount = a->GetCount();
    return a->GetData();
}

void* XMFDescriptor::GetWritableArray(XContainer* pObject, uint32_t count, uint32_t flags, uint32_t* pPreviousCount) const
{
    QimArray* a = *Slot(pObject);
    uint32_t current = a->GetCount();
    if (pPreviousCount) *pPreviousCount = current;
    // With 5 elements, a relative count of 3 asks for 8, while kArrayAtLeast with 3 keeps 5. A sum
    // beyond 32 bits returns null and leaves the array alone, though *pPreviousCount is already
    // set.
    if (flags & kArrayRelative) {
        if (count > 0xFFFFFFFFu - current) return nullptr;
        count += current;
    }
    if ((flags & kArrayAtLeast) && count < current) count = current;
    if (!a->IsShared() && current == count) return a->BeginWrite();
    return QimArray::MakeWritable(Slot(pObject), count, GetElementSize(), flags);
}
