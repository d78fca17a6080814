// Field descriptors: the run-time objects through which generic code copies, compares,
// animates, prints, writes and reads one field of any container class. A class owns one per
// declared field, built from its record by the record's factory.
//
// Single values (XSF...Descriptor) address the member at the record's offset for writing,
// reading and comparing, and go through the class's accessors for copying, animation and
// text input. Arrays (XMFDescriptor) hold their elements in a shared QimArray.
#pragma once
#include <type_traits>
#include <utility>

#include "src/core/math/XMathBounds.h"
#include "src/core/math/XMathMatrix.h"
#include "src/core/math/XMathTypeInfo.h"
#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimFloatToInt.h"
#include "src/core/serial/QimArray.h"
#include "src/core/serial/XContainerTypeInfo.h"
#include "src/core/serial/XFieldInfo.h"
#include "src/core/serial/XPrimitiveTypeInfo.h"
#include "src/core/text/XTextStream.h"

class XFieldDescriptor {
public:
    explicit XFieldDescriptor(const XFieldInfo* pInfo);
    XFieldDescriptor(const XFieldDescriptor&) = delete;
    XFieldDescriptor& operator=(const XFieldDescriptor&) = delete;
    virtual ~XFieldDescriptor() = default;

    // Sets the destination's field to the source's value as the source descriptor reads it.
    virtual void CopyValue(XContainer* pDestination, XContainer* pSource, const XFieldDescriptor* pSourceField) const = 0;
    // 1 when both objects hold the same value, else 0.
    virtual uint32_t ValuesEqual(XContainer* pA, XContainer* pB) const = 0;
    // Animation: the components whose mask bit is set take the values (see the kinds).
    virtual void SetFromFloats(XContainer*, uint32_t, float*) const {}
    // Appends the value (the object may be null) to the text stream.
    virtual void ToText(XTextStream& stream, XContainer* pObject) const = 0;
    virtual HRESULT Write(IXObjectOutputStream* pStream, XContainer* pObject) const = 0;
    // With a null object the value is consumed and dropped. A failure leaves the member as it
    // was.
    virtual HRESULT Read(IXObjectInputStream* pStream, XContainer* pObject) const = 0;

    // Write and Read under the field-flag and schema-version rules; 1 when nothing was done.
    HRESULT WriteField(IXObjectOutputStream* pStream, XContainer* pObject) const;
    HRESULT ReadField(IXObjectInputStream* pStream, XContainer* pObject) const;
    // What ReadField does for data of the given version of the field's class.
    enum ReadAction { kReadSkip, kReadDiscard, kReadValue };
    ReadAction GetReadAction(uint32_t fileVersion) const
    {
        if (GetFlags() & kFieldFlagObsolete) {
            if (m_iObsoleteFrom < 0 || fileVersion >= static_cast<uint32_t>(m_iObsoleteFrom)) return kReadSkip;
            return kReadDiscard;  // the file still carries the field: consume it
        }
        if (m_iSchemaFrom >= 0 && fileVersion < static_cast<uint32_t>(m_iSchemaFrom)) return kReadSkip;  // the file predates it
        return kReadValue;
    }
    // The class whose stored version the field's reads ask for.
    const XBase::TypeInfo* GetVersionClass(XContainer* pObject) const;
    // Values a binary reader may store into the member straight from its bytes, as Read
    // would: numbers of GetRawSize() bytes, strings by their index, arrays of numbers (a
    // count, then that many elements of GetRawSize() bytes each) and arrays of container
    // references (a count, then that many object indexes).
    enum RawKind : uint8_t { kRawNone, kRawNumber, kRawString, kRawNumberArray, kRawReferenceArray };
    RawKind GetRawKind() const { return m_rawKind; }
    uint8_t GetRawSize() const { return m_uRawSize; }
    // The member count of a value type, else 1.
    uint32_t GetMemberCount() const;
    // The attribute group with the name, or null.
    const XFieldAttribute* FindAttribute(const char* pName) const;

