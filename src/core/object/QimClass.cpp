/*
 * Moves class objects through three lists, queued, registered and initialised, which share one
 * link per class, so a class can stand on only one at a time. Registration hands classes that have
 * an id to the root object and moves the whole queue along. Initialisation takes the parent first,
 * runs the init hook, then tells the observers and the signal; creating an instance triggers it on
 * demand. Singleton classes add a factory swap, so that later creations return the living
 * instance.
 */
#include "src/core/object/QimClass.h"

#include <cstring>

#include "src/core/object/Qimmo.h"

QIM_DEFINE_GUID(IID_IXPublisher, 0x5B0E1A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x00, 0x02);
QIM_DEFINE_GUID(IID_IXCallbackPublisher, 0x5B0E1A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x00, 0x03);
QIM_DEFINE_GUID(IID_IXQimClassObserver, 0x5B0E1A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x00, 0x04);

namespace {

// The registry. Lists are chained through each class object's registry link.
struct Registry {
    QimClass* pQueue = nullptr;
    QimClass* pRegistered = nullptr;
    QimClass* pInitialised = nullptr;
    Qimmo* pQimmo = nullptr;
    QimPtrArray<IXQimClassObserver> observers;
    sigslot::signal1<const QimClass*> initialisedSignal;
};

Registry& GetRegistry()
{
    static QimNoDestroy<Registry> s_registry;
    return *s_registry;
}

QimClass* Next(QimClass* p) { return p->GetNextRegistered(); }
void SetNext(QimClass* p, QimClass* pNext) { p->m_pRegistryLink = pNext; }

// Removes pClass from the list headed by *ppHead; true when it was there.
bool RemoveFromList(QimClass** ppHead, QimClass* pClass)
{
    QimClass* prev = nullptr;
    for (QimClass* p = *ppHead; p; prev = p, p = Next(p)) {
        if (p != pClass) continue;
        if (prev)
            SetNext(prev, Next(p));
        else
            *ppHead = Next(p);
        // The link is cleared so that the class carries no old successor to its next list.
        SetNext(p, nullptr);
        return true;
    }
    return false;
}

bool IsOnList(QimClass* pHead, const QimClass* pClass)
{
    for (QimClass* p = pHead; p; p = Next(p))
        if (p == pClass) return true;
    return false;
}

}  // namespace

// The class-object interface map names the callback-publisher part for both publisher interfaces.
QIM_BEGIN_INTERFACE_MAP(QimClass)
QIM_INTERFACE_ENTRY(IID_IXCallbackPublisher, IXCallbackPublisher)
QIM_INTERFACE_ENTRY(IID_IXPublisher, IXCallbackPublisher)
QIM_END_INTERFACE_MAP()

QimClass* QimClass::GetClassObject()
{
    static const XTypeRecord s_record = QimClassTypeRecord("QimClass", sizeof(QimClass), nullptr, nullptr, 0);
    // Having no parent given, it becomes its own parent, and without a factory its CreateInstance
    // returns null.
    static QimNoDestroy<QimClass> s_class(&s_record, nullptr, nullptr, kClassKindClassObject, nullptr);
    return s_class.get();
}

// A root class points to itself as parent, which is where walks up the ancestry stop. The kind
// takes four bits above the index and state bits: kind 11 is stored as 0xB000, and the live count
// starts at bit 16.
QimClass::QimClass(const XTypeRecord* pRecord, QimClass* pParent, QimFactory pfnFactory, uint32_t kind,
                   QimInitHook pfnInit)
    : m_pRecord(pRecord),
      m_pParent(pParent ? pParent : this),
      m_pfnFactory(pfnFactory),
      m_pfnInit(pfnInit),
      m_uFlags(kind << kClassKindShift)
{
}

QimClass::~QimClass() { Unregister(this); }

HRESULT QimClass::QueryInterface(const GUID& riid, void** ppOut)
{
    return QimInternalQueryInterface(static_cast<void*>(this), GetInterfaceMap(), riid, ppOut);
}

