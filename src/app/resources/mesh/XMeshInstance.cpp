/*
 * Puts one mesh on show under a root of its own and plays its animation. Initialise decides from
 * the descriptor's flags and data whether the descriptor's graph can be shared or must be copied,
 * and sets up either a cut-out player or a clip scheduler. The play calls pick one of the two by
 * m_bPaper and register the instance with the resource manager, whose list of updatables it stays
 * on until Unregister. Update advances the instance's clock and drives the player; Recycle undoes
 * Initialise.
 */
#include "src/app/resources/mesh/XMeshInstance.h"

#include <cstring>

#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/mesh/XMeshDescriptor.h"
#include "src/scene/XScene.h"
#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XActionDispatchTable.h"
#include "src/scene/actions/XCloneAction.h"
#include "src/scene/actions/XGatherSceneAction.h"
#include "src/scene/actions/XSearchAction.h"
#include "src/scene/animation/XAnimData.h"
#include "src/scene/animation/XAnimScheduler.h"
#include "src/scene/animation/XPaperClipInstance.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/geometry/XVertexDataSet.h"
#include "src/scene/nodes/XGroupCores.h"
#include "src/scene/nodes/XSceneCamera.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XSkin.h"
#include "src/scene/nodes/XTransform.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureGen.h"
#include "src/scene/shading/XTextureMap.h"

using XMath::XMatrix43f;

namespace {

uint32_t s_liveInstances = 0;
// Bit 29 of the root's flags word: the instance's animation stands still.
constexpr uint32_t kRootFrozen = 1u << 29;
// Bit 24 of a geometry's flags word goes with the colour set it had; the instance's own
// colour set replaces it.
constexpr uint32_t kGeometryColourBit = 1u << 24;

// What the ad-hoc walks below work on; the walks run on the logic thread only.
QimPtrArray<XNode>* s_pSwitchNodes = nullptr;
// A handler receives just the action and the node, so its target is passed through these statics.
// They are set right before a Walk and cleared right after it.
XConstColorSet* s_pColourSet = nullptr;

bool Is(QimClass* pClass, QimClass* pBase) { return ClassDerivesFrom(pClass, pBase); }

HRESULT CollectSwitchNode(XActionBase* pAction, XContainer* pNode)
{
    auto* group = static_cast<XGroup*>(pNode);
    XContainer* core = group->GetCore();
    // Takes groups whose core selects among children, except those whose name starts with '$'. A
    // group without a core is passed over.
    if (core && Is(core->GetClass(), XChildSelector::GetClassObject()) && group->GetName().c_str()[0] != '$')
        s_pSwitchNodes->Append(group);
    // This handler stands in the table in place of the usual one, so the usual group handling has
    // to be called from here.
    return XAction::DefaultGroupHandler(pAction, pNode);
}

// On the shape, so the geometry sets of every kind (interleaved ones too) are reached alike.
HRESULT SetColourSet(XActionBase*, XContainer* pNode)
{
    XContainer* geometry = static_cast<XShape*>(pNode)->GetGeometry();
    if (geometry && Is(geometry->GetClass(), XGeoSet::GetClassObject())) {
        static_cast<XGeoSet*>(geometry)->SetColorSet(s_pColourSet);
        geometry->m_uFlags &= ~kGeometryColourBit;
    }
    return S_OK;
}

// A plain action with one handler of its own, for the class and the classes derived from it.
HRESULT Walk(XNode* pGraph, QimClass* pClass, XActionHandler pfnHandler)
{
    QimPtr<XAction> action = QimNewObject<XAction>();
    if (!action) return E_FAIL;
    IXActionDispatchTable* table = action->GetDispatchTable();
    if (!table || table->AddHandler(pClass, pfnHandler, kActionModeInherit) < 0) return E_FAIL;
    return action->Apply(pGraph);
}

// Which leaves of the descriptor's graph an instance copies, by its state bits; groups and
// cores are always copied, skinned shapes too.
int32_t SelectCopies(XContainer* pObject, uint32_t clone, void* pUserData)
{
    // A non-zero clone means the object is to be copied anyway, so the state bits are not
    // consulted. Example for the rest: with the own-shaders bit alone, shapes, shaders and texture
    // maps are copied, while a geometry set gives 0 and stays shared with the descriptor's graph.
    if (clone) return 1;
    const uint8_t state = *static_cast<const uint8_t*>(pUserData);
    QimClass* c = pObject->GetClass();
    const bool shape = Is(c, XShape::GetClassObject());
    const bool geometry = Is(c, XGeoSet::GetClassObject());
    const bool shading = Is(c, XShader::GetClassObject()) || Is(c, XTextureMap::GetClassObject());
    if (Is(c, XSkinShape::GetClassObject())) return 1;
    // SetColourSet writes into the geometry set, so an uncopied one would change colour for the
    // descriptor's graph too. The shape is copied along with it because it is what points at the
    // geometry.
    if ((state & kMeshStateConstColour) && (shape || geometry)) return 1;
    if ((state & (kMeshStateAnimatedAlpha | kMeshStateAnimatedColour)) &&
        (shape || geometry || Is(c, XConstColorSet::GetClassObject())))
        return 1;
    if ((state & kMeshStateOwnShaders) && (shape || shading)) return 1;
    if ((state & kMeshStateAnimatedTextures) && (shape || shading || Is(c, XTextureGen::GetClassObject()))) return 1;
    return 0;
}

}  // namespace

