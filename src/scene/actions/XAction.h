// Actions: every traversal of a node graph is an action object that dispatches each node to
// the handler registered for its class, found by the node's container-class index in the
// action's compiled handler array. Handlers decide how to go on (into children, a group's
// core, a shape's shader and geometry), so the traversal order is data: the default traversal
// of every node class is XAction's own handler table "XAction_Methods", and each action class
// registers a table (component category 5, keyed by its class id) that overrides only the
// node classes it cares about.
#pragma once
#include "src/core/serial/XContainer.h"

class XActionBase;
class XGroup;
struct IXActionDispatchTable;

// A handler: (the action's base, the node) -> result; negative is a failure.
using XActionHandler = HRESULT (*)(XActionBase* pAction, XContainer* pNode);

// One row of a handler table; a table ends with a row whose class id is null.
struct XActionHandlerRow {
    const GUID* pNodeClassId;
    XActionHandler pfnHandler;
    uint32_t uMode;        // kActionModeInherit ... kActionModeThisClass
    uint8_t uRequirement;  // only rows with 0 are applied
};

// Registration modes of the rows.
constexpr uint32_t kActionModeInherit = 1;           // for the class and its subclasses
constexpr uint32_t kActionModeSticky = 2;            // as 1, kept against non-sticky rows of derived actions
constexpr uint32_t kActionModeStickyThisClass = 3;   // as 4, sticky
constexpr uint32_t kActionModeThisClass = 4;         // for the class only

// A traversal deeper than this (only a cyclic graph gets there) fails with
// E_ACTION_TOO_DEEP, and so does every dispatch after it in the same Apply.
constexpr uint32_t kActionMaxDepth = 1000;
constexpr HRESULT E_ACTION_TOO_DEEP = static_cast<HRESULT>(0x90000010u);

QIM_DECLARE_GUID(IID_IXAction);
QIM_DECLARE_GUID(CLSID_XAction);

struct IXAction : IXTypedObject {
    // Runs the action on the node and everything its handlers reach: the handler's result,
    // or the failure of BeginApply.
    virtual HRESULT Apply(XContainer* pNode) = 0;
    virtual HRESULT BeginApply(XContainer* pNode) = 0;
    virtual HRESULT EndApply(XContainer* pNode) = 0;  // its result is ignored
    // Sets (on non-zero) or clears one of the 32 traversal flags; 0.
    virtual HRESULT SetFlag(uint32_t bit, uint32_t on) = 0;
    virtual uint32_t GetFlag(uint32_t bit) = 0;
    // The action's own dispatch table, without a reference.
    virtual IXActionDispatchTable* GetDispatchTable() = 0;

protected:
    ~IXAction() = default;
};

class XActionDispatchTable;

// The policy part of every action object, right behind its interface.
class XActionBase : public QIM::OnHeap {
public:
    XActionBase();
    ~XActionBase();

    // Dispatches the node (a null node is skipped with 0) to the handler of its class.
    HRESULT Traverse(XContainer* pNode)
    {
        return pNode ? Dispatch(pNode->GetClassIndex() & kClassIndexMask, pNode) : S_OK;
    }
    // The same, for a node whose handler is nearly always Likely: when it is, Likely is called
    // directly, so that a handler seen at the call site is inlined there. The depth count, its
    // limit and the handler run are those of Traverse.
    template <XActionHandler Likely>
    HRESULT TraverseLikely(XContainer* pNode)
    {
        return pNode ? Dispatch<Likely>(pNode->GetClassIndex() & kClassIndexMask, pNode) : S_OK;
    }
    // Dispatches each node of [pNode, pEnd) in order (null nodes skipped), stopping at and
    // returning the first failure; 0 otherwise. Each node is handled exactly as by Traverse,
    // but the depth is counted once for the run: the nodes are siblings.
    template <class T>
    HRESULT TraverseEach(T* const* pNode, T* const* pEnd);
    // The handler a dispatch of the (non-null) node runs.
    XActionHandler GetHandlerOf(const XContainer* pNode) const
    {
        return m_pHandlers[pNode->GetClassIndex() & kClassIndexMask];
    }
    // Dispatches the node to the handler of a given node class (the parent class's, say).
    HRESULT TraverseAs(const QimClass* pNodeClass, XContainer* pNode)
    {
        return pNode ? Dispatch(pNodeClass->GetFlags() & kClassIndexMask, pNode) : S_OK;
    }

