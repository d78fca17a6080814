// The mesh resource: a modelled scene graph from a bundle with its animation data, either clips
// of an animation clip library or a cut-out (paper-clip) library. Each instance shows the graph
// under its own root, copying only what it must change, and carries its own animation state.
#pragma once
#include "src/app/resources/XBaseResourceDescriptor.h"
#include "src/core/object/QimPtr.h"
#include "src/scene/graph/XGraphSet.h"

class XAnimInfo;
class XExpandedAnimInfo;
class XMeshInstance;
class XNode;
class XPaperClipLibrary;

QIM_DECLARE_GUID(CLSID_XMeshDescriptor);

// Descriptor flags.
constexpr uint16_t kMeshConstColour = 1u << 0;      // a constant colour per instance
constexpr uint16_t kMeshOwnShaders = 1u << 1;       // shaders and textures per instance
constexpr uint16_t kMeshViewPlaneAligned = 1u << 4;  // the root faces the view plane
// Flags of the expanded animation info.
constexpr uint32_t kAnimInfoColour = 1u << 0;
constexpr uint32_t kAnimInfoAlpha = 1u << 1;
constexpr uint32_t kAnimInfoTextures = 1u << 2;

// What a mesh's init callback is registered as (cast to the manager's callback type): it is
// handed the mesh's graph set when the bundle is activated.
using XMeshInitCallback = HRESULT (*)(IXGraphSet* pGraphSet);

class XMeshDescriptor : public XPooledDescriptor<XMeshInstance> {
    QIM_DECLARE_CLASS(XMeshDescriptor)
public:
    XMeshDescriptor();
    ~XMeshDescriptor();

    // A complete cut-out mesh is written without its clip library (it never plays clips), and
    // without the graph root and animation info that go with them.
    HRESULT Write(IXObjectOutputStream* pStream) override;
    // The cut-out library is looked up once every object of the file has read itself.
    HRESULT Read(IXObjectInputStream* pStream) override;
    HRESULT CopyFrom(IXBaseResourceDescriptor* pOther) override;
    uint32_t GetKind() override { return kResourceMesh; }
    const char* GetKindName() override { return "Mesh"; }
    HRESULT Bind() override;
    // Runs the init callback with the graph set. A cut-out library marked complete whose
    // tables disagree with its counts is reported here, once, by the mesh's name.
    HRESULT Activate() override;
    HRESULT Unbind() override;

    // Creates the expanded animation info when missing (taking over the animation info's
    // colour and alpha bits) and sets or clears its textures bit.
    HRESULT SetAnimatedTextures(bool animated);

    uint16_t GetFlags() const { return m_uFlags; }
    void SetFlags(uint16_t flags) { m_uFlags = flags; }
    IXGraphSet* GetGraphSet() const { return m_pGraphSet; }
    // Holds the set and takes the graph root and the animation data out of it.
    HRESULT SetGraphSet(IXGraphSet* pSet);
    int32_t GetInitCallbackIndex() const { return m_iInitCallback; }
    void SetInitCallbackIndex(int32_t index) { m_iInitCallback = index; }
    XNode* GetGraphRoot() const { return m_pGraphRoot; }
    XAnimInfo* GetAnimInfo() const { return m_pAnimInfo; }
    XExpandedAnimInfo* GetExpandedAnimInfo() const { return m_pExpandedAnimInfo; }
    XPaperClipLibrary* GetPaperClipLibrary() const { return m_pPaperLibrary; }
    // Whether instances play the cut-out library: marked complete, and its tables fit.
    bool HasPlayablePaperClips() const;

    static uint32_t GetLiveCount();

private:
    static HRESULT AfterLoad(void* pContext, IXObjectInputStream* pReader);
    void LookUpPaperLibrary();
    void LookUpAnimInfo();
    HRESULT LookUpGraphRoot();
    void ReleaseGraphs();

    uint16_t m_uFlags = 0;
    QimPtr<IXGraphSet> m_pGraphSet;
    XMeshInitCallback m_pfnInit = nullptr;
    int32_t m_iInitCallback = -1;
    QimPtr<XNode> m_pGraphRoot;
    QimPtr<XAnimInfo> m_pAnimInfo;
    QimPtr<XExpandedAnimInfo> m_pExpandedAnimInfo;
    QimPtr<XPaperClipLibrary> m_pPaperLibrary;
};
