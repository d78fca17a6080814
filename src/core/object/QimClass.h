// Class objects and the class registry. Every class has one static class object that names
// it, knows its parent, makes instances through its factory, runs its one-time init hook and
// lists its live instances. Class objects move from queued to registered to initialised.
#pragma once
#include "src/core/object/IXPublisher.h"
#include "src/core/object/QimNoDestroy.h"
#include "src/core/object/QimPtr.h"
#include "src/core/object/sigslot.h"
#include "src/core/serial/XTypeInfo.h"

enum QimClassKind : uint32_t {
    kClassKindPlain = 0,
    kClassKindAction = 1,
    kClassKindContainer = 2,
    kClassKindAttribute = 3,
    kClassKindClassObject = 4,
    kClassKindSingleton = 7,
    kClassKindEntity = 9,
    kClassKindService = 10,
    kClassKindLogicEntity = 11,
};

constexpr uint32_t kClassIndexMask = 0x3FF;
constexpr uint32_t kClassInitialised = 0x400;
constexpr uint32_t kClassRegistered = 0x800;
constexpr uint32_t kClassKindShift = 12;
constexpr uint32_t kClassLiveCountUnit = 0x10000;

QIM_DECLARE_GUID(IID_IXQimClassObserver);

// Told of every class that finishes its initialisation.
struct IXQimClassObserver : IUnknown {
    virtual void OnNewClass(const QimClass* pClass) = 0;
    virtual void OnClassReserved(const QimClass* pClass) = 0;  // never called by the registry

protected:
    ~IXQimClassObserver() = default;
};

using QimFactory = IUnknown* (*)();
// Makes up to n new instances (count 0 each, as the factory makes them) into ppOut; how many.
using QimBatchFactory = uint32_t (*)(IUnknown** ppOut, uint32_t n);
using QimInitHook = HRESULT (*)(QimClass* pClass);

class QimClass : public XBase::TypeInfo, public IXCallbackPublisher {
public:
    QimClass(const XTypeRecord* pRecord, QimClass* pParent, QimFactory pfnFactory, uint32_t kind, QimInitHook pfnInit);
    ~QimClass() override;

    static QimClass* GetClassObject();  // the class object of QimClass itself
    static const QimInterfaceEntry* GetInterfaceMap();

    // Class objects are static: counted by nothing.
    HRESULT QueryInterface(const GUID& riid, void** ppOut) override;
    uint16_t AddRef() override { return 1; }
    uint16_t Release() override { return 1; }
    QimClass* GetClass() override { return GetClassObject(); }
    const XTypeRecord* GetTypeRecord() const override { return m_pRecord; }

    HRESULT SetCallback(QimPublishCallback pfnCallback) override;
    HRESULT Publish(uintptr_t, uintptr_t) override { return E_FAIL; }
    const GUID* GetPublisherId() override { return nullptr; }

    // Initialises the class on first use, then returns a new instance (count 0) from the
    // factory; null when the class cannot be made or its initialisation failed.
    virtual IUnknown* CreateInstance();
    // Where the factory can make several instances at once: the function that does, as many
    // calls of CreateInstance would, once the class is initialised. Null otherwise.
    virtual QimBatchFactory GetBatchFactory() const { return nullptr; }
    // Heard just before an instance of this class ends its life.
    virtual void OnFinalRelease(QimObjectBase*) {}
    // Whether object files may name the class, so that their readers make its instances:
    // the container kinds (container class objects answer for themselves) and the classes of
    // QimFileClass objects.
    virtual bool IsFileClass() const { return GetKind() == kClassKindContainer || GetKind() == kClassKindAttribute; }

    QimClass* GetParent() const { return m_pParent; }
    QimFactory GetFactory() const { return m_pfnFactory; }
    QimInitHook GetInitHook() const { return m_pfnInit; }
    uint32_t GetFlags() const { return m_uFlags; }
    uint32_t GetKind() const { return (m_uFlags >> kClassKindShift) & 0xF; }
    uint32_t GetLiveCount() const { return m_uFlags >> 16; }
    bool IsInitialised() const { return (m_uFlags & kClassInitialised) != 0; }
    const GUID* GetClassId() const { return m_pRecord->pGuid; }
    QimClass* GetNextRegistered() const { return static_cast<QimClass*>(m_pRegistryLink); }

