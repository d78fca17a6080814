/*
 * Gives a resource instance a root group with a transform, places it in a scene bin and carries
 * other instances along with it. BuildRoot and AppendRootToScene come first; the transform, order
 * and visibility calls then work on that root. An attached child follows either the whole instance
 * or a named node, whose world matrix is tracked by a proxy placed under it. Four parallel arrays
 * describe the attachments, so one index must mean the same child in all of them. In a sorted bin
 * a hidden root is replaced by a bin selector, so scene lookups accept either one as the
 * instance's entry.
 */
#include "src/app/resources/XGraphBasedInstance.h"

#include <cmath>

#include "src/app/resources/XBaseResourceDescriptor.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/object/QimDebug.h"
#include "src/scene/XScene.h"
#include "src/scene/actions/XGatherSceneAction.h"
#include "src/scene/actions/XSearchAction.h"
#include "src/scene/nodes/TransformMatrices.h"
#include "src/scene/nodes/XBinSelector.h"
#include "src/scene/nodes/XSceneCamera.h"
#include "src/scene/nodes/XTransform.h"

using XMath::XMatrix43f;
using XMath::XVector3f;

namespace {

// Counts constructed instances, pooled ones included. The last destructor releases the shared
// gather action, and the next constructor makes a new one.
uint32_t s_live = 0;
// Tells the scene of a new attachment where its proxy sits; shared by all instances.
QimPtr<XGatherSceneAction> s_pGather;

// Returns null when nothing was found as well as on failure, so callers can use the found node
// without a second test.
QimPtr<XSearchAction> Search(XGroup* pRoot, const char* pName)
{
    QimPtr<XSearchAction> search = QimNewObject<XSearchAction>();
    if (!search || !pRoot) return nullptr;
    search->SetSearchName(pName);
    if (search->Apply(pRoot) < 0 || !search->GetFoundNode()) return nullptr;
    return search;
}

int32_t IndexOf(const XMFArray<XContainer*>& children, const XContainer* pNode)
{
    // Child arrays can contain null entries, so a null node must not be searched for: it would
    // match one of them.
    if (!pNode) return -1;
    for (uint32_t i = 0; i < children.GetCount(); ++i)
        if (children[i] == pNode) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

uint32_t XGraphBasedInstance::GetLiveCount() { return s_live; }

XGraphBasedInstance::XGraphBasedInstance()
{
    ++s_live;
    if (!s_pGather) s_pGather = QimNewObject<XGatherSceneAction>();
}

XGraphBasedInstance::~XGraphBasedInstance()
{
    m_pRoot = nullptr;
    m_pHiddenBin = nullptr;
    m_attachScenes.RemoveAll();
    m_attachProxies.RemoveAll();
    m_attachNodes.RemoveAll();
    if (--s_live == 0) s_pGather = nullptr;
}

HRESULT XGraphBasedInstance::Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags)
{
    XResourceInstance::Initialise(pDescriptor, scene, flags);
    m_bTransformInSync = 1;
    return S_OK;
}

XTransform* XGraphBasedInstance::GetRootTransform() const
{
    return m_pRoot ? static_cast<XTransform*>(m_pRoot->GetCore()) : nullptr;
}

XInteriorNode* XGraphBasedInstance::GetSceneRoot() const { return GetSceneBinRoot(m_uScene); }

HRESULT XGraphBasedInstance::BuildRoot(const char* pName, bool alignToViewPlane)
{
    QimPtr<XGroup> root = QimNewContainer<XGroup>();
    QimPtr<XTransform> transform =
        alignToViewPlane ? QimNewContainer<XViewPlaneAlignTransform>() : QimNewContainer<XTransform>();
    if (!root || !transform) return E_FAIL;
    // A resource named "Ball" gives "Instance-Ball"; without a name the root stays unnamed.
    if (pName) {
        XString name("Instance-");
        name.Append(pName);
        root->SetName(name);
    }
    // The transform starts from the stored parts, so values set before the root existed are not
    // lost. m_pRoot is assigned last and keeps its old value on failure.
    transform->SetTranslate(m_Position);
    transform->SetRotate(m_Rotation);
    transform->SetScale(m_Scale);
    root->SetCore(transform);
    m_pRoot = root;
    return S_OK;
}

HRESULT XGraphBasedInstance::AppendRootToScene()
{
    XInteriorNode* sceneRoot = GetSceneRoot();
    if (!sceneRoot || !m_pRoot) return E_FAIL;
    return sceneRoot->GetChildren().Append(m_pRoot.get());
}

// ---- transform

uint32_t XGraphBasedInstance::RootOrder() const
{
    const XTransform* transform = GetRootTransform();
    return transform ? transform->GetRotateOrder() : kRotateOrderXYZ;
}

HRESULT XGraphBasedInstance::SetScale(const XVector3f* pScale, uint32_t force)
{
    PrintZeroScale("ERROR: XGraphBasedInstance::SetScale - Z scale must NOT be zero", pScale);
    return SetTransformPart(kPartScale, pScale, force);
}

HRESULT XGraphBasedInstance::PropagateTransform(TransformPart) { return UpdateAllAttachments(); }

HRESULT XGraphBasedInstance::ApplyPosition(const XVector3f* pPosition)
{
    XTransform* transform = GetRootTransform();
    if (!transform) return E_FAIL;
    transform->SetTranslate(*pPosition);
    return S_OK;
}

HRESULT XGraphBasedInstance::ApplyRotation(const XVector3f* pRotation)
{
    XTransform* transform = GetRootTransform();
    if (!transform) return E_FAIL;
    transform->SetRotate(*pRotation);
    return S_OK;
}

HRESULT XGraphBasedInstance::ApplyScale(const XVector3f* pScale)
{
    XTransform* transform = GetRootTransform();
    if (!transform) return E_FAIL;
    transform->SetScale(*pScale);
    return S_OK;
}

HRESULT XGraphBasedInstance::ApplyMatrix(const XMatrix43f& matrix)
{
    XTransform* transform = GetRootTransform();
    if (!transform) return E_FAIL;
    transform->SetMatrix(matrix);
    // Setting the matrix must not leave the transform marked as changed, or the next UpdateIfDirty
    // would rebuild the matrix from translation, rotation and scale.
    transform->m_uFlags &= ~kQimChangedFlag;
    return S_OK;
}

HRESULT XGraphBasedInstance::GetRootMatrix(XMatrix43f* pMatrix)
{
    XTransform* transform = GetRootTransform();
    if (!transform) return E_FAIL;
    transform->UpdateIfDirty();
    *pMatrix = transform->GetMatrix();
    return S_OK;
}

void XGraphBasedInstance::AttachmentMatrix(uint32_t i, const XMatrix43f& withoutNode, XMatrix43f* pMatrix)
{
    const XMatrix43f* world = nullptr;
    // The node test has to come first, since an attachment without a node has no scene or proxy to
    // ask. Such a child gets withoutNode; a child whose node has no known matrix gets the
    // identity.
    if (!m_attachNodes[i] || m_attachScenes[i]->GetProxyMatrix(m_attachProxies[i], m_pRoot.get(), &world) < 0 || !world) {
        *pMatrix = m_attachNodes[i] ? XMatrix43f::kIdentity : withoutNode;
        return;
    }
    *pMatrix = *world;
    if (!(m_uTransformFlags & kInheritTranslation)) pMatrix->m[3][0] = pMatrix->m[3][1] = pMatrix->m[3][2] = 0.0f;
    // Resetting the 3 x 3 part removes the scale together with the rotation, so the scale flag
    // matters only while rotation is inherited.
    if (!(m_uTransformFlags & kInheritRotation)) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) pMatrix->m[r][c] = r == c ? 1.0f : 0.0f;
    } else if (!(m_uTransformFlags & kInheritScale)) {
        // The node's scale is taken out of its rows, its rotation kept.
        for (int r = 0; r < 3; ++r) {
            float* row = pMatrix->m[r];
            // A row (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). A zero row has no direction
            // and is left as it is, which avoids a division by zero.
            const float length = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
            if (length == 0.0f) continue;
            for (int c = 0; c < 3; ++c) row[c] /= length;
        }
    }
}