    const XFieldInfo* GetInfo() const { return m_pInfo; }
    const char* GetName() const { return m_pInfo->pName; }
    uint8_t GetFlags() const { return m_pInfo->uFlags; }
    uint16_t GetOffset() const { return m_pInfo->uOffset; }
    const XBase::TypeInfo* GetType() const { return m_pInfo->pType; }
    EnumItems GetItems() const { return m_pInfo->pSubType ? m_pInfo->pSubType->ppItems : nullptr; }
    // Whether an object read into the field has the class its member requires.
    bool Accepts(IXSerializable* pObject) const;
    // Accepts, with an engine error-log line for a refused object: a file that puts an object
    // of the wrong class into a field is damaged or hostile, and the read that fails because
    // of it should say why.
    bool AcceptsRead(IXSerializable* pObject) const;
    // The field's position in the flattened field list of its class hierarchy.
    uint8_t GetIndex() const { return m_uIndex; }
    void SetIndex(uint8_t index) { m_uIndex = index; }
    // The class that declares the field (whose schema version its data follows).
    XContainerClass* GetDeclaringClass() const { return m_pDeclaringClass; }
    void SetDeclaringClass(XContainerClass* pClass) { m_pDeclaringClass = pClass; }

protected:
    // The item list as the type infos' context argument.
    void* ItemsContext() const { return const_cast<void*>(static_cast<const void*>(GetItems())); }
    void* Member(XContainer* pObject) const { return reinterpret_cast<uint8_t*>(pObject) + m_pInfo->uOffset; }
    bool IsObsolete() const { return (m_pInfo->uFlags & kFieldFlagObsolete) != 0; }

    const XFieldInfo* m_pInfo;
    XContainerClass* m_pDeclaringClass = nullptr;
    // The first file version that holds the field ("Schema"), or that no longer does
    // ("Obsolete"); -1 without one. Read once here, as every read of the field asks.
    int32_t m_iSchemaFrom;
    int32_t m_iObsoleteFrom;
    uint8_t m_uIndex = 0;
    RawKind m_rawKind = kRawNone;
    uint8_t m_uRawSize = 0;
};

// How a single-value kind takes animation values.
enum class XFloatRule { kNone, kBool, kInteger, kUnsigned, kFloat, kComponents, kBytes };

class XSFDescriptor : public XFieldDescriptor {
public:
    using XFieldDescriptor::XFieldDescriptor;
    void* GetAddress(XContainer* pObject) const { return Member(pObject); }
    const void* GetAddress(const XContainer* pObject) const
    {
        return reinterpret_cast<const uint8_t*>(pObject) + m_pInfo->uOffset;
    }
    // Parses the text and stores the value with the setter; a refused text changes nothing.
    virtual HRESULT SetFromText(const char* pText, XContainer* pObject) const = 0;
    // The field's default, in the storage of its type.
    virtual const void* GetDefault() const = 0;
};

// One single-value kind: storage type T, its type info and its animation rule.
template <class T, auto* pTypeInfo, XFloatRule Rule>
class XSFTypedDescriptor final : public XSFDescriptor {
public:
    using Value = T;
    static constexpr bool kString = std::is_same_v<T, XString>;
    using TypeInfoClass = std::remove_cv_t<std::remove_pointer_t<decltype(pTypeInfo)>>;
    static constexpr bool kEnum = std::is_same_v<TypeInfoClass, XBase::EnumTypeInfo>;
    static constexpr bool kContainer = std::is_same_v<TypeInfoClass, XCtr::ContainerTypeInfo>;
    static constexpr bool kPointer = std::is_same_v<TypeInfoClass, XBase::PointerTypeInfo>;
    static constexpr bool kMath = !std::is_scalar_v<T> && !kString;

    static constexpr const XBase::TypeInfo* GetValueType() { return pTypeInfo; }
    template <class C, auto Get>
    static constexpr XFieldGetter Getter() { return &QimFieldGet<T, C, Get>; }
    template <class C, auto Set>
    static constexpr XFieldSetter Setter() { return &QimFieldSet<T, C, Set>; }

    // Record defaults: a scalar value, a text for strings, a pointer to a static value for math.
    static constexpr XFieldDefault MakeDefault() { return {0, nullptr}; }
    template <class D>
    static constexpr XFieldDefault MakeDefault(D value)
    {
        if constexpr (kString || kMath)
            return {0, value};
        else if constexpr (std::is_same_v<T, float>)
            return {std::bit_cast<uint32_t>(static_cast<float>(value)), nullptr};
        else
            return {static_cast<uint64_t>(value), nullptr};
    }

    static XFieldDescriptor* Create(XContainerClass* pClass, const XFieldInfo* pInfo);

