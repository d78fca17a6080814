// Custom resources: drawables whose scene graph code builds rather than a bundle stores. The
// bundle names callbacks and custom data by index into the bundle string tables; the game
// registers the callbacks with the manager by name. The init callback builds a graph and hands
// it to the descriptor (SetGraph) when the descriptor is activated; every instance shows that
// graph under its own root, shared or as a private copy (flag bit 0), and passes through the
// instance callback when it is made.
#pragma once
#include "src/app/resources/XBaseResourceDescriptor.h"
#include "src/app/resources/XGraphBasedInstance.h"
#include "src/core/object/QimPtr.h"
#include "src/scene/nodes/XNode.h"

class XCustomDescriptor;
class XCustomInstance;

QIM_DECLARE_GUID(CLSID_XCustomDescriptor);

// What the game registers for the callback names (through XResourceCallback).
using XCustomInitCallback = HRESULT (*)(XCustomDescriptor* pDescriptor);
using XCustomInstanceCallback = HRESULT (*)(XCustomInstance* pInstance);

// Descriptor flag bit 0: each instance shows its own copy of the graph (shaders stay shared).
constexpr uint16_t kCustomCopyGraph = 0x01;

class XCustomInstance : public XGraphBasedInstance {
public:
    XCustomInstance() = default;

    uint32_t GetKind() override { return kResourceCustom; }
    const char* GetClassName() override { return "XCustomInstance"; }
    // A root "Instance-<name>" over the descriptor's graph or a copy of it.
    HRESULT Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags) override;
    HRESULT Update(float) override { return S_OK; }
    HRESULT Recycle() override;

    // The root's first child, or null.
    XNode* GetGraph();
    // The node (which may be null) becomes the root's only content; 0.
    HRESULT SetGraph(XNode* pNode);
    bool OwnsCopy() const { return m_bOwnsCopy != 0; }

    static XInstancePool<XCustomInstance>& Pool();
    static uint16_t GetPoolUsed() { return Pool().GetUsed(); }
    static uint16_t GetPoolSize() { return Pool().GetCapacity(); }
    static uint32_t GetLiveCount();

private:
    uint8_t m_bOwnsCopy = 0;
};

class XCustomDescriptor : public XPooledDescriptor<XCustomInstance> {
    QIM_DECLARE_CLASS(XCustomDescriptor)
public:
    XCustomDescriptor();
    ~XCustomDescriptor();

    // The base fields, then "Flags", "SceneIndex", "InitCallbackIndex",
    // "InitInstCallbackIndex", "CustomDataIndex".
    HRESULT Write(IXObjectOutputStream* pStream) override;
    HRESULT Read(IXObjectInputStream* pStream) override;
    // Takes over the callbacks, the custom data and the scene bin of the descriptor it replaces,
    // then resolves its own indices as Bind does.
    HRESULT CopyFrom(IXBaseResourceDescriptor* pOther) override;
    uint32_t GetKind() override { return kResourceCustom; }
    const char* GetKindName() override { return "Custom"; }
    // Resolves the indices that are not -1 through the manager's tables (an index the table
    // does not hold leaves its value as it was) and the scene byte; 0, also when bound.
    HRESULT Bind() override;
    // Runs the init callback; E_FAIL (no callback run) when not bound.
    HRESULT Activate() override;
    HRESULT Unbind() override;
    // A failing instance callback's result is returned; the instance stays made.
    HRESULT CreateInstance(IXResourceInstance** ppInstance, uint8_t scene, uint32_t flags) override;

    // Counted; null allowed.
    void SetGraph(XNode* pNode);
    XNode* GetGraph() const { return m_pGraph; }
    uint16_t GetFlags() const { return m_uFlags; }
    void SetFlags(uint16_t flags) { m_uFlags = flags; }
    void SetCallbackIndices(int32_t init, int32_t instance, int32_t customData);
    XCustomInitCallback GetInitCallback() const { return m_pfnInit; }
    XCustomInstanceCallback GetInstanceCallback() const { return m_pfnInstance; }
    int64_t GetCustomData() const { return m_iCustomData; }

    static uint32_t GetLiveCount();

private:
    void ResolveIndices();

    XCustomInitCallback m_pfnInit = nullptr;
    XCustomInstanceCallback m_pfnInstance = nullptr;
    int32_t m_iInitIndex = -1;
    int32_t m_iInstanceIndex = -1;
    int32_t m_iCustomDataIndex = -1;
    QimPtr<XNode> m_pGraph;
    uint16_t m_uFlags = 0;
    int64_t m_iCustomData = 0;
};