    // The group whose core is being processed; null when none.
    XGroup* GetCurrentGroup() const { return m_pCurrentGroup; }
    void SetCurrentGroup(XGroup* pGroup) { m_pCurrentGroup = pGroup; }
    uint32_t GetTraversalFlags() const { return m_uTraversalFlags; }
    QimClass* GetActionClass() const { return m_pClass; }
    XActionDispatchTable* GetInstanceTable() const { return m_pTable; }
    // Takes the instance table's compiled array as the action's handler array (the rebuild
    // calls it for every live action of the class); false when it cannot be compiled.
    bool RefreshHandlers(QimClass* pActionClass);

protected:
    // Apply, the same for every action class.
    HRESULT RunApply(IXAction* pAction, XContainer* pNode);
    HRESULT SetTraversalFlag(uint32_t bit, uint32_t on);
    uint32_t GetTraversalFlag(uint32_t bit) const;
    // The instance table, which compiles from the action class's table.
    IXActionDispatchTable* GetTableInterface(QimClass* pActionClass);

private:
    // The handler of the index; with Likely given, a direct call of it where it is the handler.
    template <XActionHandler Likely = nullptr>
    HRESULT Dispatch(uint32_t index, XContainer* pNode);
    // A dispatch at the depth limit, or after the traversal went too deep.
    HRESULT DispatchAtLimit(uint32_t index);

    // Added to the depth when the traversal goes too deep, and kept until the outermost Apply
    // starts again: every later dispatch then fails.
    static constexpr uint32_t kTooDeepMark = 0x80000000u;

    QimClass* m_pClass = nullptr;
    XGroup* m_pCurrentGroup = nullptr;
    // Always an entry for every possible class index (the null handler where no class is), so
    // that a dispatch needs no bound test: the compiled array of the action's table, or before
    // the first Apply (and when it cannot be compiled) an array of null handlers.
    const XActionHandler* m_pHandlers;
    XActionDispatchTable* m_pTable = nullptr;  // counted
    uint32_t m_uTraversalFlags = 1;
    uint32_t m_uDepth = 0;  // with kTooDeepMark once too deep
};

template <XActionHandler Likely>
inline HRESULT XActionBase::Dispatch(uint32_t index, XContainer* pNode)
{
    // One test for the depth limit and the too-deep mark, which lies above every depth.
    if (m_uDepth >= kActionMaxDepth) return DispatchAtLimit(index);
    ++m_uDepth;
    const XActionHandler handler = m_pHandlers[index];
    HRESULT hr;
    if constexpr (Likely != nullptr)
        hr = handler == Likely ? Likely(this, pNode) : handler(this, pNode);
    else
        hr = handler(this, pNode);
    --m_uDepth;
    return hr;
}

template <class T>
HRESULT XActionBase::TraverseEach(T* const* pNode, T* const* pEnd)
{
    if (m_uDepth >= kActionMaxDepth) {
        // At the limit (or once too deep) every node takes the limit's own test.
        for (; pNode != pEnd; ++pNode)
            if (const HRESULT hr = Traverse(*pNode); hr < 0) return hr;
        return S_OK;
    }
    ++m_uDepth;
    HRESULT hr = S_OK;
    for (; pNode != pEnd; ++pNode) {
        if (!*pNode) continue;
        // Below the limit the depth is at most kActionMaxDepth here; above it only with the
        // too-deep mark, set by an earlier node's traversal, which fails every later dispatch.
        if (m_uDepth > kActionMaxDepth) {
            hr = E_ACTION_TOO_DEEP;
            break;
        }
        hr = m_pHandlers[(*pNode)->GetClassIndex() & kClassIndexMask](this, *pNode);
        if (hr < 0) break;
    }
    --m_uDepth;
    return hr < 0 ? hr : S_OK;
}

