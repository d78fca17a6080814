// XResourceManager: the registry of images and graph sets loaded by file name, shared by
// everything that loads textures or graphs by name, and the list of shared render-state
// attributes that other code deduplicates against. Names compare without regard to case, in
// insertion order. What is missing is loaded through the request handler; unreferenced entries
// go at Purge. A singleton service (CLSID_XResourceManager), created on first request.
#pragma once
#include <vector>

#include "src/core/object/QimPtr.h"
#include "src/core/text/XString.h"
#include "src/scene/resources/XResourceRequestHandler.h"
#include "src/scene/shading/XAttribute.h"

QIM_DECLARE_GUID(IID_IXResourceManager);
QIM_DECLARE_GUID(CLSID_XResourceManager);

struct IXResourceManager : IUnknown {
    // Replaces the handler (counted); 0.
    virtual HRESULT SetRequestHandler(IXResourceRequestHandler* pHandler) = 0;
    // Appends the entry (the object counted), duplicates included; E_INVALIDARG for a null.
    virtual HRESULT AddImage(const char* pName, XImage* pImage) = 0;
    virtual HRESULT AddGraphSet(const char* pName, IXGraphSet* pGraphSet) = 0;
    // The stored or newly loaded entry of the name, always with the caller's own reference;
    // E_INVALIDARG for a null name or out pointer, E_FAIL without a handler, else the
    // handler's failure.
    virtual HRESULT GetImage(const char* pName, XImage** ppImage) = 0;
    virtual HRESULT GetGraphSet(const char* pName, IXGraphSet** ppGraphSet) = 0;
    // A registered attribute equal to the given one (XAttribute::IsEqual), no reference added;
    // when none is, the given one, now registered (counted). Never fails; null for null.
    virtual XAttribute* ShareObject(XAttribute* pAttribute) = 0;
    // With releaseAll, drops every image and graph set first (shared attributes stay); then,
    // pass after pass until nothing goes, drops the images, shared attributes and graph sets
    // that only this manager holds. 0.
    virtual HRESULT Purge(bool releaseAll) = 0;
    virtual uint32_t GetImageCount() = 0;
    virtual uint32_t GetGraphSetCount() = 0;
    virtual uint32_t GetSharedCount() = 0;

protected:
    ~IXResourceManager() = default;
};

class XResourceManager : public QimObject<IXResourceManager, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XResourceManager)
public:
    XResourceManager();
    ~XResourceManager();

    HRESULT SetRequestHandler(IXResourceRequestHandler* pHandler) override;
    HRESULT AddImage(const char* pName, XImage* pImage) override;
    HRESULT AddGraphSet(const char* pName, IXGraphSet* pGraphSet) override;
    HRESULT GetImage(const char* pName, XImage** ppImage) override;
    HRESULT GetGraphSet(const char* pName, IXGraphSet** ppGraphSet) override;
    XAttribute* ShareObject(XAttribute* pAttribute) override;
    HRESULT Purge(bool releaseAll) override;
    uint32_t GetImageCount() override { return static_cast<uint32_t>(m_images.size()); }
    uint32_t GetGraphSetCount() override { return static_cast<uint32_t>(m_graphSets.size()); }
    uint32_t GetSharedCount() override { return static_cast<uint32_t>(m_shared.size()); }

private:
    template <class T>
    struct Entry {
        XString name;
        QimPtr<T> object;
    };
    template <class T>
    static T* Find(const std::vector<Entry<T>>& entries, const char* pName);

    QimPtr<IXResourceRequestHandler> m_pHandler;
    std::vector<Entry<XImage>> m_images;
    std::vector<Entry<IXGraphSet>> m_graphSets;
    std::vector<QimPtr<XAttribute>> m_shared;
};

// The service of CLSID_XResourceManager, created when there is none yet; a new reference, or
// null without an engine or memory.
QimPtr<IXResourceManager> GetResourceManager();
// ShareObject of the service; the given attribute itself when there is no service.
XAttribute* ShareAttribute(XAttribute* pAttribute);