HRESULT QimClass::SetCallback(QimPublishCallback pfnCallback)
{
    m_pfnCallback = pfnCallback;
    return S_OK;
}

IUnknown* QimClass::CreateInstance()
{
    // The flag is set only after the init hook succeeds, so a class whose hook failed is tried
    // again at each creation.
    if (!(m_uFlags & kClassInitialised) && Initialise(this) < 0) return nullptr;
    return m_pfnFactory ? m_pfnFactory() : nullptr;
}

QimClass* QimClass::QueueRegistration(QimClass* pClass)
{
    Registry& r = GetRegistry();
    // A class already waiting, registered or initialised is not queued twice.
    if (IsOnList(r.pQueue, pClass) || IsOnList(r.pRegistered, pClass) || IsOnList(r.pInitialised, pClass))
        return pClass;
    SetNext(pClass, r.pQueue);
    r.pQueue = pClass;
    return pClass;
}

HRESULT QimClass::RegisterQueued()
{
    Registry& r = GetRegistry();
    if (!r.pQueue) return S_OK;
    if (!r.pQimmo) {
        r.pQimmo = Qimmo::GetInstance();
        // This one reference is held until UnregisterAll gives it back.
        r.pQimmo->AddRef();
    }
    QimClass* chain = r.pQueue;
    // Detached before the loop, so a new class queued while it runs waits for the next call.
    r.pQueue = nullptr;
    QimClass* last = nullptr;
    for (QimClass* p = chain; p; p = Next(p)) {
        // A class without an id is unknown to the root object but can still be found by name.
        if (p->GetClassId()) r.pQimmo->RegisterClass(p);
        p->m_uFlags |= kClassRegistered;
        last = p;
    }
    // The chain goes in front in one step: queue B, A and registered X give B, A, X. The queue was
    // not empty, so last is set.
    SetNext(last, r.pRegistered);
    r.pRegistered = chain;
    return S_OK;
}

void QimClass::Unregister(QimClass* pClass)
{
    Registry& r = GetRegistry();
    // There is no root object to tell before the first registration or after UnregisterAll has
    // dropped it.
    if (pClass->GetClassId() && r.pQimmo) r.pQimmo->UnregisterClass(pClass);
    if (!RemoveFromList(&r.pInitialised, pClass)) RemoveFromList(&r.pRegistered, pClass);
}

HRESULT QimClass::UnregisterAll()
{
    Registry& r = GetRegistry();
    // Every class leaves the registry as a fresh start finds it, so the engine can start again.
    auto reset = [](QimClass* p) { p->m_uFlags &= ~(kClassInitialised | kClassRegistered); };
    // Unregister takes the head off its list, which is what ends the loop. The root object is
    // released only after both loops, because Unregister still calls it.
    while (QimClass* p = r.pInitialised) {
        Unregister(p);
        reset(p);
    }
    while (QimClass* p = r.pRegistered) {
        Unregister(p);
        reset(p);
    }
    r.initialisedSignal.disconnect_all();
    if (r.pQimmo) {
        Qimmo* q = r.pQimmo;
        // Cleared before the release, so an Unregister reached from there finds null and does not
        // call an object that is ending.
        r.pQimmo = nullptr;
        q->Release();
    }
    return S_OK;
}

