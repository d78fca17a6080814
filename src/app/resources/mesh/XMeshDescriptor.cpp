/*
 * Keeps a mesh's graph set and the typed objects found in it (graph root, animation info, cut-out
 * library), and moves them through saving, loading and binding. Loading reads the typed objects
 * from the stream and looks the cut-out library up later, whereas SetGraphSet and CopyFrom search
 * the set by GUID. Bind fetches the init callback and has to come before Activate, which runs it
 * and then looks the cut-out library up again. Unbind and the stream's reference-releasing pass
 * both end in ReleaseGraphs.
 */
#include "src/app/resources/mesh/XMeshDescriptor.h"

#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/object/QimDebug.h"
#include "src/core/serial/IXObjectStream.h"
#include "src/scene/animation/XAnimData.h"
#include "src/scene/animation/XPaperClipLibrary.h"
#include "src/scene/nodes/XNode.h"

QIM_DEFINE_GUID(CLSID_XMeshDescriptor, 0x6A41C2D0, 0x3B5E, 0x4F17, 0x8C, 0x02, 0x5E, 0x19, 0x7B, 0x24, 0x01, 0x02);

QIM_BEGIN_INTERFACE_MAP(XMeshDescriptor)
QIM_INTERFACE_ENTRY(IID_IXBaseResourceDescriptor, IXBaseResourceDescriptor)
QIM_INTERFACE_ENTRY(IID_IXSerializable, IXSerializable)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXSerializable)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimFileClass, XMeshDescriptor, XBaseResourceDescriptor, &CLSID_XMeshDescriptor, kClassKindPlain,
                       nullptr, &QimCreateObject<XMeshDescriptor>, &g_XAppUnit, 0)

namespace {

uint32_t s_liveDescriptors = 0;

// The first graph of the type in the set, when it is an object of class C; else null.
template <class C>
QimPtr<C> FindContainer(IXGraphSet* pSet, const GUID* pType)
{
    QimPtr<IXSerializable> graph;
    if (!pSet || pSet->FindGraph(pType, 0, graph.Receive()) < 0 || !graph) return nullptr;
    // The casts below are unchecked, so this class test is what allows them. An object of another
    // class under the same GUID counts as not found.
    if (!ClassDerivesFrom(graph->GetClass(), C::GetClassObject())) return nullptr;
    return QimPtr<C>(static_cast<C*>(static_cast<XContainer*>(graph.get())));
}

// The object read under the key when it is of class C; anything else read there is dropped.
template <class C>
HRESULT ReadContainer(IXObjectInputStream* pStream, const char* pName, QimPtr<C>* pOut)
{
    QimPtr<IXSerializable> object;
    const HRESULT hr = pStream->ReadObject(object.Receive(), pName);
    if (hr < 0) return hr;
    *pOut = object && ClassDerivesFrom(object->GetClass(), C::GetClassObject())
                ? QimPtr<C>(static_cast<C*>(static_cast<XContainer*>(object.get())))
                : nullptr;
    return S_OK;
}

}  // namespace

XMeshDescriptor::XMeshDescriptor() { ++s_liveDescriptors; }
XMeshDescriptor::~XMeshDescriptor() { --s_liveDescriptors; }
uint32_t XMeshDescriptor::GetLiveCount() { return s_liveDescriptors; }