XInstancePool<XMeshInstance>& XMeshInstance::Pool()
{
    static XInstancePool<XMeshInstance> s_pool;
    return s_pool;
}

uint32_t XMeshInstance::GetLiveCount() { return s_liveInstances; }

XMeshInstance::~XMeshInstance() = default;

// The unchecked cast rests on Initialise, which refuses descriptors of another kind.
XMeshDescriptor* XMeshInstance::Mesh() const { return static_cast<XMeshDescriptor*>(m_pDescriptor); }

uint8_t XMeshInstance::GetSectionId() { return m_pDescriptor ? *m_pDescriptor->GetSectionIdAddress() : 0; }

XNode* XMeshInstance::GetGraph() const
{
    // The graph is appended last, so the last child is the answer. With children [cut-out shape,
    // graph] that is the graph; with the cut-out shape alone the comparison below turns it into
    // null.
    if (!m_pRoot) return nullptr;
    const auto& children = m_pRoot->GetChildren();
    // The cut-out shape, when there is one, comes first.
    XContainer* last = children.GetCount() ? children[children.GetCount() - 1] : nullptr;
    return m_pPaper && last == m_pPaper->GetShape() ? nullptr : static_cast<XNode*>(last);
}

void XMeshInstance::ReleaseAnimation()
{
    // Released from the user down to what it uses: the scheduler works on the animation instance,
    // which in turn works on the clip library.
    m_pScheduler = nullptr;
    m_pAnim = nullptr;
    m_pClips = nullptr;
    m_pPaperLibrary = nullptr;
    m_pPaper = nullptr;
}

void XMeshInstance::CollectSwitchNodes(XNode* pGraph)
{
    // Emptied first, because Initialise may call this twice and the second list must replace the
    // first.
    m_switchNodes.RemoveAll();
    s_pSwitchNodes = &m_switchNodes;
    Walk(pGraph, XGroup::GetClassObject(), &CollectSwitchNode);
    s_pSwitchNodes = nullptr;
}

void XMeshInstance::ShareColourSet(XNode* pGraph)
{
    s_pColourSet = m_pColours;
    Walk(pGraph, XShape::GetClassObject(), &SetColourSet);
    s_pColourSet = nullptr;
}

