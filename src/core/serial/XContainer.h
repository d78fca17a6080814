// XContainer: the base of every serialisable data object. A container class writes no
// serialisation code: its fields stand in one table next to the class, and the descriptors
// built from it write, read, copy, compare, print and animate them.
//
//   header:   class TeamData : public XContainer {
//                 QIM_DECLARE_CONTAINER(TeamData)
//             public:
//                 const XString& GetTeamName() const;  void SetTeamName(const XString&);
//                 uint8_t GetVictoryDance() const;      void SetVictoryDance(uint8_t);
//                 ...
//             private:
//                 XString m_TeamName;
//                 uint8_t m_uVictoryDance = 255;
//                 XMFArray<XString> m_PellumNames;
//             };
//   source:   QIM_BEGIN_FIELDS(TeamData)
//                 QIM_FIELD(String, TeamName, m_TeamName)
//                 QIM_FIELD(Uint8, VictoryDance, m_uVictoryDance, 255)     // record default
//                 QIM_ARRAY_FIELD(String, PellumNames, m_PellumNames)
//             QIM_END_FIELDS()
//             QIM_IMPLEMENT_CONTAINER_CLASS(TeamData, XContainer, &CLSID_TeamData)
//
// A field Name is reached through GetName and SetName. Each class implementation is one
// macro line, so a module's classes can be listed in one X-macro table.
#pragma once
#include <concepts>

#include "src/core/object/XUnit.h"
#include "src/core/serial/IXSerializable.h"
#include "src/core/serial/XContainerClass.h"
#include "src/core/serial/XFieldDescriptor.h"

QIM_DECLARE_GUID(CLSID_XContainer);

// Bits 24, 26 and 27 of the flags word: written to files and copied; their meaning belongs
// to the classes that set them.
constexpr uint32_t kContainerInternalFlagsMask = 0x0D000000u;

// In the class body of every container class: its class object and its field table.
#define QIM_DECLARE_CONTAINER(Class)              \
public:                                           \
    static const XFieldInfo* GetFieldTable();     \
    QIM_DECLARE_CLASS(Class)

class XContainer : public QimObject<IXSerializable, QIM::OnHeapWithID> {
    QIM_DECLARE_CONTAINER(XContainer)
public:
    // "CTNR", the internal flags, two zero bytes, then the fields of the most derived class
    // first, each class's in declaration order. Always 0.
    HRESULT Write(IXObjectOutputStream* pStream) override;
    // Mirrors Write. E_FAIL when the tag differs; the first failing field's result otherwise
    // (the fields read before it keep their new values, the one that failed its old value).
    HRESULT Read(IXObjectInputStream* pStream) override;
    // The tag that starts every stored container.
    static constexpr char kFileTag[4] = {'C', 'T', 'N', 'R'};

    // Read through the stream's single-value and field calls: what a stream's ReadContainer
    // does when it does not decode the container itself.
    [[gnu::noinline]] HRESULT ReadThroughStream(IXObjectInputStream* pStream);

private:

public:

    XContainerClass* GetContainerClass() { return static_cast<XContainerClass*>(GetClass()); }
    uint16_t GetClassIndex() const { return m_uId; }
    uint32_t GetInternalFlags() const { return m_uFlags & kContainerInternalFlagsMask; }
    void SetInternalFlags(uint32_t flags)
    {
        m_uFlags = (m_uFlags & ~kContainerInternalFlagsMask) | (flags & kContainerInternalFlagsMask);
    }

    // Every container counts its references with its policy's plain increment (the class
    // pattern gives each container class the same AddRef), so a caller that knows it holds a
    // container counts it without a call through the table.
    static void AddRefContainer(XContainer* p) { QimPolicy::AddRefObject(p); }
    // The same for a release that cannot be the last one: at a count of 1 the class's own
    // Release runs, which ends the object.
    static void ReleaseContainer(XContainer* p)
    {
        if (p->m_uRefCount > 1)
            --p->m_uRefCount;
        else
            p->Release();
    }

    // The factory of XContainer itself.
    static IUnknown* Create();
    // A new object of the same class holding copies of all fields (count 0), or null.
    static XContainer* Clone(XContainer* pObject);
    // Copies every field but the obsolete ones, and the internal flags. The source must be of
    // the destination's class or derive from it; any other pair is refused with E_INVALIDARG.
    static HRESULT CopyFrom(XContainer* pDestination, XContainer* pSource);
};

