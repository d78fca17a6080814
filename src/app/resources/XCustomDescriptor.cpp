/*
 * Lets callbacks supply the scene graph of a resource and puts that graph into a scene once per
 * instance. Binding turns stored table indices into callback pointers and a custom value;
 * activation then runs the init callback, which can hand a graph to the descriptor. Each new
 * instance hangs that graph, or a deep copy of it, under a root of its own in the scene bin, and
 * the instance callback runs last. Activation has to follow binding, and an instance made while no
 * graph is set gets an empty root.
 */
#include "src/app/resources/XCustomDescriptor.h"

#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/scene/actions/XCloneAction.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/shading/XShader.h"

QIM_DEFINE_GUID(CLSID_XCustomDescriptor, 0x6A41C2D0, 0x3B5E, 0x4F17, 0x8C, 0x02, 0x5E, 0x19, 0x7B, 0x24, 0x01, 0x03);

QIM_BEGIN_INTERFACE_MAP(XCustomDescriptor)
QIM_INTERFACE_ENTRY(IID_IXBaseResourceDescriptor, IXBaseResourceDescriptor)
QIM_INTERFACE_ENTRY(IID_IXSerializable, IXSerializable)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXSerializable)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimFileClass, XCustomDescriptor, XBaseResourceDescriptor, &CLSID_XCustomDescriptor,
                       kClassKindPlain, nullptr, &QimCreateObject<XCustomDescriptor>, &g_XAppUnit, 0)

namespace {

uint32_t s_liveDescriptors = 0;
// Counts instances from a successful Initialise to Recycle rather than by construction, because
// pooled objects serve more than one use.
uint32_t s_liveInstances = 0;

// Every node copied but shaders, which the copy shares with the original.
QimPtr<XNode> CopyGraph(XNode* pGraph)
{
    QimPtr<XCloneAction> clone = QimNewObject<XCloneAction>();
    if (!clone) return nullptr;
    clone->SetCloneMode(kCloneModeDeep);
    clone->AddSharedClass(XShader::GetClassObject());
    if (clone->Apply(pGraph) < 0) return nullptr;
    XContainer* copy = clone->GetResult();
    // The returned pointer is built before the local clone action is destroyed, so the copy is
    // already held when the action lets go of it. A result that is not a node counts as a failed
    // copy.
    return copy && ClassDerivesFrom(copy->GetClass(), XNode::GetClassObject()) ? static_cast<XNode*>(copy) : nullptr;
}

}  // namespace

// ---- instance

XInstancePool<XCustomInstance>& XCustomInstance::Pool()
{
    static XInstancePool<XCustomInstance> s_pool;
    return s_pool;
}

uint32_t XCustomInstance::GetLiveCount() { return s_liveInstances; }

HRESULT XCustomInstance::Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags)
{
    HRESULT hr = XGraphBasedInstance::Initialise(pDescriptor, scene, flags);
    if (hr < 0) return hr;
    HoldDescriptor(pDescriptor);
    auto* descriptor = static_cast<XCustomDescriptor*>(pDescriptor);
    QimPtr<XNode> graph = descriptor->GetGraph();
    m_bOwnsCopy = 0;
    // Only bit 0 is tested: flags 0x0003 give 0x0001 and a private copy, 0x0002 gives 0 and the
    // shared graph. A null graph skips the copy and leaves the root empty.
    if (graph && (descriptor->GetFlags() & kCustomCopyGraph)) {
        graph = CopyGraph(graph);
        if (!graph) return E_FAIL;
        m_bOwnsCopy = 1;
    }
    hr = BuildRoot(pDescriptor->GetName());
    if (hr >= 0 && graph) hr = m_pRoot->GetChildren().Append(graph.get());
    if (hr >= 0) hr = AppendRootToScene();
    if (hr < 0) return hr;
    m_uState |= kInstanceVisible;
    m_pParent = nullptr;
    ++s_liveInstances;
    return S_OK;
}

HRESULT XCustomInstance::Recycle()
{
    // The base takes the root out of the scene before the instance is handed back. Its result is
    // kept, so a root missing from the scene is reported although the rest of the recycling is
    // still done.
    const HRESULT hr = XGraphBasedInstance::Recycle();
    ReturnToDescriptor();
    --s_liveInstances;
    return hr;
}

XNode* XCustomInstance::GetGraph()
{
    if (!m_pRoot || m_pRoot->GetChildren().GetCount() == 0) return nullptr;
    return static_cast<XNode*>(m_pRoot->GetChildren()[0]);
}

HRESULT XCustomInstance::SetGraph(XNode* pNode)
{
    if (!m_pRoot) return E_FAIL;
    auto& children = m_pRoot->GetChildren();
    // Held while it moves: it may be the child being removed.
    QimPtr<XNode> node = pNode;
    children.Remove(0, children.GetCount());
    // Null leaves the root empty and counts as success.
    return node ? children.Append(node.get()) : S_OK;
}

// ---- descriptor

uint32_t XCustomDescriptor::GetLiveCount() { return s_liveDescriptors; }

