// The scene-graph nodes that make up the tree: XNode, the root of everything that can hang in
// it; XInteriorNode, a node with children; XGroup, an interior node whose traversal an optional
// core decides. Nodes carry data only; actions decide what is done with them.
#pragma once
#include "src/core/math/XMathBounds.h"
#include "src/core/serial/XContainer.h"
#include "src/core/text/XString.h"
#include "src/scene/SceneClassIds.h"

class XCore;

// How the bound action keeps a node's Bounds.
enum UpdateMode : uint32_t {
    kUpdateModeStatic = 0,
    kUpdateModeDynamic = 1,
    kUpdateModeIgnore = 2,
};
extern const XSubType g_SubType_UpdateModeEnum;

class XNode : public XContainer {
    QIM_DECLARE_CONTAINER(XNode)
public:
    XNode() = default;

    // A negative radius is an empty sphere.
    const XMath::XBoundSphere& GetBounds() const { return m_Bounds; }
    void SetBounds(const XMath::XBoundSphere& bounds) { m_Bounds = bounds; }
    UpdateMode GetBoundMode() const { return m_BoundMode; }
    void SetBoundMode(UpdateMode mode) { m_BoundMode = mode; }
    const XString& GetName() const { return m_Name; }
    void SetName(const XString& name) { m_Name = name; }

private:
    XMath::XBoundSphere m_Bounds{0.0f, 0.0f, 0.0f, -1.0f};
    UpdateMode m_BoundMode = kUpdateModeDynamic;
    XString m_Name;
};

class XInteriorNode : public XNode {
    QIM_DECLARE_CONTAINER(XInteriorNode)
public:
    XInteriorNode() = default;

    // The children in traversal order; elements may be null. They are containers: nodes, and
    // the scene functions and external references that a traversal meets among them.
    const XMFArray<XContainer*>& GetChildren() const { return m_Children; }
    XMFArray<XContainer*>& GetChildren() { return m_Children; }

private:
    XMFArray<XContainer*> m_Children;
};

class XGroup : public XInteriorNode {
    QIM_DECLARE_CONTAINER(XGroup)
public:
    XGroup() = default;
    ~XGroup();

    XCore* GetCore() const { return m_pCore; }
    // Counted: the new core gains its reference before the old one loses its own.
    void SetCore(XCore* pCore);

private:
    XCore* m_pCore = nullptr;
};
