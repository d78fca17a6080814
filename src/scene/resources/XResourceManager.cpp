/*
 * Keeps images and graph sets in lists by name, fills those lists on demand through a replaceable
 * handler, and folds equal attributes into the first one registered. A lookup scans its list
 * first; on a miss the handler loads the object, which is stored before it is handed out, so the
 * next lookup of that name finds it. The lists hold counted references, and Purge relies on those
 * counts to decide what may go. The free functions at the end reach the manager as an engine
 * service.
 */
#include "src/scene/resources/XResourceManager.h"

#include <strings.h>

#include "src/core/object/Qimmo.h"
#include "src/scene/SceneModule.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/images/XImage.h"

QIM_DEFINE_GUID(IID_IXResourceManager, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x00, 0x21);
QIM_DEFINE_GUID(CLSID_XResourceManager, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x01, 0x21);

QIM_BEGIN_INTERFACE_MAP(XResourceManager)
QIM_INTERFACE_ENTRY(IID_IXResourceManager, IXResourceManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SINGLETON_CLASS(XResourceManager, XResourceManager, &CLSID_XResourceManager, nullptr)

XResourceManager::XResourceManager()
{
    QimPtr<IUnknown> handler = QimCreateInstance(CLSID_XResourceRequestHandler);
    void* p = nullptr;
    // QueryInterface already hands over a reference, so Attach takes it without adding another. If
    // creation or the query fails, the pointer stays null and a lookup that misses the lists
    // returns E_FAIL.
    if (handler && handler->QueryInterface(IID_IXResourceRequestHandler, &p) >= 0)
        m_pHandler.Attach(static_cast<IXResourceRequestHandler*>(p));
}

XResourceManager::~XResourceManager() = default;

HRESULT XResourceManager::SetRequestHandler(IXResourceRequestHandler* pHandler)
{
    m_pHandler = pHandler;
    return S_OK;
}

template <class T>
T* XResourceManager::Find(const std::vector<Entry<T>>& entries, const char* pName)
{
    // The first match wins: with "A.tga" added before "a.TGA", either spelling finds the first
    // object for as long as its entry stays. The pointer returned is borrowed, so the getters add
    // the caller's reference themselves.
    for (const Entry<T>& e : entries)
        if (strcasecmp(e.name.c_str(), pName) == 0) return e.object.get();
    return nullptr;
}

HRESULT XResourceManager::AddImage(const char* pName, XImage* pImage)
{
    if (!pName || !pImage) return E_INVALIDARG;
    m_images.push_back({XString(pName), QimPtr<XImage>(pImage)});
    return S_OK;
}

HRESULT XResourceManager::AddGraphSet(const char* pName, IXGraphSet* pGraphSet)
{
    if (!pName || !pGraphSet) return E_INVALIDARG;
    m_graphSets.push_back({XString(pName), QimPtr<IXGraphSet>(pGraphSet)});
    return S_OK;
}

HRESULT XResourceManager::GetImage(const char* pName, XImage** ppImage)
{
    if (!pName || !ppImage) return E_INVALIDARG;
    *ppImage = nullptr;
    if (XImage* stored = Find(m_images, pName)) {
        stored->AddRef();
        *ppImage = stored;
        return S_OK;
    }
    if (!m_pHandler) return E_FAIL;
    HRESULT hr = m_pHandler->LoadImage(pName, ppImage);
    if (hr < 0) return hr;
    // The reference from the handler goes to the caller, while the list takes its own. Success
    // with a null image ends here as E_INVALIDARG.
    return AddImage(pName, *ppImage);
}

HRESULT XResourceManager::GetGraphSet(const char* pName, IXGraphSet** ppGraphSet)
{
    if (!pName || !ppGraphSet) return E_INVALIDARG;
    *ppGraphSet = nullptr;
    // A stored set comes with the caller's reference as a loaded one does, so every caller
    // releases what it gets.
    if (IXGraphSet* stored = Find(m_graphSets, pName)) {
        stored->AddRef();
        *ppGraphSet = stored;
        return S_OK;
    }
    if (!m_pHandler) return E_FAIL;
    HRESULT hr = m_pHandler->LoadGraphSet(pName, ppGraphSet);
    if (hr < 0) return hr;
    return AddGraphSet(pName, *ppGraphSet);
}

XAttribute* XResourceManager::ShareObject(XAttribute* pAttribute)
{
    if (!pAttribute) return nullptr;
    // On a match the caller gets the earlier object and keeps whatever reference it had on its own
    // one.
    for (const QimPtr<XAttribute>& a : m_shared)
        if (pAttribute->IsEqual(a)) return a.get();
    m_shared.emplace_back(pAttribute);
    return pAttribute;
}

namespace {

// Drops the entries only the list holds (a count of 1 after an added and released reference);
// true when any went.
template <class V, class Object>
bool DropUnheld(V& entries, Object object)
{
    bool removed = false;
    for (size_t i = 0; i < entries.size();) {
        auto* p = object(entries[i]);
        p->AddRef();
        if (p->Release() == 1) {
            // Erasing moves the next entry into index i, so i advances only when an entry is kept.
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

}  // namespace

HRESULT XResourceManager::Purge(bool releaseAll)
{
    if (releaseAll) {
        m_images.clear();
        m_graphSets.clear();
    }
    // Dropping one object can release the last outside reference to another. If only a graph set
    // and the list hold an image, pass 1 keeps the image (count 2) and drops the set, pass 2 drops
    // the image, and pass 3 removes nothing and ends the loop.
    for (bool removed = true; removed;) {
        removed = DropUnheld(m_images, [](const Entry<XImage>& e) { return e.object.get(); });
        removed |= DropUnheld(m_shared, [](const QimPtr<XAttribute>& a) { return a.get(); });
        removed |= DropUnheld(m_graphSets, [](const Entry<IXGraphSet>& e) { return e.object.get(); });
    }
    return S_OK;
}

QimPtr<IXResourceManager> GetResourceManager()
{
    QimPtr<IXResourceManager> result;
    if (!Qimmo::Exists()) return result;
    IUnknown* service = Qimmo::GetInstance()->GetService(CLSID_XResourceManager);
    QimPtr<IUnknown> made;
    if (!service) {
        // The new object must stay referenced by made until the query below has given result its
        // own reference.
        made = QimCreateInstance(CLSID_XResourceManager);
        service = made.get();
    }
    void* p = nullptr;
    if (service && service->QueryInterface(IID_IXResourceManager, &p) >= 0) result.Attach(static_cast<IXResourceManager*>(p));
    return result;
}

XAttribute* ShareAttribute(XAttribute* pAttribute)
{
    QimPtr<IXResourceManager> manager = GetResourceManager();
    return manager ? manager->ShareObject(pAttribute) : pAttribute;
}