// The index that the objects of container class C keep as their identifier, once the class
// is initialised (which this does first); -1 when it cannot be.
template <class C>
int32_t QimContainerIndex()
{
    QimClass* cls = C::GetClassObject();
    if (!cls->IsInitialised() && QimClass::Initialise(cls) < 0) return -1;
    return static_cast<int32_t>(static_cast<XContainerClass*>(cls)->GetIndex());
}

// Makes one object of container class C (initialising the class first): count 0, linked in its
// class's live list, its identifier the class's index. Null when the class cannot be made.
template <class C>
C* QimNewContainer()
{
    int32_t index = QimContainerIndex<C>();
    if (index < 0) return nullptr;
    C* p = QimNewObject<C>();
    if (p) p->m_uId = static_cast<uint16_t>(index);
    return p;
}
// The factory that the class macros give every container class.
template <class C>
IUnknown* QimCreateContainer()
{
    return QimIdentity(QimNewContainer<C>());
}
// The same factory for n objects at once: each object as QimCreateContainer makes it.
template <class C>
uint32_t QimCreateContainers(IUnknown** ppOut, uint32_t n)
{
    int32_t index = QimContainerIndex<C>();
    if (index < 0) return 0;
    QimClass* pClass = C::GetClassObject();
    ptrdiff_t identity = 0;  // where the identity lies is a matter of the class alone
    for (uint32_t i = 0; i < n; ++i) {
        C* p = QimNewObjectOf<C>(pClass);
        if (!p) return i;
        p->m_uId = static_cast<uint16_t>(index);
        if (i == 0) {
            IUnknown* first = QimIdentity(p);
            if (!first) return 0;  // as the factory fails for it
            identity = reinterpret_cast<char*>(first) - reinterpret_cast<char*>(p);
        }
        ppOut[i] = reinterpret_cast<IUnknown*>(reinterpret_cast<char*>(p) + identity);
    }
    return n;
}
// The init hook that the class macros give every container class. A class whose factory is
// the macros' own may make its objects several at once.
// Whether C and its bases up to XContainer leave Read as XContainer has it (a class that
// overrides or overloads it does not).
template <class C>
constexpr bool kQimReadsAsContainer = requires {
    { &C::Read } -> std::same_as<HRESULT (XContainer::*)(IXObjectInputStream*)>;
};
template <class C>
HRESULT QimContainerInit(QimClass* pClass)
{
    auto* cls = static_cast<XContainerClass*>(pClass);
    if (cls->GetFactory() == &QimCreateContainer<C>) {
        cls->SetBatchFactory(&QimCreateContainers<C>);
        if constexpr (kQimReadsAsContainer<C>) cls->SetReadsAsContainer();
    }
    return cls->BuildFields(C::GetFieldTable());
}

// The class object of a container class whose interface map the class writes itself.
#define QIM_IMPLEMENT_CONTAINER_CLASS_EX(Class, Parent, pClassId, kind, pfnFactory, pUnit, version)              \
    QIM_IMPLEMENT_CLASS_EX(XContainerClass, Class, Parent, pClassId, kind, &QimContainerInit<Class>, pfnFactory, \
                           pUnit, version)
// The interface map of a class that adds no interface to its parent's.
#define QIM_CONTAINER_MAP(Class, Parent) \
    QIM_BEGIN_INTERFACE_MAP(Class)        \
    QIM_CHAIN_ENTRY(Parent)               \
    QIM_END_INTERFACE_MAP()
// An ordinary data class: interface map of its parent, kind 2, a factory, version 0.
#define QIM_IMPLEMENT_CONTAINER_CLASS(Class, Parent, pClassId) \
    QIM_CONTAINER_MAP(Class, Parent)                            \
    QIM_IMPLEMENT_CONTAINER_CLASS_EX(Class, Parent, pClassId, kClassKindContainer, &QimCreateContainer<Class>, nullptr, 0)

// The field table of a class, in declaration order.
#define QIM_BEGIN_FIELDS(Class)                       \
    const XFieldInfo* Class::GetFieldTable()          \
    {                                                 \
        using QimFieldClass [[maybe_unused]] = Class; \
        QIM_FIELD_OFFSETS_BEGIN                       \
        static const XFieldInfo s_fields[] = {
#define QIM_END_FIELDS() \
    XFieldInfo{}         \
    }                    \
    ;                    \
    QIM_FIELD_OFFSETS_END \
    return s_fields;     \
    }