HRESULT XGraphBasedInstance::UpdateAllAttachments()
{
    XMatrix43f handed;
    // The matrix handed back here serves the children attached without a node; the others take
    // theirs from their proxy.
    const HRESULT hr = ApplyWorldMatrix(RootOrder(), &handed);
    for (uint32_t i = 0; i < m_children.GetCount(); ++i) {
        XMatrix43f matrix;
        AttachmentMatrix(i, handed, &matrix);
        IXResourceInstance* child = m_children[i];
        child->SetParentMatrix(matrix);
        // The child's scale does not change. Setting it again with kForceApply makes the child
        // apply itself under its new parent matrix.
        child->SetScale(child->GetScale(), kForceApply);
    }
    return hr;
}

void XGraphBasedInstance::UpdateAttachment(uint32_t i)
{
    XMatrix43f withoutNode;
    // Computed only for a child without a node, the one case in which AttachmentMatrix reads it.
    // With a parent or a partial inherit mask it is built from the stored parts and taken to world
    // space; otherwise the root's matrix is used, or the local one if there is no root transform.
    if (!m_attachNodes[i]) {
        if (m_pParent || m_uTransformFlags != kInheritAll) {
            BuildFilteredMatrix(RootOrder(), &withoutNode);
            ToWorld(&withoutNode);
        } else if (GetRootMatrix(&withoutNode) < 0) {
            BuildLocalMatrix(RootOrder(), &withoutNode);
        }
    }
    XMatrix43f matrix;
    AttachmentMatrix(i, withoutNode, &matrix);
    IXResourceInstance* child = m_children[i];
    child->SetParentMatrix(matrix);
    child->SetPosition(child->GetPosition(), kForceApply);
}

