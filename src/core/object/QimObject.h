// The object layer: interfaces, the policy part of every object, interface maps and the
// class-declaration pattern that every engine and game class uses.
//
// A class is declared in two places:
//   header:  class XFoo : public QimObject<IXFoo, QIM::OnHeap>, public IXBar {
//                QIM_DECLARE_CLASS(XFoo)
//                ...
//            };
//   source:  QIM_BEGIN_INTERFACE_MAP(XFoo)
//                QIM_INTERFACE_ENTRY(IID_IXFoo, IXFoo)   // the first entry is the IUnknown identity
//                QIM_INTERFACE_ENTRY(IID_IXBar, IXBar)
//                QIM_CHAIN_ENTRY(XBase)                  // continue in a base class's map
//            QIM_END_INTERFACE_MAP()
//            QIM_IMPLEMENT_CLASS(XFoo, XFooParent, &CLSID_XFoo, kClassKindPlain, nullptr)
//
// Interfaces are single chains from IUnknown (as in COM), so an interface pointer and its
// IUnknown part share one address; map entries hold cast functions rather than byte offsets.
#pragma once
#include <type_traits>

#include "src/core/object/QimAlloc.h"
#include "src/core/object/QimTypes.h"

class QimClass;

QIM_DECLARE_GUID(IID_IUnknown);
QIM_DECLARE_GUID(IID_IXTypedObject);

struct IUnknown {
    virtual HRESULT QueryInterface(const GUID& riid, void** ppOut) = 0;
    // Returns the count before the increment (0 for an object just created).
    virtual uint16_t AddRef() = 0;
    // Returns the count after the decrement; at zero the object's policy ends its life.
    virtual uint16_t Release() = 0;

protected:
    ~IUnknown() = default;  // objects end through Release, never through an interface pointer
};

struct IXTypedObject : IUnknown {
    virtual QimClass* GetClass() = 0;

protected:
    ~IXTypedObject() = default;
};

// Bit 25 of every object's flags word: set at construction and by setters whose change a
// traversal must act on; the traversal that consumes the change clears it.
constexpr uint32_t kQimChangedFlag = 0x2000000u;
// Bit 26: the node's subtree is left out of the cull-and-sort pass.
constexpr uint32_t kQimHiddenFlag = 0x4000000u;
// Bits 0-23: handle of the object's dynamic-field block, 0 when it has none.
constexpr uint32_t kQimDxFieldMask = 0x00FFFFFFu;

class QimObjectBase;
// Installed by the dynamic-field manager: gives an object's dynamic-field block back.
extern void (*g_pfnQimReleaseDxFields)(QimObjectBase* pObject);

// The policy part of every object: count, identifier, flags and the live-instance links.
class QimObjectBase {
public:
    explicit QimObjectBase(uint16_t id = 0) : m_uId(id) {}
    QimObjectBase(const QimObjectBase&) = delete;
    QimObjectBase& operator=(const QimObjectBase&) = delete;
    // Most objects have no dynamic fields: the test is all their end costs here.
    ~QimObjectBase()
    {
        if ((m_uFlags & kQimDxFieldMask) != 0 && g_pfnQimReleaseDxFields) g_pfnQimReleaseDxFields(this);
    }

    uint16_t m_uRefCount = 0;
    uint16_t m_uId;
    uint32_t m_uFlags = kQimChangedFlag;
    QimObjectBase* m_pNextInstance = nullptr;
    QimObjectBase* m_pPrevInstance = nullptr;
};

// End of life of a heap object: the class hears of it, unlinks it from its live list, then
// destroy() runs the destructor chain and frees the memory.
void QimDestroyHeapObject(QimClass* pClass, QimObjectBase* pObject, void (*destroy)(QimObjectBase*));
// The same for an object of exactly class C whose class object has no end-of-life hook.
template <class C>
void QimDestroyUnhookedObject(C* p);

namespace QIM {

// Heap objects made by a class factory: freed with QimFree when the count reaches zero.
struct OnHeap : QimObjectBase {
    using QimObjectBase::QimObjectBase;
    static uint16_t AddRefObject(QimObjectBase* p) { return p->m_uRefCount++; }
    template <class C>
    static uint16_t ReleaseObject(C* p)
    {
        uint16_t n = --p->m_uRefCount;
        if (n == 0)
            QimDestroyHeapObject(C::GetClassObject(), p, [](QimObjectBase* b) {
                C* c = static_cast<C*>(b);
                c->C::~C();  // the object is exactly a C: its own class releases it
                QimFree(c);
            });
        return n;
    }
};

// As OnHeap; the identifier holds a value given to the constructor (containers keep their
// container-class index there). Its classes (the containers) have class objects that seal the
// end-of-life hook empty, so the end is inline, without asking the class.
struct OnHeapWithID : OnHeap {
    explicit OnHeapWithID(uint16_t id = 0) : OnHeap(id) {}
    template <class C>
    static uint16_t ReleaseObject(C* p)
    {
        uint16_t n = --p->m_uRefCount;
        if (n == 0) QimDestroyUnhookedObject(p);
        return n;
    }
};

// Objects in static storage: counted, never destroyed.
struct OnHeapNoDestroy : QimObjectBase {
    using QimObjectBase::QimObjectBase;
    static uint16_t AddRefObject(QimObjectBase* p) { return p->m_uRefCount++; }
    template <class C>
    static uint16_t ReleaseObject(C* p) { return --p->m_uRefCount; }
};

// Objects embedded in others: counted; the class's FinalRelease runs at zero, nothing is freed.
struct OnStack : QimObjectBase {
    using QimObjectBase::QimObjectBase;
    static uint16_t AddRefObject(QimObjectBase* p) { return p->m_uRefCount++; }
    template <class C>
    static uint16_t ReleaseObject(C* p)
    {
        uint16_t n = --p->m_uRefCount;
        if (n == 0) p->FinalRelease();
        return n;
    }
};

// Objects that are not counted at all.
struct OnStackNoRefCnt : QimObjectBase {
    using QimObjectBase::QimObjectBase;
    static uint16_t AddRefObject(QimObjectBase*) { return 1; }
    template <class C>
    static uint16_t ReleaseObject(C*) { return 1; }
};

}  // namespace QIM

