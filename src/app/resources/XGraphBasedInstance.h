// XGraphBasedInstance: the instance whose drawable content is a scene graph of its own, a root
// XGroup with an XTransform core hung into the children of its scene bin's root node; the order
// of those children is the drawing order within the scene. The kinds (custom, mesh, sprite set,
// particle set, text, null) build their content under the root in Initialise; this class applies
// the instance transform to the root transform, hides by the root's hidden bit or by swapping in
// a bin selector of the hidden render bin (which keeps the drawing place), attaches children at
// named nodes of the graph and moves the root within and between scenes.
#pragma once
#include "src/app/resources/XResourceInstance.h"
#include "src/core/object/QimPtr.h"

class XBinSelector;
class XGroup;
class XInteriorNode;
class XNode;
class XProxy;
class XScene;
class XTransform;

class XGraphBasedInstance : public XResourceInstance {
public:
    XGraphBasedInstance();
    ~XGraphBasedInstance() override;

    // The base, then the transform is in sync again; 0.
    HRESULT Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags) override;
    HRESULT SetScale(const XMath::XVector3f* pScale, uint32_t force) override;
    // A non-empty node name hangs a proxy under the node of that name, so the child follows the
    // node; E_FAIL (nothing attached) when the graph has no such node.
    HRESULT AttachChild(IXResourceInstance* pChild, const char* pNodeName) override;
    HRESULT DetachChild(IXResourceInstance* pChild) override;
    // The base recycle, then the root (or the bin selector hiding it) leaves the scene. E_FAIL,
    // both kept, when it is not there.
    HRESULT Recycle() override;
    HRESULT ApplyPosition(const XMath::XVector3f* pPosition) override;
    HRESULT ApplyRotation(const XMath::XVector3f* pRotation) override;
    // Kept as given: the changed bit is cleared so the transform does not rebuild it.
    HRESULT ApplyMatrix(const XMath::XMatrix43f& matrix) override;
    HRESULT ApplyScale(const XMath::XVector3f* pScale) override;
    // In a sorted scene bin the bin selector of the hidden bin takes the root's place among the
    // scene's children (and the root hangs under it); in an unsorted one the root's hidden bit
    // changes and the result is E_FAIL all the same.
    HRESULT ApplyVisibility(bool visible) override;
    void Abandon() override;

    // The node of that name in the graph (no reference added), or null.
    virtual XNode* FindNode(const char* pName);
    virtual XNode* FindGraphNode(const char* pName) { return FindNode(pName); }
    virtual HRESULT GetRootMatrix(XMath::XMatrix43f* pMatrix);
    // Sets the root matrix directly; until the next Initialise no setter takes the
    // unchanged-value shortcut.
    virtual HRESULT SetMatrix(const XMath::XMatrix43f& matrix);
    // To the end of the new scene's children; E_FAIL (scene kept) when the root is not found.
    virtual HRESULT MoveToScene(uint8_t scene);
    // Moves the instance's entry among the scene's children (its root, or the bin selector
    // hiding it) to the position, the children between moving by one place; an instance never
    // hidden moves as well. Nothing changes for a position past the children.
    virtual HRESULT SetSceneOrder(uint32_t position);
    // Position of the root (or of the bin selector hiding it) in the scene; 0 when absent.
    virtual uint32_t GetSceneOrder();
    virtual HRESULT SetSceneLast();

    XGroup* GetRoot() const { return m_pRoot; }
    XTransform* GetRootTransform() const;
    XBinSelector* GetHiddenBinSelector() const { return m_pHiddenBin; }
    // The children of the root node of the instance's scene bin, or null.
    XInteriorNode* GetSceneRoot() const;

    // Graph-based instances alive (the shared gathering action lives as long as one does).
    static uint32_t GetLiveCount();

protected:
    bool MaySkipUnchanged() override { return m_bTransformInSync != 0; }
    HRESULT PropagateTransform(TransformPart part) override;
    // A fresh root group (named "Instance-<name>" when a name is given) with a fresh transform
    // core (one that faces the view plane when asked) holding the instance's transform; the
    // kind hangs its content under it.
    HRESULT BuildRoot(const char* pName, bool alignToViewPlane = false);
    // Brings child i to its node (or to the root) again.
    void UpdateAttachment(uint32_t i);
    // Appends the root to the children of the scene's root node: drawn after what is there.
    HRESULT AppendRootToScene();
    // Takes the root (or its hiding bin selector) out of the scene and drops both; false when
    // neither was in the scene.
    bool RemoveFromScene();

    QimPtr<XGroup> m_pRoot;
    QimPtr<XBinSelector> m_pHiddenBin;
    QimPtrArray<XScene> m_attachScenes;
    QimPtrArray<XProxy> m_attachProxies;
    QimPtrArray<XNode> m_attachNodes;
    uint8_t m_bTransformInSync = 1;

private:
    HRESULT UpdateAllAttachments();
    // The matrix child i receives: the node's world matrix filtered by the transform flags, or
    // for a child without node the given one.
    void AttachmentMatrix(uint32_t i, const XMath::XMatrix43f& withoutNode, XMath::XMatrix43f* pMatrix);
    uint32_t RootOrder() const;
    // Index of the root, or of the bin selector, among the scene's children.
    bool FindInScene(XInteriorNode* pSceneRoot, uint32_t* pIndex) const;
    void EnsureHiddenBinSelector();
};