HRESULT QimClass::Initialise(QimClass* pClass)
{
    if (pClass->m_uFlags & kClassInitialised) return S_OK;
    // A failing parent returns here before this class has left the registered list; InitialiseAll
    // relies on that to notice it.
    if (pClass->m_pParent && pClass->m_pParent != pClass) {
        HRESULT hr = Initialise(pClass->m_pParent);
        if (hr < 0) return hr;
    }
    Registry& r = GetRegistry();
    // The move comes before the hook, so a class whose hook fails already stands on the
    // initialised list, without the flag. The list check below keeps a later retry from linking it
    // twice.
    RemoveFromList(&r.pRegistered, pClass);
    if (!IsOnList(r.pInitialised, pClass)) {
        SetNext(pClass, r.pInitialised);
        r.pInitialised = pClass;
    }
    if (pClass->m_pfnInit) {
        HRESULT hr = pClass->m_pfnInit(pClass);
        if (hr < 0) return hr;
    }
    // Set before the notifications, so observers see an initialised class and can create instances
    // of it.
    pClass->m_uFlags |= kClassInitialised;
    for (uint32_t i = 0; i < r.observers.GetCount(); ++i) r.observers[i]->OnNewClass(pClass);
    r.initialisedSignal.emit(pClass);
    return S_OK;
}

HRESULT QimClass::InitialiseAll()
{
    Registry& r = GetRegistry();
    while (QimClass* p = r.pRegistered) {
        // A changed head means progress, even after a failure, since a class with a failing hook
        // has already moved.
        if (Initialise(p) >= 0 || r.pRegistered != p) continue;
        // Its parent failed before the class left the registered list: move it on (still
        // uninitialised; its first creation tries again) so that the loop ends.
        RemoveFromList(&r.pRegistered, p);
        SetNext(p, r.pInitialised);
        r.pInitialised = p;
    }
    return S_OK;
}

QimClass* QimClass::FindByName(const char* pName, uint32_t flags)
{
    if (!pName) return nullptr;
    Registry& r = GetRegistry();
    for (QimClass* p = r.pInitialised; p; p = Next(p))
        if (std::strcmp(p->GetName(), pName) == 0) return p;
    // Bit 0 of flags limits the search to the initialised list. Queued classes are not searched in
    // either case.
    if (flags & 1) return nullptr;
    for (QimClass* p = r.pRegistered; p; p = Next(p))
        if (std::strcmp(p->GetName(), pName) == 0) return p;
    return nullptr;
}

QimClass* QimClass::GetFirstInitialised() { return GetRegistry().pInitialised; }
QimClass* QimClass::GetFirstRegistered() { return GetRegistry().pRegistered; }
QimClass* QimClass::GetFirstQueued() { return GetRegistry().pQueue; }

HRESULT QimClass::AddClassObserver(IXQimClassObserver* pObserver)
{
    return GetRegistry().observers.Append(pObserver) ? S_OK : E_FAIL;
}

void QimClass::RemoveClassObserver(IXQimClassObserver* pObserver)
{
    QimPtrArray<IXQimClassObserver>& a = GetRegistry().observers;
    for (uint32_t i = a.GetCount(); i > 0; --i)
        if (a[i - 1] == pObserver) a.Erase(i - 1, i);
}

void QimClass::RemoveAllClassObservers() { GetRegistry().observers.RemoveAll(); }

sigslot::signal1<const QimClass*>& QimClass::GetInitialisedSignal() { return GetRegistry().initialisedSignal; }

void QimSingletonClass::OnFinalRelease(QimObjectBase* pObject)
{
    // Compared through the base pointer, because the stored interface pointer may have another
    // address within the same object. Restoring the creating factory lets the next creation make a
    // new instance.
    if (pObject != m_pInstanceBase) return;
    m_pInstance = nullptr;
    m_pInstanceBase = nullptr;
    SetFactory(m_pfnCreatingFactory);
}

IUnknown* QimSingletonClass::AdoptInstance(IUnknown* pInstance, QimFactory pfnReturnInstance)
{
    m_pInstance = pInstance;
    m_pInstanceBase = GetFirstInstance(this);  // the instance just made heads the live list
    if (GetClassId()) Qimmo::GetInstance()->RegisterService(*GetClassId(), pInstance);
    SetFactory(pfnReturnInstance);
    // The factory has been swapped by now, so this call returns the adopted instance; with the
    // creating factory still in place it would make a second one.
    return QimClass::CreateInstance();
}
