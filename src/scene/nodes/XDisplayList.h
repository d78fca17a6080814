// Display lists (containers, not nodes): the flat list of objects the draw action walks, and
// the word stream a renderer may keep.
#pragma once
#include "src/core/serial/XContainer.h"
#include "src/scene/SceneClassIds.h"

// The elements are addresses of containers the list holds no reference on; the default
// traversal applies the action to each in order.
class XDisplayList : public XContainer {
    QIM_DECLARE_CONTAINER(XDisplayList)
public:
    XDisplayList() = default;

    const XMFArray<void*>& GetChildren() const { return m_Children; }
    XMFArray<void*>& GetChildren() { return m_Children; }

private:
    XMFArray<void*> m_Children;
};

// 32-bit words kept for the renderer; nothing here interprets them.
class XUnfilteredDisplayList : public XContainer {
    QIM_DECLARE_CONTAINER(XUnfilteredDisplayList)
public:
    XUnfilteredDisplayList() = default;

    const XMFArray<uint32_t>& GetDisplayListStream() const { return m_DisplayListStream; }
    XMFArray<uint32_t>& GetDisplayListStream() { return m_DisplayListStream; }

private:
    XMFArray<uint32_t> m_DisplayListStream;
};