HRESULT XMeshInstance::CopyGraph(XNode* pGraph, XNode** ppCopy)
{
    QimPtr<XCloneAction> clone = QimNewObject<XCloneAction>();
    if (!clone) return E_FAIL;
    clone->SetCloneMode(kCloneModeStructure);
    // SelectCopies reads m_uMeshState through this pointer during Apply, so the state bits must be
    // final before CopyGraph is called.
    clone->SetSelectCallback(&SelectCopies, &m_uMeshState);
    // The result is held by the clone action, which goes away on return; the AddRef below gives
    // the caller a reference of its own.
    if (clone->Apply(pGraph) < 0 || !clone->GetResult()) return E_FAIL;
    *ppCopy = static_cast<XNode*>(clone->GetResult());
    (*ppCopy)->AddRef();
    return S_OK;
}

HRESULT XMeshInstance::Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags)
{
    if (!pDescriptor || pDescriptor->GetKind() != kResourceMesh) return E_INVALIDARG;
    HRESULT hr = XGraphBasedInstance::Initialise(pDescriptor, scene, flags);
    if (hr < 0) return hr;
    // An instance can carry values from an earlier use, so state, animation and colours are reset
    // before anything is built on them.
    m_uMeshState = 0;
    m_bPaper = 0;
    ReleaseAnimation();
    m_pColours = nullptr;
    auto* mesh = static_cast<XMeshDescriptor*>(pDescriptor);
    ResetTransform();
    hr = BuildRoot(mesh->GetName(), (mesh->GetFlags() & kMeshViewPlaneAligned) != 0);
    if (hr < 0) return hr;
    HoldDescriptor(pDescriptor);
    // A complete cut-out mesh is stored without a graph: the cut-out shape is all it shows.
    QimPtr<XNode> graph = mesh->GetGraphRoot();
    // This first pass over the descriptor's graph finds out whether there are switch nodes at all,
    // which is one of the reasons to copy it further down.
    if (graph) CollectSwitchNodes(graph);

    // QueryInterface hands back a reference in p, so m_pClips takes it with Attach; plain
    // assignment would add a second one. A set without a clip library leaves m_pClips null, and
    // the instance gets no scheduler.
    QimPtr<IXSerializable> clips;
    void* p = nullptr;
    if (mesh->GetGraphSet() && mesh->GetGraphSet()->FindGraph(&GUID_AnimClipLibrary, 0, clips.Receive()) >= 0 && clips &&
        clips->QueryInterface(IID_IXAnimClipLibrary, &p) >= 0)
        m_pClips.Attach(static_cast<IXAnimClipLibrary*>(p));
    m_pPaperLibrary = mesh->GetPaperClipLibrary();
    // Must run after BuildRoot, as Setup needs the root, and before the graph is appended, since
    // GetGraph counts on the cut-out shape coming first. m_bPaper is set only once Setup has
    // succeeded, so the methods that test it may use m_pPaper unchecked.
    if (mesh->HasPlayablePaperClips()) {
        m_pPaper = QimNewObject<XPaperClipInstance>();
        if (!m_pPaper || m_pPaper->Setup(m_pPaperLibrary, m_pRoot) < 0) return E_FAIL;
        m_bPaper = 1;
    }

    const uint16_t meshFlags = mesh->GetFlags();
    if (meshFlags & kMeshConstColour) m_uMeshState |= kMeshStateConstColour;
    if (meshFlags & kMeshOwnShaders) m_uMeshState |= kMeshStateOwnShaders;
    // The expanded info replaces the plain one entirely; their bits are not merged.
    if (const XExpandedAnimInfo* expanded = mesh->GetExpandedAnimInfo()) {
        const uint32_t animated = expanded->GetFlags();
        if (animated & kAnimInfoAlpha) m_uMeshState |= kMeshStateAnimatedAlpha;
        if (animated & kAnimInfoColour) m_uMeshState |= kMeshStateAnimatedColour;
        if (animated & kAnimInfoTextures) m_uMeshState |= kMeshStateAnimatedTextures;
    } else if (const XAnimInfo* info = mesh->GetAnimInfo()) {
        if (info->GetHasAnimatedAlpha()) m_uMeshState |= kMeshStateAnimatedAlpha;
        if (info->GetHasAnimatedColor()) m_uMeshState |= kMeshStateAnimatedColour;
    }

    // Copying is needed when the instance will change nodes: its own colours or shaders, clips
    // that move them, or switches. A mesh with none of these has the descriptor's graph itself put
    // under the root. The animated bits do not cause a copy; they only widen what SelectCopies
    // picks when one is made.
    if (graph && ((m_uMeshState & (kMeshStateConstColour | kMeshStateOwnShaders)) || m_pClips || m_switchNodes.GetCount())) {
        QimPtr<XNode> copy;
        if ((hr = CopyGraph(graph, copy.Receive())) < 0) return hr;
        graph = copy;
        if (m_uMeshState & kMeshStateConstColour) {
            m_pColours = QimNewContainer<XConstColorSet>();
            if (!m_pColours) return E_FAIL;
            ShareColourSet(graph);
        }
        // Bound to the copy, not to the descriptor's graph, so that playing a clip moves this
        // instance alone.
        if (m_pClips) {
            m_pAnim = QimNewObject<XAnimInstance>();
            m_pScheduler = QimNewObject<XAnimScheduler>();
            if (!m_pAnim || !m_pScheduler) return E_FAIL;
            m_pAnim->SetClipLibrary(m_pClips);
            // Entries whose nodes the graph lacks stay unbound and animate nothing.
            m_pAnim->BindGraph(graph);
            m_pScheduler->SetInstance(m_pAnim);
        }
        // Collected again, because the list still names the nodes of the descriptor's graph and
        // the instance now shows the copy.
        CollectSwitchNodes(graph);
        m_uMeshState |= kMeshStateGraphCopied;
    }

    if (graph && (hr = m_pRoot->GetChildren().Append(graph.get())) < 0) return hr;
    if ((hr = AppendRootToScene()) < 0) return hr;
    m_uState |= kInstanceVisible;
    m_bTransformInSync = 1;
    m_fAnimTime = 0.0f;
    ++s_liveInstances;
    return S_OK;
}