// A single value of a kind (Bool, Uint8, ..., String, Ctr, Vector3f ...), reached through
// GetName/SetName, with flags (kFieldFlagTransient), a sub-type, an attribute list and an
// optional default (a number, a text, or the address of a static math value).
#define QIM_FIELD_EX(Kind, Name, member, flags, pSubType, pAttributes, ...)                                          \
    XFieldInfo{#Name,                                                                                                \
               QimFieldOffset<XSF##Kind##Descriptor::Value, decltype(QimFieldClass::member)>(                        \
                   offsetof(QimFieldClass, member)),                                                                 \
               static_cast<uint8_t>(kFieldFlagRecord | (flags)),                                                     \
               0,                                                                                                    \
               XSF##Kind##Descriptor::GetValueType(),                                                                \
               pSubType,                                                                                             \
               pAttributes,                                                                                          \
               &XSF##Kind##Descriptor::Create,                                                                       \
               XSF##Kind##Descriptor::Getter<QimFieldClass, &QimFieldClass::Get##Name>(),                            \
               XSF##Kind##Descriptor::Setter<QimFieldClass, &QimFieldClass::Set##Name>(),                            \
               XSF##Kind##Descriptor::MakeDefault(__VA_ARGS__),                                                      \
               QimRequiredClass<decltype(QimFieldClass::member)>()},
#define QIM_FIELD(Kind, Name, member, ...) QIM_FIELD_EX(Kind, Name, member, 0, nullptr, nullptr, __VA_ARGS__)
#define QIM_ENUM_FIELD(Name, member, pSubType, ...) QIM_FIELD_EX(Enum, Name, member, 0, pSubType, nullptr, __VA_ARGS__)
// A field that files of older schema versions carry and the class no longer has.
#define QIM_OBSOLETE_FIELD(Kind, Name, pAttributes)                                                                \
    XFieldInfo{#Name, 0, static_cast<uint8_t>(kFieldFlagRecord | kFieldFlagObsolete), 0,                           \
               XSF##Kind##Descriptor::GetValueType(), nullptr, pAttributes, &XSF##Kind##Descriptor::Create, nullptr, \
               nullptr, XFieldDefault{}, nullptr},
// An array field: the member is an XMFArray of the kind's elements.
#define QIM_ARRAY_FIELD_EX(Kind, Name, member, flags, pSubType, pAttributes)                                    \
    XFieldInfo{#Name,                                                                                           \
               QimArrayFieldOffset<decltype(QimFieldClass::member)>(offsetof(QimFieldClass, member)),           \
               static_cast<uint8_t>(kFieldFlagRecord | kFieldFlagArray | (flags)),                              \
               0,                                                                                               \
               XMF##Kind##Descriptor::GetElementType(),                                                         \
               pSubType,                                                                                        \
               pAttributes,                                                                                     \
               &XMF##Kind##Descriptor::Create,                                                                  \
               nullptr,                                                                                         \
               nullptr,                                                                                         \
               XFieldDefault{},                                                                                 \
               QimRequiredClass<typename decltype(QimFieldClass::member)::Element>()},
#define QIM_ARRAY_FIELD(Kind, Name, member) QIM_ARRAY_FIELD_EX(Kind, Name, member, 0, nullptr, nullptr)

// The class of a member that points to a container (the field's required class), else null.
template <class Member>
constexpr XRequiredClassFn QimRequiredClass()
{
    using P = std::remove_pointer_t<Member>;
    if constexpr (std::is_pointer_v<Member> && std::is_class_v<P> && std::is_base_of_v<XContainer, P>)
        return &P::GetClassObject;
    else
        return nullptr;
}

template <class M>
struct QimIsFieldArray : std::false_type {};
template <class T>
struct QimIsFieldArray<XMFArray<T>> : std::true_type {};
template <class Member>
constexpr uint16_t QimArrayFieldOffset(size_t offset)
{
    static_assert(QimIsFieldArray<Member>::value, "an array field's member is an XMFArray");
    return static_cast<uint16_t>(offset);
}
