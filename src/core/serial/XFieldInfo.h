// The static field records of container classes. Each container class lists its persistent
// members in ONE table next to the class (see XContainer.h for the table macros); its class's
// init hook builds one field descriptor per record, in table order.
#pragma once
#include <bit>
#include <cstddef>
#include <type_traits>

#include "src/core/serial/XTypeInfo.h"

class XContainer;
class XContainerClass;
class QimClass;
class XFieldDescriptor;
struct XFieldInfo;

// Field flags.
constexpr uint8_t kFieldFlagArray = 0x01;      // the member is an XMFArray
constexpr uint8_t kFieldFlagTransient = 0x04;  // run-time value: never written or read; copied
constexpr uint8_t kFieldFlagRecord = 0x08;     // set in every record
constexpr uint8_t kFieldFlagObsolete = 0x20;   // no storage; read only to skip older data
constexpr uint8_t kFieldFlagBulkData = 0x40;   // the bulk-data arrays of vertex and image data

// Enumerations (the items are the enumerators' names in value order, null-terminated) and the
// required class of container references (name only).
struct XSubType {
    const char* pName;
    const void* pReserved;
    EnumItems ppItems;
};

// A field's default: the bits of a scalar in its width, or a pointer to a text (strings) or to
// a static value (math values). Both zero: no default.
struct XFieldDefault {
    uint64_t uBits;
    const void* pValue;
};

using XFieldGetter = void (*)(XContainer* pObject, void* pValue);
using XFieldSetter = void (*)(XContainer* pObject, const void* pValue);
using XFieldFactory = XFieldDescriptor* (*)(XContainerClass* pClass, const XFieldInfo* pInfo);
using XRequiredClassFn = QimClass* (*)();

// One record per field; a table ends with a record whose name is null.
struct XFieldInfo {
    const char* pName;  // the field's name in files and text
    uint16_t uOffset;   // of the member inside the object (0 for obsolete fields)
    uint8_t uFlags;
    uint32_t uReserved;
    const XBase::TypeInfo* pType;  // of the value, or of an array's elements
    const XSubType* pSubType;      // enum items or the referenced class; may be null
    const XFieldAttribute* pAttributes;  // "Schema"/"Obsolete" groups, ended by a null name; may be null
    XFieldFactory pfnCreate;             // the descriptor class's factory
    XFieldGetter pfnGet;                 // single values; null for arrays and obsolete fields
    XFieldSetter pfnSet;
    XFieldDefault sDefault;
    // Container references and container arrays: the class every object read into the field
    // must be or derive from (the class of the member's C++ type); null for any other field.
    XRequiredClassFn pfnRequiredClass;
};

// Accessor thunks: the class's GetName/SetName member functions behind the erased signatures.
// Values travel in the descriptor's storage type T; container references as IXSerializable*,
// enums as uint32_t.
template <class M>
struct QimSetterParam;
template <class C, class R, class P>
struct QimSetterParam<R (C::*)(P)> {
    using type = std::remove_cvref_t<P>;
};
template <class C, class R, class P>
struct QimSetterParam<R (C::*)(P) noexcept> {
    using type = std::remove_cvref_t<P>;
};

template <class T, class C, auto Get>
void QimFieldGet(XContainer* pObject, void* pValue)
{
    auto&& v = (static_cast<C*>(pObject)->*Get)();
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(v)>, const T*>)
        *static_cast<T*>(pValue) = *v;  // math values are read through a pointer to the stored one
    else
        *static_cast<T*>(pValue) = static_cast<T>(v);
}

template <class T, class C, auto Set>
void QimFieldSet(XContainer* pObject, const void* pValue)
{
    using P = typename QimSetterParam<decltype(Set)>::type;
    const T& v = *static_cast<const T*>(pValue);
    C* object = static_cast<C*>(pObject);
    if constexpr (std::is_same_v<P, T>)
        (object->*Set)(v);
    else if constexpr (std::is_same_v<P, const T*>)
        (object->*Set)(&v);  // math values are given by a pointer
    else if constexpr (std::is_pointer_v<P> && std::is_pointer_v<T> && !std::is_void_v<std::remove_pointer_t<T>>)
        (object->*Set)(static_cast<P>(static_cast<XContainer*>(v)));  // a reference to the field's class
    else
        (object->*Set)(static_cast<P>(v));
}

// The member's offset, after checking that the member has the storage the descriptor expects:
// the same type, an enum of the same width, or a pointer for a pointer.
template <class Value, class Member>
constexpr uint16_t QimFieldOffset(size_t offset)
{
    static_assert(std::is_same_v<Value, Member> ||
                      (std::is_enum_v<Member> && sizeof(Member) == sizeof(Value) && std::is_integral_v<Value>) ||
                      (std::is_pointer_v<Value> && sizeof(Member) == sizeof(void*)),
                  "the member does not have the field type's storage");
    return static_cast<uint16_t>(offset);
}

// offsetof on classes with virtual operations (no virtual bases): supported by both compilers.
#define QIM_FIELD_OFFSETS_BEGIN _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
#define QIM_FIELD_OFFSETS_END _Pragma("GCC diagnostic pop")