HRESULT XMeshInstance::Register()
{
    // The bit keeps the instance from being added to the manager twice, so each play call may
    // register without asking.
    if (m_uMeshState & kMeshStateRegistered) return S_OK;
    XGraphicalResourceManager* manager = GetGraphicalResourceManager();
    if (!manager || manager->AddUpdatable(this) < 0) return E_FAIL;
    m_uMeshState |= kMeshStateRegistered;
    return S_OK;
}

void XMeshInstance::Unregister()
{
    if (!(m_uMeshState & kMeshStateRegistered)) return;
    if (XGraphicalResourceManager* manager = GetGraphicalResourceManager()) manager->RemoveUpdatable(this);
    m_uMeshState &= static_cast<uint8_t>(~kMeshStateRegistered);
}

HRESULT XMeshInstance::Update(float seconds)
{
    // A frozen root stops the clock: at time 1.5, an update of 0.25 leaves 1.5 instead of giving
    // 1.75. The cut-out player is still updated, with the unchanged time, and attachments still
    // follow their nodes.
    const bool frozen = m_pRoot && (m_pRoot->m_uFlags & kRootFrozen);
    if (!frozen) m_fAnimTime += seconds;
    if (m_bPaper) {
        m_pPaper->Update(m_fAnimTime);
        return S_OK;
    }
    if (m_pScheduler && !frozen) {
        m_pScheduler->SetTime(m_fAnimTime);
        m_pScheduler->Update();
    }
    // After the scheduler, so that attachments are placed by this update's pose and not by the
    // previous one.
    for (uint32_t i = 0; i < m_children.GetCount(); ++i) UpdateAttachment(i);
    float remaining = 0.0f;
    // Nothing left to play means no more updates are needed; the next play call registers again.
    // Cut-out instances return earlier and stay registered.
    if (!m_pScheduler || (m_pScheduler->GetTimeRemaining(&remaining) && remaining <= 0.0f)) Unregister();
    return S_OK;
}