    explicit XSFTypedDescriptor(const XFieldInfo* pInfo) : XSFDescriptor(pInfo), m_default(DefaultFrom(pInfo->sDefault))
    {
        if constexpr (kString) {
            m_rawKind = kRawString;
        } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool> &&
                             std::is_base_of_v<XBase::NumberTypeInfo<T>, TypeInfoClass>) {
            m_rawKind = kRawNumber;  // Read stores the bytes of one ReadXxxs call unchanged
            m_uRawSize = sizeof(T);
        }
    }

    void CopyValue(XContainer* pDestination, XContainer* pSource, const XFieldDescriptor* pSourceField) const override
    {
        auto* source = static_cast<const XSFTypedDescriptor*>(pSourceField);
        if (!m_pInfo->pfnSet || !source->m_pInfo->pfnGet) return;  // obsolete fields have no storage
        T value{};
        source->m_pInfo->pfnGet(pSource, &value);
        m_pInfo->pfnSet(pDestination, &value);
    }

    uint32_t ValuesEqual(XContainer* pA, XContainer* pB) const override
    {
        if (IsObsolete()) return 1;
        if constexpr (kString) {
            XString a, b;
            m_pInfo->pfnGet(pA, &a);
            m_pInfo->pfnGet(pB, &b);
            return std::strcmp(a.c_str(), b.c_str()) == 0;
        } else {
            return std::memcmp(Member(pA), Member(pB), sizeof(T)) == 0;
        }
    }

    void SetFromFloats(XContainer* pObject, uint32_t mask, float* pValues) const override;
    void ToText(XTextStream& stream, XContainer* pObject) const override;

    HRESULT Write(IXObjectOutputStream* pStream, XContainer* pObject) const override
    {
        if (IsObsolete()) return S_FALSE;
        if constexpr (kPointer) {
            return pStream->WriteUint32(0, GetName(), false);  // pointers are never stored
        } else if constexpr (kContainer) {
            T value = nullptr;
            m_pInfo->pfnGet(pObject, &value);
            return pStream->WriteObject(value, GetName());
        } else {
            return pTypeInfo->WriteValues(pStream, Member(pObject), GetName(), 1, ItemsContext());
        }
    }

    // Reads into a temporary, which replaces the member only when the read succeeded. The
    // temporary starts as the member's value, so that a stream lacking the value (an XML
    // document may) leaves the member as constructed. A reference to an object of another
    // class than the member's fails the read.
    HRESULT Read(IXObjectInputStream* pStream, XContainer* pObject) const override
    {
        if constexpr (kContainer) {
            T value{};
            HRESULT hr = pTypeInfo->ReadValues(pStream, &value, GetName(), 1, ItemsContext());
            if (hr >= 0 && value && !AcceptsRead(value)) hr = E_FAIL;
            if (hr >= 0 && pObject) std::swap(value, *static_cast<T*>(Member(pObject)));
            if (value) value->Release();
            return hr;
        } else {
            T value = pObject ? *static_cast<T*>(Member(pObject)) : T{};
            HRESULT hr = pTypeInfo->ReadValues(pStream, &value, GetName(), 1, ItemsContext());
            if (hr >= 0 && pObject) *static_cast<T*>(Member(pObject)) = std::move(value);
            return hr;
        }
    }

    HRESULT SetFromText(const char* pText, XContainer* pObject) const override
    {
        if constexpr (kMath) {
            return S_OK;
        } else if (!m_pInfo->pfnSet) {
            return S_OK;
        } else if constexpr (kString) {
            XString value(pText);
            m_pInfo->pfnSet(pObject, &value);
            return S_OK;
        } else {
            T value{};
            HRESULT hr = pTypeInfo->FromText(&value, pText, GetItems());
            if (hr >= 0) m_pInfo->pfnSet(pObject, &value);
            return hr;
        }
    }

    const void* GetDefault() const override { return &m_default; }

private:
    static T DefaultFrom(const XFieldDefault& d)
    {
        if constexpr (kString)
            return d.pValue ? XString(static_cast<const char*>(d.pValue)) : XString();
        else if constexpr (kMath)
            return d.pValue ? *static_cast<const T*>(d.pValue) : T{};
        else if constexpr (std::is_same_v<T, float>)
            return std::bit_cast<float>(static_cast<uint32_t>(d.uBits));
        else if constexpr (std::is_pointer_v<T>)
            return nullptr;
        else
            return static_cast<T>(d.uBits);
    }

    T m_default;
};

