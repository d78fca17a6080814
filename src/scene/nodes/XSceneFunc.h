// XSceneFunc: a callback that an action calls when it meets the object (not a node).
#pragma once
#include "src/core/serial/XContainer.h"
#include "src/scene/SceneClassIds.h"

class XActionBase;
class XSceneFunc;

// The routine a scene function stores: called with the action and the scene function.
using XSceneFunction = void (*)(XActionBase* pAction, XSceneFunc* pSceneFunc);

class XSceneFunc : public XContainer {
    QIM_DECLARE_CONTAINER(XSceneFunc)
public:
    XSceneFunc() = default;

    // An address meaningful only at run time: files never carry one, so a loaded object's
    // function is null.
    void* GetFunction() const { return m_pFunction; }
    void SetFunction(void* pFunction) { m_pFunction = pFunction; }
    uint32_t GetFlags() const { return m_uFuncFlags; }
    void SetFlags(uint32_t flags) { m_uFuncFlags = flags; }

private:
    void* m_pFunction = nullptr;
    uint32_t m_uFuncFlags = 0;
};