HRESULT XMeshInstance::UpdateAttachments()
{
    if (m_bPaper) return S_OK;
    // Brings the pose up to date without touching m_fAnimTime, so calling this does not advance
    // the animation.
    if (m_pAnim) m_pAnim->Update();
    for (uint32_t i = 0; i < m_children.GetCount(); ++i) UpdateAttachment(i);
    return S_OK;
}

HRESULT XMeshInstance::Recycle()
{
    // Done first, while the instance is still whole, so that the manager no longer updates it
    // during the teardown.
    Unregister();
    const HRESULT hr = XGraphBasedInstance::Recycle();
    // The descriptor may go with the instance's reference, so it is let go last.
    if (m_pDescriptor) m_pDescriptor->ReleaseInstance(this);
    ReleaseDescriptor();
    ReleaseAnimation();
    m_pColours = nullptr;
    m_switchNodes.RemoveAll();
    --s_liveInstances;
    return hr;
}

void XMeshInstance::Abandon()
{
    ReleaseAnimation();
    m_pColours = nullptr;
    m_switchNodes.RemoveAll();
    m_uMeshState = 0;
    m_bPaper = 0;
    XGraphBasedInstance::Abandon();
}

// ---- clips

HRESULT XMeshInstance::FindAnimClip(const char* pName, uint32_t* pIndex)
{
    *pIndex = 0;
    // On failure the index is 0, which is also a valid clip, so callers must go by the result.
    // Where clips share a name, the loop below returns the first.
    if (!pName) return E_FAIL;
    if (m_bPaper) {
        const uint32_t clip = m_pPaper->FindClip(pName);
        if (clip == kPaperNoClip) return E_FAIL;
        *pIndex = clip;
        return S_OK;
    }
    // The count is 0 when there is no clip library, so the loop never touches a null m_pClips.
    const uint32_t count = GetAnimCount();
    for (uint32_t i = 0; i < count; ++i)
        if (std::strcmp(m_pClips->GetClip(i)->Name.c_str(), pName) == 0) {
            *pIndex = i;
            return S_OK;
        }
    return E_FAIL;
}

HRESULT XMeshInstance::PlayAnim(uint32_t clip, uint32_t flags, float duration, int32_t* pId)
{
    // Stands in for an id the caller does not want, so the writes below need no null test.
    int32_t unwanted = kMeshNoAnim;
    if (!pId) pId = &unwanted;
    *pId = kMeshNoAnim;
    // Also refuses NaN: the speed is 1/duration.
    if (!(duration > 0.0f)) return E_FAIL;
    // A duration of 2 gives speed 0.5, and 0.5 gives speed 2. The test above has already ruled out
    // zero.
    const float speed = 1.0f / duration;
    // The id means different things on the two paths: here it is the clip index, below it is the
    // scheduler's entry. Of the flags, a cut-out clip heeds just the loop bit.
    if (m_bPaper) {
        if (m_pPaper->Play(clip, (flags & kMeshPlayLoop) != 0) < 0) return E_FAIL;
        m_pPaper->SetClipTime(0.0f);
        m_pPaper->SetRate(speed);
        m_pPaper->SetAdvance(true);
        *pId = static_cast<int32_t>(clip);
    } else {
        if (!m_pScheduler) return E_FAIL;
        const uint32_t id = m_pScheduler->Play(clip, (flags & kMeshPlayLoop) != 0, false, (flags & kMeshPlayIndependent) != 0,
                                               (flags & kMeshPlayAfterCurrent) ? -1.0f : 0.0f, speed,
                                               (flags & kMeshPlayCrossFade) ? -1.0f : 0.0f);
        if (id == kAnimNoEntry) return E_FAIL;
        *pId = static_cast<int32_t>(id);
    }
    if (Register() < 0) return E_FAIL;
    // Zero seconds applies the first pose at once without moving the clock, instead of waiting for
    // the manager's next update.
    return Update(0.0f);
}