template <class I, class Policy = QIM::OnHeap>
class QimObject : public I, public Policy {
public:
    using QimInterface = I;
    using QimPolicy = Policy;
    using Policy::Policy;
};

// Interface maps.
using QimCastFn = IUnknown* (*)(void* pObject);
using QimResolverFn = HRESULT (*)(void* pObject, const GUID& riid, void** ppOut, const void* pData);

struct QimInterfaceEntry {
    const GUID* pIid;           // the interface answered; null matches any IID
    QimCastFn pfnCast;          // cast entry: object start -> the part that implements the interface
    QimResolverFn pfnResolver;  // resolver entry (no cast); both null end the map
    const void* pData;          // the resolver's data: for a chain entry its _QimChainData
};

struct _QimChainData {
    void* (*pfnToBase)(void* pObject);  // object start -> start of the base class's part
    const QimInterfaceEntry* (*pfnMap)();
};

HRESULT QimInternalQueryInterface(void* pObject, const QimInterfaceEntry* pMap, const GUID& riid, void** ppOut);
HRESULT QimChainResolver(void* pObject, const GUID& riid, void** ppOut, const void* pData);
// The IUnknown identity of an object: the part its first map entry names (following a chain
// entry into the base class's map); no reference is added.
IUnknown* QimIdentityPart(void* pObject, const QimInterfaceEntry* pMap);

template <class Derived, class Base>
struct QimChainRecord {
    static void* ToBase(void* p) { return static_cast<void*>(static_cast<Base*>(static_cast<Derived*>(p))); }
    static constexpr _QimChainData s_data = {&ToBase, &Base::GetInterfaceMap};
};

// GetClass overrides the interface's slot where the interface reports its class, and is a
// plain member otherwise; clang's consistency warning does not apply to it.
#if defined(__clang__)
#define QIM_GETCLASS_BEGIN \
    _Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Winconsistent-missing-override\"")
#define QIM_GETCLASS_END _Pragma("clang diagnostic pop")
#else
#define QIM_GETCLASS_BEGIN
#define QIM_GETCLASS_END
#endif

#define QIM_DECLARE_CLASS(Class)                                                                           \
public:                                                                                                    \
    static QimClass* GetClassObject();                                                                     \
    static const QimInterfaceEntry* GetInterfaceMap();                                                     \
    HRESULT QueryInterface(const GUID& riid, void** ppOut) override                                        \
    {                                                                                                      \
        return QimInternalQueryInterface(static_cast<void*>(this), Class::GetInterfaceMap(), riid, ppOut); \
    }                                                                                                      \
    uint16_t AddRef() override { return QimPolicy::AddRefObject(this); }                                   \
    uint16_t Release() override { return QimPolicy::template ReleaseObject<Class>(this); }                 \
    QIM_GETCLASS_BEGIN                                                                                     \
    QimClass* GetClass() { return Class::GetClassObject(); }                                               \
    QIM_GETCLASS_END                                                                                       \
                                                                                                           \
private:

#define QIM_BEGIN_INTERFACE_MAP(Class)                    \
    const QimInterfaceEntry* Class::GetInterfaceMap()     \
    {                                                     \
        using QimMapClass = Class;                        \
        static const QimInterfaceEntry s_map[] = {
#define QIM_INTERFACE_ENTRY(iid, Interface)                                                                     \
    {&(iid), [](void* p) -> IUnknown* { return static_cast<Interface*>(static_cast<QimMapClass*>(p)); }, nullptr, \
     nullptr},
#define QIM_CHAIN_ENTRY(Base) {nullptr, nullptr, &QimChainResolver, &QimChainRecord<QimMapClass, Base>::s_data},
#define QIM_RESOLVER_ENTRY(iid, resolver, data) {(iid), nullptr, (resolver), (data)},
#define QIM_END_INTERFACE_MAP()            \
    {nullptr, nullptr, nullptr, nullptr}}; \
    return s_map;                          \
    }