    static QimClass* QueueRegistration(QimClass* pClass);
    static HRESULT RegisterQueued();
    static void Unregister(QimClass* pClass);
    static HRESULT UnregisterAll();
    static HRESULT Initialise(QimClass* pClass);
    static HRESULT InitialiseAll();
    static QimClass* FindByName(const char* pName, uint32_t flags);
    static QimClass* GetFirstInitialised();
    static QimClass* GetFirstRegistered();
    static QimClass* GetFirstQueued();

    // Every object's birth and end pass here: kept inline.
    static void LinkInstance(QimClass* pClass, QimObjectBase* pObject)
    {
        pObject->m_pPrevInstance = nullptr;
        pObject->m_pNextInstance = pClass->m_pFirstInstance;
        if (pClass->m_pFirstInstance) pClass->m_pFirstInstance->m_pPrevInstance = pObject;
        pClass->m_pFirstInstance = pObject;
        pClass->m_uFlags += kClassLiveCountUnit;
    }
    static void UnlinkInstance(QimClass* pClass, QimObjectBase* pObject)
    {
        if (pObject->m_pPrevInstance)
            pObject->m_pPrevInstance->m_pNextInstance = pObject->m_pNextInstance;
        else if (pClass->m_pFirstInstance == pObject)
            pClass->m_pFirstInstance = pObject->m_pNextInstance;
        else
            return;  // not on this class's list
        if (pObject->m_pNextInstance) pObject->m_pNextInstance->m_pPrevInstance = pObject->m_pPrevInstance;
        pObject->m_pNextInstance = nullptr;
        pObject->m_pPrevInstance = nullptr;
        pClass->m_uFlags -= kClassLiveCountUnit;
    }
    static QimObjectBase* GetFirstInstance(const QimClass* pClass) { return pClass->m_pFirstInstance; }
    static QimObjectBase* GetNextInstance(const QimClass*, const QimObjectBase* pObject) { return pObject->m_pNextInstance; }

    static HRESULT AddClassObserver(IXQimClassObserver* pObserver);
    static void RemoveClassObserver(IXQimClassObserver* pObserver);
    static void RemoveAllClassObservers();
    static sigslot::signal1<const QimClass*>& GetInitialisedSignal();

protected:
    void SetFactory(QimFactory pfnFactory) { m_pfnFactory = pfnFactory; }
    void SetClassIndex(uint32_t index) { m_uFlags = (m_uFlags & ~kClassIndexMask) | (index & kClassIndexMask); }

private:
    const XTypeRecord* m_pRecord;
    QimClass* m_pParent;
    QimFactory m_pfnFactory;
    QimInitHook m_pfnInit;
    uint32_t m_uFlags;
    QimPublishCallback m_pfnCallback = nullptr;
    QimObjectBase* m_pFirstInstance = nullptr;
};

// Class objects of singleton service classes: the first creation makes the one instance and
// registers it as the service of its class id; it lives until its last reference goes.
class QimSingletonClass : public QimClass {
public:
    QimSingletonClass(const XTypeRecord* pRecord, QimClass* pParent, QimFactory pfnFactory, uint32_t kind,
                      QimInitHook pfnInit)
        : QimClass(pRecord, pParent, pfnFactory, kind, pfnInit), m_pfnCreatingFactory(pfnFactory)
    {
    }
    void OnFinalRelease(QimObjectBase* pObject) override;
    IUnknown* GetInstance() const { return m_pInstance; }

    // Called by the creating factory with the newly made instance.
    IUnknown* AdoptInstance(IUnknown* pInstance, QimFactory pfnReturnInstance);

private:
    IUnknown* m_pInstance = nullptr;
    QimObjectBase* m_pInstanceBase = nullptr;
    QimFactory m_pfnCreatingFactory;
};

// Whether pClass is pBase or one of its descendants, up to the root class (its own parent).
inline bool ClassDerivesFrom(const QimClass* pClass, const QimClass* pBase)
{
    for (const QimClass* c = pClass; c; c = c->GetParent()) {
        if (c == pBase) return true;
        if (c->GetParent() == c) return false;
    }
    return false;
}

