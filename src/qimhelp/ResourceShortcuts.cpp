/*
 * Looks the graphical resource manager up in the service root on each call and forwards the
 * request to it. No pointer is cached, so the calls follow whatever the root holds at that moment.
 */
#include "src/qimhelp/ResourceShortcuts.h"

#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/object/Qimmo.h"

namespace QimHelp {

IXGraphicalResourceManager* GetResourceManager()
{
    IUnknown* service = Qimmo::GetInstance()->GetService(CLSID_XGraphicalResourceManager);
    void* p = nullptr;
    if (!service || service->QueryInterface(IID_IXGraphicalResourceManager, &p) < 0) return nullptr;
    auto* manager = static_cast<IXGraphicalResourceManager*>(p);
    manager->Release();  // the root holds the service
    // Usable only while the root keeps the service registered; a caller that stores it must add
    // its own reference, and one that does not must not release it.
    return manager;
}

HRESULT CreateResourceInstance(const char* pName, IXResourceInstance** ppInstance, uint8_t scene, uint32_t flags)
{
    IXGraphicalResourceManager* manager = GetResourceManager();
    if (!manager) {
        // Cleared so that a caller testing only the instance pointer does not use a stale one.
        if (ppInstance) *ppInstance = nullptr;
        return E_FAIL;
    }
    return manager->CreateInstance(pName, ppInstance, scene, flags);
}

IXBaseResourceDescriptor* FindResourceDescriptor(const char* pName)
{
    IXGraphicalResourceManager* manager = GetResourceManager();
    return manager ? manager->FindDescriptor(pName) : nullptr;
}

HRESULT LoadBundle(const char* pName)
{
    IXGraphicalResourceManager* manager = GetResourceManager();
    return manager ? manager->LoadBundle(pName) : E_FAIL;
}

HRESULT UnloadBundle(const char* pName)
{
    IXGraphicalResourceManager* manager = GetResourceManager();
    return manager ? manager->UnloadBundle(pName) : E_FAIL;
}

}  // namespace QimHelp