HRESULT XGraphBasedInstance::SetMatrix(const XMatrix43f& matrix)
{
    // The matrix is applied directly, so the stored position, rotation and scale no longer
    // describe it.
    m_bTransformInSync = 0;
    const HRESULT hr = ApplyMatrix(matrix);
    for (uint32_t i = 0; i < m_children.GetCount(); ++i) UpdateAttachment(i);
    return hr;
}

// ---- attachment

XNode* XGraphBasedInstance::FindNode(const char* pName)
{
    QimPtr<XSearchAction> search = Search(m_pRoot, pName);
    return search ? search->GetFoundNode() : nullptr;
}

HRESULT XGraphBasedInstance::AttachChild(IXResourceInstance* pChild, const char* pNodeName)
{
    if (!pChild) return E_POINTER;
    QimPtr<XScene> scene;
    QimPtr<XProxy> proxy;
    XInteriorNode* node = nullptr;
    // A null or empty name attaches to the instance as a whole. Scene, proxy and node then stay
    // null but are still appended, to keep the arrays aligned.
    if (pNodeName && *pNodeName) {
        QimPtr<XSearchAction> search = Search(m_pRoot, pNodeName);
        XNode* found = search ? search->GetFoundNode() : nullptr;
        // Only a node with children can hold the proxy.
        if (!found || !ClassDerivesFrom(found->GetClass(), XInteriorNode::GetClassObject())) return E_FAIL;
        node = static_cast<XInteriorNode*>(found);
        scene = QimNewObject<XScene>();
        proxy = QimNewContainer<XProxy>();
        if (!scene || !proxy || !s_pGather) return E_FAIL;
        // The proxy must be in the graph before the gather action runs over it, or the scene would
        // not learn where it sits.
        if (node->GetChildren().Append(proxy.get()) < 0) return E_FAIL;
        s_pGather->SetScene(scene);
        s_pGather->Apply(m_pRoot.get());
        // The action is shared by all instances, so it must not keep this attachment's scene.
        s_pGather->SetScene(nullptr);
    }
    if (!m_children.PushBack(pChild) || !m_attachScenes.Append(scene) || !m_attachProxies.Append(proxy) ||
        !m_attachNodes.Append(node)) {
        // The nodes array is filled last, so its count is still the old one. If the third
        // attachment fails at the proxies, children and scenes hold 3 entries and n is 2;
        // everything is cut back to 2 and the proxy leaves the graph.
        const uint32_t n = m_attachNodes.GetCount();
        if (m_children.GetCount() > n) m_children.Erase(n);
        m_attachScenes.SetSize(n);
        m_attachProxies.SetSize(n);
        if (node) node->GetChildren().Remove(static_cast<uint32_t>(IndexOf(node->GetChildren(), proxy.get())), 1);
        return E_FAIL;
    }
    pChild->SetParent(this);
    UpdateAttachment(m_children.GetCount() - 1);
    return S_OK;
}

