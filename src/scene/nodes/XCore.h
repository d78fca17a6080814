// Bases without fields of their own: XCore, the group cores (switches, selectors, detail
// levels, traversal masks, matrices and transforms), which hang only in a group's Core and may
// be shared by several groups; XParameterChunk, the parameter blocks a shape carries for its
// shader. Neither is a node.
#pragma once
#include "src/core/serial/XContainer.h"
#include "src/scene/SceneClassIds.h"

class XCore : public XContainer {
    QIM_DECLARE_CONTAINER(XCore)
public:
    XCore() = default;
};

class XParameterChunk : public XContainer {
    QIM_DECLARE_CONTAINER(XParameterChunk)
public:
    XParameterChunk() = default;
};
