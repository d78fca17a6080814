// XScene: remembers where the camera and proxy nodes of scene graphs sit (the root a gathering
// traversal started from and the path of matrix cores from it down to the node, outermost
// first) and computes their world matrices on request. Nothing is kept up to date as the graph
// changes: each request brings every core of the path up to date with the scene's update
// action and multiplies the path's matrices afresh.
#pragma once
#include "src/core/math/XMathMatrix.h"
#include "src/core/object/QimObject.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XDynArray.h"
#include "src/scene/nodes/XNode.h"

struct IXUpdateAction;

QIM_DECLARE_GUID(IID_IXScene);
QIM_DECLARE_GUID(CLSID_XScene);

// Entries are keyed by (root, node), ordered by the root's address, then the node's. The
// entry holds a reference on the node and on every path element, none on the root.
struct IXScene : IUnknown {
    // Records the node under the root with a copy of the path; a node reported again under
    // the same root keeps one entry with the latest path. E_INVALIDARG for a null node, a
    // null path with elements or more than 65,535 elements; E_FAIL without memory.
    virtual HRESULT AddCamera(XNode* pNode, XContainer* pRoot, XContainer* const* pPath, uint32_t count) = 0;
    // With a node: removes its entry, E_FAIL when there is none. With null: removes every
    // entry of the root; 0.
    virtual HRESULT RemoveCamera(XNode* pNode, XContainer* pRoot) = 0;
    virtual uint32_t GetCameraCount() = 0;
    // The entry at the index in key order, without references; E_INVALIDARG (both null) for
    // an index not below the count.
    virtual HRESULT GetCamera(uint32_t index, XNode** ppNode, XContainer** ppRoot) = 0;
    // Computes the world matrix of the entry and stores a pointer into the entry, valid until
    // the entry is removed or replaced or the scene cleared or destroyed. No entry: null and
    // E_FAIL.
    virtual HRESULT GetCameraMatrix(XNode* pNode, XContainer* pRoot, const XMath::XMatrix43f** ppMatrix) = 0;
    virtual HRESULT AddProxy(XNode* pNode, XContainer* pRoot, XContainer* const* pPath, uint32_t count) = 0;
    virtual HRESULT RemoveProxy(XNode* pNode, XContainer* pRoot) = 0;
    virtual uint32_t GetProxyCount() = 0;
    virtual HRESULT GetProxy(uint32_t index, XNode** ppNode, XContainer** ppRoot) = 0;
    virtual HRESULT GetProxyMatrix(XNode* pNode, XContainer* pRoot, const XMath::XMatrix43f** ppMatrix) = 0;
    // Removes every entry of both kinds. 0.
    virtual HRESULT Clear() = 0;
    virtual QimClass* GetClass() = 0;

protected:
    ~IXScene() = default;
};

class XScene : public QimObject<IXScene, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XScene)
public:
    XScene();
    ~XScene();

    HRESULT AddCamera(XNode* pNode, XContainer* pRoot, XContainer* const* pPath, uint32_t count) override
    {
        return m_cameras.Add(pNode, pRoot, pPath, count);
    }
    HRESULT RemoveCamera(XNode* pNode, XContainer* pRoot) override { return m_cameras.Remove(pNode, pRoot); }
    uint32_t GetCameraCount() override { return m_cameras.entries.GetCount(); }
    HRESULT GetCamera(uint32_t index, XNode** ppNode, XContainer** ppRoot) override
    {
        return m_cameras.Get(index, ppNode, ppRoot);
    }
    HRESULT GetCameraMatrix(XNode* pNode, XContainer* pRoot, const XMath::XMatrix43f** ppMatrix) override
    {
        return WorldMatrix(m_cameras, pNode, pRoot, ppMatrix);
    }
    HRESULT AddProxy(XNode* pNode, XContainer* pRoot, XContainer* const* pPath, uint32_t count) override
    {
        return m_proxies.Add(pNode, pRoot, pPath, count);
    }
    HRESULT RemoveProxy(XNode* pNode, XContainer* pRoot) override { return m_proxies.Remove(pNode, pRoot); }
    uint32_t GetProxyCount() override { return m_proxies.entries.GetCount(); }
    HRESULT GetProxy(uint32_t index, XNode** ppNode, XContainer** ppRoot) override
    {
        return m_proxies.Get(index, ppNode, ppRoot);
    }
    HRESULT GetProxyMatrix(XNode* pNode, XContainer* pRoot, const XMath::XMatrix43f** ppMatrix) override
    {
        return WorldMatrix(m_proxies, pNode, pRoot, ppMatrix);
    }
    HRESULT Clear() override;

private:
    struct Entry {
        XContainer* pRoot;
        QimPtr<XNode> node;
        QimPtrArray<XContainer> path;
        XMath::XMatrix43f world;
    };

    // Entries in key order, each in a block of its own so that matrix pointers stay put.
    struct EntryMap {
        XDynArray<Entry*> entries;

        ~EntryMap() { Clear(); }
        // The position of the key, or of the first entry above it; whether it was found.
        bool Find(XContainer* pRoot, XNode* pNode, uint32_t* pPosition) const;
        HRESULT Add(XNode* pNode, XContainer* pRoot, XContainer* const* pPath, uint32_t count);
        HRESULT Remove(XNode* pNode, XContainer* pRoot);
        HRESULT Get(uint32_t index, XNode** ppNode, XContainer** ppRoot) const;
        void Erase(uint32_t position);
        void Clear();
        static Entry* NewEntry(XContainer* pRoot, XNode* pNode);
        static void DestroyEntry(Entry* pEntry);
    };

    HRESULT WorldMatrix(EntryMap& map, XNode* pNode, XContainer* pRoot, const XMath::XMatrix43f** ppMatrix);

    EntryMap m_cameras;
    EntryMap m_proxies;
    IXUpdateAction* m_pUpdateAction = nullptr;  // counted
};