// The single-value kinds: name, storage, type info, animation rule.
#define QIM_SINGLE_FIELD_KINDS(X)                                                   \
    X(Bool, bool, XBase::g_BooleanTypeInfo, kBool)                                  \
    X(Uint8, uint8_t, XBase::g_Uint8TypeInfo, kInteger)                             \
    X(Int8, int8_t, XBase::g_Int8TypeInfo, kInteger)                                \
    X(Uint16, uint16_t, XBase::g_Uint16TypeInfo, kInteger)                          \
    X(Uint32, uint32_t, XBase::g_Uint32TypeInfo, kInteger)                          \
    X(Int32, int32_t, XBase::g_Int32TypeInfo, kInteger)                             \
    X(Uint64, uint64_t, XBase::g_Uint64TypeInfo, kUnsigned)                         \
    X(Float32, float, XBase::g_Float32TypeInfo, kFloat)                             \
    X(Enum, uint32_t, XBase::g_EnumTypeInfo, kUnsigned)                             \
    X(Bitfield64, uint64_t, XBase::g_Bitfield64TypeInfo, kNone)                     \
    X(Pointer, void*, XBase::g_PointerTypeInfo, kNone)                              \
    X(Ctr, IXSerializable*, XCtr::g_ContainerTypeInfo, kNone)                       \
    X(String, XString, XBase::g_StringTypeInfo, kNone)                              \
    X(Vector2f, XMath::XVector2f, XMath::XVector2fTypeInfo, kComponents)            \
    X(Vector3f, XMath::XVector3f, XMath::XVector3fTypeInfo, kComponents)            \
    X(Vector4f, XMath::XVector4f, XMath::XVector4fTypeInfo, kComponents)            \
    X(Coord3f, XMath::XCoord3f, XMath::XCoord3fTypeInfo, kComponents)               \
    X(Coord4f, XMath::XCoord4f, XMath::XCoord4fTypeInfo, kComponents)               \
    X(Color4f, XMath::XColor4f, XMath::XColor4fTypeInfo, kComponents)               \
    X(Color4ub, XMath::XColor4ub, XMath::XColor4ubTypeInfo, kBytes)                 \
    X(Matrix3f, XMath::XMatrix3f, XMath::XMatrix3fTypeInfo, kComponents)            \
    X(Matrix43f, XMath::XMatrix43f, XMath::XMatrix43fTypeInfo, kComponents)         \
    X(Matrix4f, XMath::XMatrix4f, XMath::XMatrix4fTypeInfo, kComponents)            \
    X(BoundSphere, XMath::XBoundSphere, XMath::XBoundSphereTypeInfo, kComponents)   \
    X(BoundBox, XMath::XBoundBox, XMath::XBoundBoxTypeInfo, kComponents)            \
    X(Quat, XMath::XQuat, XMath::XQuatTypeInfo, kComponents)
#define QIM_SF_KIND_ALIAS(Name, T, info, rule) using XSF##Name##Descriptor = XSFTypedDescriptor<T, &info, XFloatRule::rule>;
QIM_SINGLE_FIELD_KINDS(QIM_SF_KIND_ALIAS)
#undef QIM_SF_KIND_ALIAS

// Array fields: the member is an XMFArray of the record's element type.
class XMFDescriptor final : public XFieldDescriptor {
public:
    // numbers: the element type reads its values as one array of numbers, byte for byte.
    XMFDescriptor(const XFieldInfo* pInfo, bool numbers);
    static XFieldDescriptor* Create(XContainerClass* pClass, const XFieldInfo* pInfo, bool numbers);