HRESULT XGraphBasedInstance::DetachChild(IXResourceInstance* pChild)
{
    uint32_t i = 0;
    while (i < m_children.GetCount() && m_children[i] != pChild) ++i;
    if (i == m_children.GetCount()) return E_FAIL;
    // The proxy is taken out of the graph while the arrays still hold its entry. It is looked up
    // afresh because its index among the siblings may have changed.
    if (XNode* node = m_attachNodes[i]) {
        auto& siblings = static_cast<XInteriorNode*>(node)->GetChildren();
        const int32_t at = IndexOf(siblings, m_attachProxies[i]);
        if (at >= 0) siblings.Remove(static_cast<uint32_t>(at), 1);
    }
    m_children.Erase(i);
    // Erase takes a first and an end index, unlike Remove on child arrays, which takes a first
    // index and a count.
    m_attachScenes.Erase(i, i + 1);
    m_attachProxies.Erase(i, i + 1);
    m_attachNodes.Erase(i, i + 1);
    pChild->SetParent(nullptr);
    if (IsLone()) {
        // Back to the lone form: the transform builds its matrix from the parts again.
        if (XTransform* transform = GetRootTransform()) {
            transform->SetTranslate(m_Position);
            transform->SetRotate(m_Rotation);
            transform->SetScale(m_Scale);
        }
    }
    return S_OK;
}

// ---- scene

bool XGraphBasedInstance::FindInScene(XInteriorNode* pSceneRoot, uint32_t* pIndex) const
{
    if (!pSceneRoot) return false;
    const auto& children = pSceneRoot->GetChildren();
    // The null test is needed because m_pHiddenBin may be null, and an empty child entry would
    // then match it.
    for (uint32_t i = 0; i < children.GetCount(); ++i)
        if (children[i] && (children[i] == m_pRoot.get() || children[i] == m_pHiddenBin.get())) {
            *pIndex = i;
            return true;
        }
    return false;
}

void XGraphBasedInstance::EnsureHiddenBinSelector()
{
    if (m_pHiddenBin) return;
    m_pHiddenBin = QimNewContainer<XBinSelector>();
    XGraphicalResourceManager* manager = GetGraphicalResourceManager();
    if (!m_pHiddenBin || !manager) return;
    // This is the number just past the render bins: with 12 bins counted from 0, it is 12.
    const uint8_t hidden = static_cast<uint8_t>(manager->GetRenderBinCount());
    m_pHiddenBin->SetOpaqueBin(hidden);
    m_pHiddenBin->SetTransparentBin(hidden);
}

HRESULT XGraphBasedInstance::ApplyVisibility(bool visible)
{
    EnsureHiddenBinSelector();
    XGraphicalResourceManager* manager = GetGraphicalResourceManager();
    if (!m_pRoot || !m_pHiddenBin || !manager) return E_FAIL;
    // Without sorting, the hidden flag on the root is enough and the root stays in the scene's
    // list.
    if (!manager->IsSceneBinSorted(m_uScene)) {
        if (visible)
            m_pRoot->m_uFlags &= ~kQimHiddenFlag;
        else
            m_pRoot->m_uFlags |= kQimHiddenFlag;
        return E_FAIL;
    }
    XInteriorNode* sceneRoot = GetSceneRoot();
    if (!sceneRoot) return E_FAIL;
    auto& children = sceneRoot->GetChildren();
    auto& held = m_pHiddenBin->GetChildren();
    if (visible) {
        const int32_t at = IndexOf(children, m_pHiddenBin.get());
        if (at < 0) return E_FAIL;
        // Replacing the entry at its index keeps the drawing order: a root hidden at place 3 comes
        // back at place 3. The selector is then emptied, because RemoveFromScene takes a selector
        // with content as the sign of a hidden root.
        children.Set(static_cast<uint32_t>(at), m_pRoot.get());
        held.Remove(0, held.GetCount());
        return S_OK;
    }
    // Hiding a root that is already hidden ends here with E_FAIL, since the scene then lists the
    // selector, and nothing is changed.
    const int32_t at = IndexOf(children, m_pRoot.get());
    if (at < 0) return E_FAIL;
    held.Remove(0, held.GetCount());
    held.Append(m_pRoot.get());
    children.Set(static_cast<uint32_t>(at), m_pHiddenBin.get());
    return S_OK;
}