HRESULT XMeshInstance::PlayAnimByName(const char* pName, uint32_t flags, float duration, int32_t* pId)
{
    int32_t unwanted = kMeshNoAnim;
    if (!pId) pId = &unwanted;
    uint32_t clip = 0;
    *pId = kMeshNoAnim;
    const HRESULT hr = FindAnimClip(pName, &clip);
    return hr < 0 ? hr : PlayAnim(clip, flags, duration, pId);
}

HRESULT XMeshInstance::StopAnim(int32_t id)
{
    // The cut-out player is stopped as a whole, whatever id is passed.
    if (m_bPaper) return m_pPaper->Stop();
    return m_pScheduler ? m_pScheduler->Stop(id) : E_FAIL;
}

HRESULT XMeshInstance::SetAnimClipState(uint32_t clip, float time, float weight)
{
    if (m_bPaper) {
        // Play selects the clip, then advancing is switched off so that it stands at the given
        // time; PlayAnim switches it on again. The weight has no effect on this path.
        if (m_pPaper->Play(clip, false) < 0) return E_FAIL;
        m_pPaper->SetAdvance(false);
        m_pPaper->SetClipTime(time);
    } else {
        if (!m_pAnim) return E_FAIL;
        HRESULT hr = m_pAnim->SetClipWeight(clip, weight);
        if (hr < 0) return hr;
        // Rate 0: the clip stands at the time whatever the instance's clock says.
        if ((hr = m_pAnim->SetClipTiming(clip, time, 0.0f)) < 0) return hr;
    }
    // The new state is not applied here; registering leaves that to the next Update.
    return Register();
}

HRESULT XMeshInstance::SetAnimWeight(uint32_t clip, float weight)
{
    if (m_bPaper || !m_pAnim) return E_FAIL;
    const HRESULT hr = m_pAnim->SetClipWeight(clip, weight);
    return hr < 0 ? hr : Register();
}

bool XMeshInstance::IsAnimPlaying(int32_t id)
{
    if (m_bPaper) {
        uint8_t playing = 0;
        m_pPaper->IsPlaying(&playing);
        return playing != 0;
    }
    // The sign is tested before the cast, as -1 would otherwise become 4294967295. On the cut-out
    // path above the id is ignored and the answer is for the player as a whole.
    return m_pScheduler && id >= 0 && m_pScheduler->IsScheduled(static_cast<uint32_t>(id));
}

uint32_t XMeshInstance::GetAnimCount()
{
    if (m_bPaper) return m_pPaperLibrary->GetNumPaperClips();
    return m_pClips ? m_pClips->GetInfo()->ClipCount : 0;
}

float XMeshInstance::GetAnimLength(uint32_t clip)
{
    // Also covers an instance without clips, whose count of 0 rejects any index before m_pClips is
    // used. For a cut-out clip the length is frames times frame time: 30 frames of 0.05 give 1.5.
    if (clip >= GetAnimCount()) return 0.0f;
    if (m_bPaper)
        return static_cast<float>(m_pPaperLibrary->GetPaperClips()[clip]->GetNumFrames()) *
               m_pPaperLibrary->GetFrameTimeLength();
    return m_pClips->GetClip(clip)->Duration;
}

float XMeshInstance::GetAnimLengthByName(const char* pName)
{
    uint32_t clip = 0;
    // An unknown name gives 0, the same as a clip of no length; FindAnimClip tells the two apart.
    return FindAnimClip(pName, &clip) < 0 ? 0.0f : GetAnimLength(clip);
}