    // Shares the source's array (copy on the first write of either side).
    void CopyValue(XContainer* pDestination, XContainer* pSource, const XFieldDescriptor* pSourceField) const override;
    // Same count and the same element bytes: references and strings compare by identity.
    uint32_t ValuesEqual(XContainer* pA, XContainer* pB) const override;
    // "Type[n] { e0, e1 }".
    void ToText(XTextStream& stream, XContainer* pObject) const override;
    // The count, then the elements (raw bytes for one-byte elements).
    HRESULT Write(IXObjectOutputStream* pStream, XContainer* pObject) const override;
    // A count of 0 leaves the field as it is. A count the data cannot hold (more elements than
    // bytes left) or whose bytes overflow fails before anything is allocated; the elements are
    // read into the field's own array when it is unshared and of that count (never for
    // references), else into a new array that replaces it only when the read succeeds.
    HRESULT Read(IXObjectInputStream* pStream, XContainer* pObject) const override;
    // The parts of Read that hold no stream, for a reader that has the count and the element
    // bytes at hand (n within the limits Read checks). Empty: what a count of 0 does.
    // BeginRead: the array the n elements go to (null without memory, nothing changed);
    // EndRead: installs it after a read with the result hr, or lets it go; returns hr.
    void Empty(XContainer* pObject) const;
    // The first read of a number field (its kind's shared empty array, a new object's) is
    // the common case, and inline: exactly n elements, as the general path would give them.
    QimArray* BeginRead(XContainer* pObject, uint32_t n) const
    {
        QimArray* own = pObject ? *Slot(pObject) : nullptr;
        if (!own || !own->IsStatic() || m_kind != QimArrayKind::kPlain) return BeginReadInto(pObject, n);
        QimArray* target = own->AllocatePlainExact(n, m_uElementSize);
        if (target) ++target->m_uRefCount;  // a new array's first holder
        return target;
    }
    // For an array of container references: a new array with room for n elements and none
    // taken yet (see QimObjectArray::Reserve), with one reference; null without memory.
    QimObjectArray* BeginReadReferences(XContainer* pObject, uint32_t n) const
    {
        QimArray* like = pObject ? *Slot(pObject) : EmptyArray();
        QimObjectArray* target = static_cast<QimObjectArray*>(like)->Reserve(n, m_uElementSize);
        if (target) ++target->m_uRefCount;  // a new array's first holder
        return target;
    }
    HRESULT EndRead(XContainer* pObject, QimArray* pTarget, HRESULT hr) const
    {
        QimArray* own = pObject ? *Slot(pObject) : nullptr;
        if (pTarget == own) return hr;
        if (hr >= 0 && pObject) {
            *Slot(pObject) = pTarget;
            if (!own->IsStatic()) own->Release();  // the shared empty arrays are not counted
        } else {
            pTarget->Release();
        }
        return hr;
    }

    const void* GetArray(XContainer* pObject, uint32_t* pCount) const;
    // Write access for count elements after the flags (kArrayRelative, kArrayAtLeast, and
    // those of QimArray::MakeWritable); the previous count when asked. Null without memory.
    void* GetWritableArray(XContainer* pObject, uint32_t count, uint32_t flags, uint32_t* pPreviousCount) const;
    uint32_t GetElementSize() const { return m_uElementSize; }

private:
    // BeginRead's other cases: no object, an array of the field's own, or not of numbers.
    QimArray* BeginReadInto(XContainer* pObject, uint32_t n) const;
    QimArray** Slot(XContainer* pObject) const { return static_cast<QimArray**>(Member(pObject)); }
    QimArray* EmptyArray() const { return QimArrayManager::Get(m_kind).GetEmpty(); }

    // Of the element type, which never changes: every read of the field asks for them.
    uint32_t m_uElementSize;
    QimArrayKind m_kind;
    bool m_bReferences;
};

// The array kinds by element type: each names the element's type info for the field macros.
template <auto* pTypeInfo>
struct XMFTypedDescriptor {
    using TypeInfoClass = std::remove_cv_t<std::remove_pointer_t<decltype(pTypeInfo)>>;
    template <class... Ts>
    static constexpr bool kNumberOf = (std::is_base_of_v<XBase::NumberTypeInfo<Ts>, TypeInfoClass> || ...);
    static constexpr bool kNumbers =
        kNumberOf<uint8_t, int8_t, uint16_t, int16_t, uint32_t, int32_t, uint64_t, int64_t, float, double>;
    static constexpr const XBase::TypeInfo* GetElementType() { return pTypeInfo; }
    static XFieldDescriptor* Create(XContainerClass* pClass, const XFieldInfo* pInfo)
    {
        return XMFDescriptor::Create(pClass, pInfo, kNumbers);
    }
};
// The array kinds by element: name and element type info.
#define QIM_ARRAY_FIELD_KINDS(X)                                                                                     \
    X(Color4444, XMath::XColor4444TypeInfo) X(Color4ub, XMath::XColor4ubTypeInfo) X(Color4f, XMath::XColor4fTypeInfo) \
    X(Normal4f, XMath::XNormal4fTypeInfo) X(Normal3f, XMath::XNormal3fTypeInfo) X(Normal3s, XMath::XNormal3sTypeInfo) \
    X(Normal4b, XMath::XNormal4bTypeInfo) X(Normal3b, XMath::XNormal3bTypeInfo) X(Coord4f, XMath::XCoord4fTypeInfo)   \
    X(Coord3f, XMath::XCoord3fTypeInfo) X(Coord2f, XMath::XCoord2fTypeInfo) X(Coord4s, XMath::XCoord4sTypeInfo)       \
    X(Coord3s, XMath::XCoord3sTypeInfo) X(Coord2s, XMath::XCoord2sTypeInfo) X(Vector3f, XMath::XVector3fTypeInfo)     \
    X(Vector2f, XMath::XVector2fTypeInfo) X(Matrix4f, XMath::XMatrix4fTypeInfo) X(Uint8, XBase::g_Uint8TypeInfo)      \
    X(Uint16, XBase::g_Uint16TypeInfo) X(Int16, XBase::g_Int16TypeInfo) X(Uint32, XBase::g_Uint32TypeInfo)            \
    X(Int32, XBase::g_Int32TypeInfo) X(Float32, XBase::g_Float32TypeInfo) X(Pointer, XBase::g_PointerTypeInfo)        \
    X(Ctr, XCtr::g_ContainerTypeInfo) X(String, XBase::g_StringTypeInfo) X(Interface, XBase::g_InterfaceTypeInfo)