HRESULT XGraphBasedInstance::MoveToScene(uint8_t scene)
{
    XInteriorNode* target = GetSceneBinRoot(scene);
    XInteriorNode* current = GetSceneRoot();
    uint32_t at = 0;
    if (!target || !FindInScene(current, &at)) return E_FAIL;
    // The entry is held while it moves: the scene's reference may be its last.
    QimPtr<XContainer> entry = current->GetChildren()[at];
    current->GetChildren().Remove(at, 1);
    target->GetChildren().Append(entry.get());
    // Changed only after the move, because GetSceneRoot finds the current bin through it. The
    // entry may be the selector, so a hidden instance stays hidden.
    m_uScene = scene;
    return S_OK;
}

HRESULT XGraphBasedInstance::SetSceneOrder(uint32_t position)
{
    XInteriorNode* sceneRoot = GetSceneRoot();
    uint32_t at = 0;
    if (!sceneRoot || !FindInScene(sceneRoot, &at)) return S_OK;
    auto& children = sceneRoot->GetChildren();
    // The position is the final index. In A B C D, moving B to 3 first leaves A C D, and the
    // insert at 3 gives A C D B. A position past the end changes nothing.
    if (position >= children.GetCount() || position == at) return S_OK;
    QimPtr<XContainer> entry = children[at];
    children.Remove(at, 1);
    children.Insert(position, entry.get());
    return S_OK;
}

uint32_t XGraphBasedInstance::GetSceneOrder()
{
    uint32_t at = 0;
    // 0 means the first place, but also that the instance is not in the scene.
    return FindInScene(GetSceneRoot(), &at) ? at : 0;
}

HRESULT XGraphBasedInstance::SetSceneLast()
{
    XInteriorNode* sceneRoot = GetSceneRoot();
    uint32_t at = 0;
    if (!sceneRoot || !FindInScene(sceneRoot, &at)) return S_OK;
    auto& children = sceneRoot->GetChildren();
    // A root hidden behind its selector keeps its place.
    if (children[at] != m_pRoot.get()) {
        WriteDebugOutput("SetSceneLast - Exit due to invis");
        return S_OK;
    }
    const uint32_t last = children.GetCount() - 1;
    if (at == last) {
        WriteDebugOutput("SetSceneLast - Already is the last");
        return S_OK;
    }
    QimPtr<XContainer> entry = children[at];
    children.Remove(at, 1);
    children.Append(entry.get());
    WriteDebugOutputF("SetSceneLast - Moved from %d to %d\n", static_cast<int>(at), static_cast<int>(last));
    return S_OK;
}

// ---- life

bool XGraphBasedInstance::RemoveFromScene()
{
    XInteriorNode* sceneRoot = GetSceneRoot();
    if (!sceneRoot) return false;
    auto& children = sceneRoot->GetChildren();
    // Hidden through the bin selector while it holds the root, else the root itself.
    XContainer* entry = m_pHiddenBin && m_pHiddenBin->GetChildren().GetCount() ? static_cast<XContainer*>(m_pHiddenBin.get())
                                                                                : static_cast<XContainer*>(m_pRoot.get());
    const int32_t at = IndexOf(children, entry);
    // On failure the root and the selector are left alone: Recycle reports E_FAIL, while Abandon
    // drops both itself.
    if (at < 0) return false;
    children.Remove(static_cast<uint32_t>(at), 1);
    m_pRoot = nullptr;
    m_pHiddenBin = nullptr;
    return true;
}

HRESULT XGraphBasedInstance::Recycle()
{
    const HRESULT result = XResourceInstance::Recycle();
    // The removal finds the bin through m_uScene, so the base Recycle has to leave that value
    // intact.
    return RemoveFromScene() ? result : E_FAIL;
}

void XGraphBasedInstance::Abandon()
{
    if (!RemoveFromScene()) {
        m_pRoot = nullptr;
        m_pHiddenBin = nullptr;
    }
    XResourceInstance::Abandon();
}