// Class objects of the serialisable classes that are no containers but stand in object files
// (graph sets).
class QimFileClass : public QimClass {
public:
    using QimClass::QimClass;
    bool IsFileClass() const override { return true; }
};

// Record of a class: name, instance size, class id, unit and schema version.
constexpr XTypeRecord QimClassTypeRecord(const char* pName, size_t size, const GUID* pClassId, const XUnitInfo* pUnit,
                                         uint8_t version)
{
    return XTypeRecord{pName, 0, static_cast<uint16_t>(size), pClassId, pUnit, 0, 0, version, nullptr};
}

// Makes one object of class C: count 0, linked at the head of its class's live list.
// Returns its IUnknown identity (the part the first map entry names), or null.
// The same with the class object at hand: inline, for the factories that make many at once.
template <class C>
[[gnu::always_inline]] inline C* QimNewObjectOf(QimClass* pClass)
{
    void* mem = QimNew(static_cast<int32_t>(sizeof(C)));
    if (!mem) return nullptr;
    C* p = new (mem) C();
    QimClass::LinkInstance(pClass, p);
    return p;
}
template <class C>
C* QimNewObject()
{
    return QimNewObjectOf<C>(C::GetClassObject());
}
template <class C>
void QimDestroyUnhookedObject(C* p)
{
    QimClass::UnlinkInstance(C::GetClassObject(), &static_cast<QimObjectBase&>(*p));  // p is never null
    p->C::~C();  // the object is exactly a C: its own class releases it
    QimFree(p);
}
template <class C>
IUnknown* QimIdentity(C* p)
{
    return p ? QimIdentityPart(static_cast<void*>(p), C::GetInterfaceMap()) : nullptr;
}
template <class C>
IUnknown* QimCreateObject()
{
    return QimIdentity(QimNewObject<C>());
}
template <class C>
IUnknown* QimReturnSingleton()
{
    return static_cast<QimSingletonClass*>(C::GetClassObject())->GetInstance();
}
template <class C>
IUnknown* QimCreateSingleton()
{
    IUnknown* p = QimCreateObject<C>();
    if (!p) return nullptr;
    return static_cast<QimSingletonClass*>(C::GetClassObject())->AdoptInstance(p, &QimReturnSingleton<C>);
}

template <class C, class Parent>
QimClass* QimParentClassObject()
{
    if constexpr (std::is_same_v<C, Parent>)
        return nullptr;  // a root class names itself
    else
        return Parent::GetClassObject();
}

// Defines Class::GetClassObject: a static class object of type ClassObjectType that is
// built on first use and never destroyed at exit (the engine's shut-down unregisters it).
#define QIM_IMPLEMENT_CLASS_EX(ClassObjectType, Class, Parent, pClassId, kind, pfnInit, pfnFactory, pUnit, version) \
    QimClass* Class::GetClassObject()                                                                           \
    {                                                                                                           \
        static const XTypeRecord s_record = QimClassTypeRecord(#Class, sizeof(Class), pClassId, pUnit, version); \
        static QimNoDestroy<ClassObjectType> s_class(&s_record, QimParentClassObject<Class, Parent>(), pfnFactory, \
                                                     kind, pfnInit);                                            \
        return s_class.get();                                                                                   \
    }

#define QIM_IMPLEMENT_CLASS(Class, Parent, pClassId, kind, pfnInit) \
    QIM_IMPLEMENT_CLASS_EX(QimClass, Class, Parent, pClassId, kind, pfnInit, &QimCreateObject<Class>, nullptr, 0)
#define QIM_IMPLEMENT_ABSTRACT_CLASS(Class, Parent, pClassId, kind, pfnInit) \
    QIM_IMPLEMENT_CLASS_EX(QimClass, Class, Parent, pClassId, kind, pfnInit, nullptr, nullptr, 0)
#define QIM_IMPLEMENT_SINGLETON_CLASS(Class, Parent, pClassId, pfnInit)                                     \
    QIM_IMPLEMENT_CLASS_EX(QimSingletonClass, Class, Parent, pClassId, kClassKindSingleton, pfnInit, \
                           &QimCreateSingleton<Class>, nullptr, 0)