#define QIM_MF_KIND_ALIAS(Name, info) using XMF##Name##Descriptor = XMFTypedDescriptor<&info>;
QIM_ARRAY_FIELD_KINDS(QIM_MF_KIND_ALIAS)
#undef QIM_MF_KIND_ALIAS

// The enum text: the item without the prefix all items share, or "Invalid (%d)".
void XEnumFieldText(XTextStream& stream, uint32_t value, EnumItems ppItems);

template <class T, auto* pTypeInfo, XFloatRule Rule>
void XSFTypedDescriptor<T, pTypeInfo, Rule>::SetFromFloats(XContainer* pObject, uint32_t mask, float* pValues) const
{
    if (!m_pInfo->pfnSet) return;
    T value{};
    if constexpr (Rule == XFloatRule::kNone) {
        return;
    } else if constexpr (Rule == XFloatRule::kBool) {
        value = pValues[0] >= 0.5f;
    } else if constexpr (Rule == XFloatRule::kInteger) {
        value = static_cast<T>(QimFloatToInt<int32_t>(pValues[0]));
    } else if constexpr (Rule == XFloatRule::kUnsigned) {
        value = QimFloatToInt<T>(pValues[0]);
    } else if constexpr (Rule == XFloatRule::kFloat) {
        value = pValues[0];
    } else if constexpr (Rule == XFloatRule::kComponents) {
        constexpr uint32_t n = sizeof(T) / sizeof(float);
        static_assert(sizeof(T) == n * sizeof(float), "a component kind holds floats only");
        constexpr uint32_t all = (1u << n) - 1;
        if ((mask & all) != all) {
            T current{};
            m_pInfo->pfnGet(pObject, &current);
            const float* c = reinterpret_cast<const float*>(&current);
            for (uint32_t i = 0; i < n; ++i)
                if (!(mask & (1u << i))) pValues[i] = c[i];
        }
        std::memcpy(static_cast<void*>(&value), pValues, sizeof(T));
    } else if constexpr (Rule == XFloatRule::kBytes) {
        static_assert(sizeof(T) == 4, "the byte rule serves four-byte colours");
        uint8_t bytes[4];
        if ((mask & 0xF) != 0xF) {
            m_pInfo->pfnGet(pObject, &value);
            std::memcpy(bytes, &value, 4);
        }
        for (uint32_t i = 0; i < 4; ++i)
            if (mask & (1u << i)) bytes[i] = static_cast<uint8_t>(QimFloatToInt<int32_t>(pValues[i]));
        std::memcpy(static_cast<void*>(&value), bytes, 4);
    }
    m_pInfo->pfnSet(pObject, &value);
}

template <class T, auto* pTypeInfo, XFloatRule Rule>
void XSFTypedDescriptor<T, pTypeInfo, Rule>::ToText(XTextStream& stream, XContainer* pObject) const
{
    if constexpr (kEnum) {
        uint32_t value = m_default;
        if (pObject && m_pInfo->pfnGet) m_pInfo->pfnGet(pObject, &value);
        if (!m_pInfo->pSubType)
            stream << value;
        else
            XEnumFieldText(stream, value, GetItems());
        return;
    }
    if (!pObject || IsObsolete()) {
        stream << "N/A (temporarily disabled)";
        return;
    }
    if constexpr (kMath) {
        XString text;
        pTypeInfo->ToText(text, Member(pObject));
        stream << text;
    } else {
        pTypeInfo->WriteText(stream, Member(pObject), GetItems());
    }
}