const char* XMeshInstance::GetAnimName(uint32_t clip)
{
    if (clip >= GetAnimCount()) return nullptr;
    return m_bPaper ? m_pPaperLibrary->GetPaperClips()[clip]->GetName().c_str() : m_pClips->GetClip(clip)->Name.c_str();
}

// ---- cut-out nodes

int32_t XMeshInstance::FindPaperNode(const char* pName)
{
    // Empty slots are skipped but still counted, so the result is the node's index in the
    // library's own list. Of equal names the first wins.
    if (!m_bPaper || !pName) return -1;
    const auto& nodes = m_pPaperLibrary->GetPaperNodes();
    for (uint32_t i = 0; i < nodes.GetCount(); ++i)
        if (nodes[i] && std::strcmp(nodes[i]->GetName().c_str(), pName) == 0) return static_cast<int32_t>(i);
    return -1;
}

HRESULT XMeshInstance::GetPaperNodeTransform(uint32_t node, XMatrix43f* pMatrix)
{
    return m_bPaper ? m_pPaper->GetNodeTransform(node, pMatrix) : E_FAIL;
}

HRESULT XMeshInstance::SetPaperClipShader(XSimpleShader* pShader)
{
    return m_bPaper ? m_pPaper->SetShader(pShader) : E_FAIL;
}

XSimpleShader* XMeshInstance::GetPaperClipShader() { return m_bPaper ? m_pPaper->GetShader() : nullptr; }

HRESULT XMeshInstance::SetColour(float r, float g, float b, float a)
{
    // The colour set exists only if the mesh had the constant-colour flag and a graph when
    // Initialise ran. The geometry sets of the copy refer to this one object, so a single call
    // recolours them together.
    if (!m_pColours) return E_FAIL;
    m_pColours->SetColor({r, g, b, a});
    return S_OK;
}

// ---- node matrices

HRESULT XMeshInstance::GetNodeMatrix(const char* pName, XMatrix43f* pMatrix)
{
    if (!pName || !m_pRoot) return E_FAIL;
    XNode* found = FindNode(pName);
    // The method hangs a proxy below the node, so the node must be of a kind that has children.
    if (!found || !Is(found->GetClass(), XInteriorNode::GetClassObject())) return E_FAIL;
    auto* node = static_cast<XInteriorNode*>(found);
    QimPtr<XProxy> proxy = QimNewContainer<XProxy>();
    QimPtr<XScene> scene = QimNewObject<XScene>();
    QimPtr<XGatherSceneAction> gather = QimNewObject<XGatherSceneAction>();
    // Tested before the graph is touched, so a failed allocation leaves the node's children as
    // they were.
    if (!proxy || !scene || !gather) return E_FAIL;
    auto& children = node->GetChildren();
    // The proxy's index, kept for taking it out again: with 3 children it lands at 3. Nothing may
    // add or remove children of this node before then.
    const uint32_t at = children.GetCount();
    if (children.Append(proxy.get()) < 0) return E_FAIL;
    gather->SetScene(scene);
    // Gathers from the instance's root, so the matrix found for the proxy includes the root's
    // transform and those of the nodes in between.
    gather->Apply(m_pRoot.get());
    gather->SetScene(nullptr);
    const XMatrix43f* world = nullptr;
    const HRESULT hr = scene->GetProxyMatrix(proxy, m_pRoot.get(), &world);
    // Copied out while the scene is still alive, since the pointer leads to a matrix the scene
    // handed out. On failure the caller's matrix is left unwritten.
    if (hr >= 0 && world) *pMatrix = *world;
    // Reached whether or not a matrix was found, so the proxy does not stay in the graph, which
    // may be the descriptor's own.
    children.Remove(at, 1);
    return hr < 0 || !world ? E_FAIL : S_OK;
}