HRESULT XMeshDescriptor::Write(IXObjectOutputStream* pStream)
{
    XBaseResourceDescriptor::Write(pStream);
    // Changes the descriptor itself, not just what is stored: once a complete cut-out mesh is
    // written, its set has lost the first clip library and GetGraphRoot returns null. The expanded
    // info is left alone.
    if (m_pPaperLibrary && m_pPaperLibrary->GetStatus() == kPaperLib_Complete) {
        if (m_pGraphSet) m_pGraphSet->RemoveGraph(&GUID_AnimClipLibrary, 0);
        m_pGraphRoot = nullptr;
        m_pAnimInfo = nullptr;
    }
    // Gathered after the clearing above, so the dropped members are written as null objects. The
    // order of the writes that follow must stay the one Read uses.
    IXSerializable* objects[] = {m_pGraphSet.get(), m_pAnimInfo.get(), m_pExpandedAnimInfo.get(), m_pGraphRoot.get()};
    pStream->WriteObject(objects[0], "GraphSet");
    pStream->WriteUint16(m_uFlags, "Flags", false);
    pStream->WriteUint8(m_uScene, "SceneIndex", false);
    pStream->WriteInt32(m_iInitCallback, "InitCallbackNameIndex", false);
    pStream->WriteObject(objects[1], "AnimInfo");
    pStream->WriteObject(objects[2], "ExpandedAnimInfo");
    pStream->WriteObject(objects[3], "GraphRootNode");
    return S_OK;
}

HRESULT XMeshDescriptor::Read(IXObjectInputStream* pStream)
{
    // In this pass the stream wants references let go, not data read, so nothing is taken from it.
    if (pStream->IsReleasingReferences()) {
        ReleaseGraphs();
        return S_OK;
    }
    HRESULT hr = XBaseResourceDescriptor::Read(pStream);
    if (hr < 0) return hr;
    // ReadInterface works on a raw pointer, so the reference moves out with Detach and back with
    // Attach, neither changing the count. Attach stands before the result test so that a failed
    // read still leaves the pointer owned.
    void* set = m_pGraphSet.get();
    m_pGraphSet.Detach();
    hr = pStream->ReadInterface(&set, IID_IXGraphSet);
    m_pGraphSet.Attach(static_cast<IXGraphSet*>(set));
    if (hr < 0) return hr;
    if ((hr = pStream->ReadUint16(&m_uFlags, "Flags")) < 0) return hr;
    if ((hr = pStream->ReadUint8(&m_uScene, "SceneIndex")) < 0) return hr;
    if ((hr = pStream->ReadInt32(&m_iInitCallback, "InitCallbackNameIndex")) < 0) return hr;
    if ((hr = ReadContainer(pStream, "AnimInfo", &m_pAnimInfo)) < 0) return hr;
    if ((hr = ReadContainer(pStream, "ExpandedAnimInfo", &m_pExpandedAnimInfo)) < 0) return hr;
    if ((hr = ReadContainer(pStream, "GraphRootNode", &m_pGraphRoot)) < 0) return hr;
    // The graph set may not have read its entries yet.
    return pStream->AddPostLoadCallback(this, &AfterLoad, 0);
}

HRESULT XMeshDescriptor::AfterLoad(void* pContext, IXObjectInputStream*)
{
    static_cast<XMeshDescriptor*>(pContext)->LookUpPaperLibrary();
    return S_OK;
}

void XMeshDescriptor::LookUpPaperLibrary()
{
    m_pPaperLibrary = FindContainer<XPaperClipLibrary>(m_pGraphSet, &GUID_PaperClipLibrary);
}

void XMeshDescriptor::LookUpAnimInfo()
{
    // The expanded info wins, and the plain one is searched for only without it. When the expanded
    // one is found, m_pAnimInfo keeps its old value, so readers must ask for the expanded info
    // first.
    m_pExpandedAnimInfo = FindContainer<XExpandedAnimInfo>(m_pGraphSet, &GUID_ExpandedAnimInfo);
    if (!m_pExpandedAnimInfo) m_pAnimInfo = FindContainer<XAnimInfo>(m_pGraphSet, &GUID_AnimInfo);
}

HRESULT XMeshDescriptor::LookUpGraphRoot()
{
    // The graph root is the one required entry: without it SetGraphSet and CopyFrom return E_FAIL,
    // although the other lookups have been done and their results stay.
    m_pGraphRoot = FindContainer<XNode>(m_pGraphSet, &GUID_GeometryGraph);
    return m_pGraphRoot ? S_OK : E_FAIL;
}