// Dispatches each element of a list of nodes in order, stopping at and returning the first
// failure; 0 otherwise. The list is held for the walk, so a handler may change the field.
template <class T>
HRESULT XActionTraverseAll(XActionBase* pAction, const XMFArray<T*>& list)
{
    QimArray* array = list.GetArray();
    array->AddRef();
    auto* first = static_cast<T* const*>(array->GetData());
    const HRESULT hr = pAction->TraverseEach(first, first + array->GetCount());
    array->Release();
    return hr;
}

// The base of every action: the operations of IXAction over the action's interface, with
// XActionBase or a policy derived from it that carries a family's common state.
template <class I, class Base = XActionBase>
class QimActionImpl : public QimObject<I, Base> {
public:
    HRESULT Apply(XContainer* pNode) override { return this->RunApply(this, pNode); }
    HRESULT BeginApply(XContainer*) override { return S_OK; }
    HRESULT EndApply(XContainer*) override { return S_OK; }
    HRESULT SetFlag(uint32_t bit, uint32_t on) override { return this->SetTraversalFlag(bit, on); }
    uint32_t GetFlag(uint32_t bit) override { return this->GetTraversalFlag(bit); }
    IXActionDispatchTable* GetDispatchTable() override { return this->GetTableInterface(this->GetClass()); }
};

// The plain action: the default traversal and nothing else. Per-instance handlers added to its
// dispatch table make it the tool for an ad-hoc traversal.
class XAction : public QimActionImpl<IXAction> {
    QIM_DECLARE_CLASS(XAction)
public:
    XAction() = default;

    static HRESULT NullHandler(XActionBase* pAction, XContainer* pNode);

    // The default handlers of "XAction_Methods".
    static HRESULT DefaultSceneFuncHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultInteriorNodeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultGroupHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultCoreHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultShapeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultGeoSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultIndexedGeoSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultMultiTexCoordSetHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultSwitchHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultChildSelectorHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultTraversalMaskHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultDetailHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultSkinHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultDisplayListHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultExternalReferenceHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultBinSelectorHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultBinModifierHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultPlatformSelectorHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultContainerSelectorHandler(XActionBase* pAction, XContainer* pNode);
    // Sticky: a stale transform's Matrix is rebuilt (and its changed bit cleared) before the
    // action's XMatrix handler runs.
    static HRESULT DefaultTransformHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultPivotTransformHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultJointTransformHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultViewPlaneAlignTransformHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultSimpleShaderHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultMultiShaderHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultMultiTexShaderHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultMultiTexFontHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultMultiTexFontPageHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultMultiTextureStageHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultTextureStageHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DefaultTextureMapHandler(XActionBase* pAction, XContainer* pNode);
    // The component registration of "XAction_Methods".
    static ComponentRegistration* GetMethodsRegistration();

    // Marks every dispatch table stale and, unless rebuilding is held back, rebuilds the
    // tables of the whole action class tree. Heard when container classes are added or their
    // indices move.
    static void RefreshDispatchTables();
    // Bit 0 clear holds rebuilding back; set ends the hold and rebuilds once. 0.
    static HRESULT SetDispatchRefreshEnabled(uint32_t enable);
    static bool IsDispatchRefreshEnabled();
    static void OnNewNodeClass(unsigned int index);
    // The start and shut-down of the "XAction" hook: connect the action framework to the
    // container classes; release the class tables and disconnect again.
    static HRESULT StartDispatch();
    static HRESULT StopDispatch();
};