XCustomDescriptor::XCustomDescriptor() { ++s_liveDescriptors; }

XCustomDescriptor::~XCustomDescriptor() { --s_liveDescriptors; }

HRESULT XCustomDescriptor::Write(IXObjectOutputStream* pStream)
{
    XBaseResourceDescriptor::Write(pStream);
    pStream->WriteUint16(m_uFlags, "Flags", false);
    pStream->WriteUint8(m_uScene, "SceneIndex", false);
    pStream->WriteInt32(m_iInitIndex, "InitCallbackIndex", false);
    pStream->WriteInt32(m_iInstanceIndex, "InitInstCallbackIndex", false);
    pStream->WriteInt32(m_iCustomDataIndex, "CustomDataIndex", false);
    return S_OK;
}

HRESULT XCustomDescriptor::Read(IXObjectInputStream* pStream)
{
    // A reference-releasing pass leaves the fields alone. Otherwise the reads must keep the order
    // of Write, since the binary form is positional.
    if (pStream->IsReleasingReferences()) return S_OK;
    HRESULT hr = XBaseResourceDescriptor::Read(pStream);
    if (hr >= 0) hr = pStream->ReadUint16(&m_uFlags, "Flags");
    if (hr >= 0) hr = pStream->ReadUint8(&m_uScene, "SceneIndex");
    if (hr >= 0) hr = pStream->ReadInt32(&m_iInitIndex, "InitCallbackIndex");
    if (hr >= 0) hr = pStream->ReadInt32(&m_iInstanceIndex, "InitInstCallbackIndex");
    if (hr >= 0) hr = pStream->ReadInt32(&m_iCustomDataIndex, "CustomDataIndex");
    return hr < 0 ? hr : S_OK;
}

void XCustomDescriptor::SetCallbackIndices(int32_t init, int32_t instance, int32_t customData)
{
    m_iInitIndex = init;
    m_iInstanceIndex = instance;
    m_iCustomDataIndex = customData;
}

void XCustomDescriptor::ResolveIndices()
{
    XGraphicalResourceManager* manager = GetGraphicalResourceManager();
    if (!manager) return;
    // A negative index other than -1 is past the table as an unsigned number: the manager
    // refuses it and the value stays as it was.
    XResourceCallback found = nullptr;
    // Index -1 means no lookup. Index 3 asks the manager for entry 3, and the pointer changes only
    // when that succeeds, so a value taken over in CopyFrom survives a miss.
    if (m_iInitIndex != -1 && manager->GetCallback(static_cast<uint32_t>(m_iInitIndex), &found) >= 0)
        m_pfnInit = reinterpret_cast<XCustomInitCallback>(found);
    if (m_iInstanceIndex != -1 && manager->GetCallback(static_cast<uint32_t>(m_iInstanceIndex), &found) >= 0)
        m_pfnInstance = reinterpret_cast<XCustomInstanceCallback>(found);
    if (m_iCustomDataIndex != -1) manager->GetCustomData(static_cast<uint32_t>(m_iCustomDataIndex), &m_iCustomData);
}

HRESULT XCustomDescriptor::Bind()
{
    ResolveIndices();
    ResolveScene();
    return S_OK;
}

HRESULT XCustomDescriptor::CopyFrom(IXBaseResourceDescriptor* pOther)
{
    if (!pOther || !ClassDerivesFrom(pOther->GetClass(), GetClassObject())) return E_INVALIDARG;
    const auto* old = static_cast<XCustomDescriptor*>(pOther);
    // Copied before ResolveIndices runs, so that an index this descriptor can resolve wins over
    // the old value. The old graph is not taken over.
    m_pfnInit = old->m_pfnInit;
    m_pfnInstance = old->m_pfnInstance;
    m_iCustomData = old->m_iCustomData;
    // The old scene byte is a bin number already; resolving it again as a scene-name index
    // would move the instances to another bin.
    m_uScene = old->m_uScene;
    ResolveIndices();
    m_uState |= kDescriptorBound;
    return S_OK;
}

HRESULT XCustomDescriptor::Activate()
{
    if (!IsBound()) return E_FAIL;
    if (m_pfnInit) m_pfnInit(this);
    return S_OK;
}

HRESULT XCustomDescriptor::Unbind()
{
    // Drops only the descriptor's reference; instances that show the graph keep it through their
    // roots.
    m_pGraph = nullptr;
    m_uState &= static_cast<uint8_t>(~kDescriptorBound);
    return S_OK;
}

void XCustomDescriptor::SetGraph(XNode* pNode) { m_pGraph = pNode; }

HRESULT XCustomDescriptor::CreateInstance(IXResourceInstance** ppInstance, uint8_t scene, uint32_t flags)
{
    const HRESULT hr = XPooledDescriptor::CreateInstance(ppInstance, scene, flags);
    if (hr < 0 || !m_pfnInstance) return hr;
    return m_pfnInstance(static_cast<XCustomInstance*>(*ppInstance));
}