HRESULT XMeshDescriptor::SetGraphSet(IXGraphSet* pSet)
{
    m_pGraphSet = pSet;
    LookUpAnimInfo();
    LookUpPaperLibrary();
    return LookUpGraphRoot();
}

bool XMeshDescriptor::HasPlayablePaperClips() const { return m_pPaperLibrary && m_pPaperLibrary->IsPlayable(); }

HRESULT XMeshDescriptor::CopyFrom(IXBaseResourceDescriptor* pOther)
{
    // Takes the scene index and, from another mesh, the resolved callback. The graphs are not
    // copied: the lookups below search this descriptor's own set. As the bound bit is set here, a
    // later Bind fails until Unbind.
    m_uScene = pOther->GetSceneIndex();
    if (pOther->GetKind() == kResourceMesh) m_pfnInit = static_cast<XMeshDescriptor*>(pOther)->m_pfnInit;
    m_uState |= kDescriptorBound;
    LookUpAnimInfo();
    LookUpPaperLibrary();
    return LookUpGraphRoot();
}

HRESULT XMeshDescriptor::Bind()
{
    if (IsBound()) return E_FAIL;
    m_uState |= kDescriptorBound;
    XGraphicalResourceManager* manager = GetGraphicalResourceManager();
    // An index of -1 means the mesh has no init callback; m_pfnInit then keeps its value.
    if (manager && m_iInitCallback != -1) {
        XResourceCallback callback = nullptr;
        manager->GetCallback(static_cast<uint32_t>(m_iInitCallback), &callback);
        m_pfnInit = reinterpret_cast<XMeshInitCallback>(callback);
    }
    ResolveScene();
    return S_OK;
}

HRESULT XMeshDescriptor::Activate()
{
    if (!IsBound()) return E_FAIL;
    // The callback runs before the lookup so that a cut-out library it puts into the set is found.
    // Its failure is returned only at the end, after the lookup and the report.
    const HRESULT hr = m_pfnInit ? m_pfnInit(m_pGraphSet) : S_OK;
    LookUpPaperLibrary();
    if (m_pPaperLibrary && m_pPaperLibrary->GetStatus() == kPaperLib_Complete && !m_pPaperLibrary->IsPlayable())
        WriteDebugOutputF("XMeshDescriptor: mesh \"%s\" has a cut-out library whose tables do not fit its counts; "
                          "it is not played\n",
                          GetName());
    return hr < 0 ? hr : S_OK;
}

void XMeshDescriptor::ReleaseGraphs()
{
    m_pGraphSet = nullptr;
    m_pGraphRoot = nullptr;
    m_pAnimInfo = nullptr;
    m_pExpandedAnimInfo = nullptr;
    m_pPaperLibrary = nullptr;
}

HRESULT XMeshDescriptor::Unbind()
{
    m_uState &= static_cast<uint8_t>(~kDescriptorBound);
    ReleaseGraphs();
    return S_OK;
}

HRESULT XMeshDescriptor::SetAnimatedTextures(bool animated)
{
    // Example: plain info with animated colour alone gives flags 1; setting textures makes them 5,
    // clearing them again gives 1. The plain info is dropped once its two bits are taken over,
    // leaving one source for them.
    if (!m_pExpandedAnimInfo) {
        m_pExpandedAnimInfo = QimNewContainer<XExpandedAnimInfo>();
        if (!m_pExpandedAnimInfo) return E_FAIL;
        if (m_pAnimInfo) {
            m_pExpandedAnimInfo->SetFlags((m_pAnimInfo->GetHasAnimatedColor() ? kAnimInfoColour : 0) |
                                          (m_pAnimInfo->GetHasAnimatedAlpha() ? kAnimInfoAlpha : 0));
            m_pAnimInfo = nullptr;
        }
    }
    const uint32_t flags = m_pExpandedAnimInfo->GetFlags();
    m_pExpandedAnimInfo->SetFlags(animated ? flags | kAnimInfoTextures : flags & ~kAnimInfoTextures);
    return S_OK;
}
