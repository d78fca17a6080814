// XCompareGraphsAction: walks the graph it is applied to and a second graph in parallel and
// tells whether they are equal field by field: Apply gives 0 when equal, 1 when different.
// Compare mode 0 follows single and array references into both graphs; mode 1 needs arrays
// of references to hold the identical objects; every mode but 0 needs the identical object
// for a single reference. Disabled depth, stencil and alpha tests compare equal whatever
// their other settings. A pair of objects met again while it is being compared (a cycle)
// counts as equal.
#pragma once
#include "src/core/text/XDynArray.h"
#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XActionClass.h"

QIM_DECLARE_GUID(IID_IXCompareGraphsAction);
QIM_DECLARE_GUID(CLSID_XCompareGraphsAction);

struct IXCompareGraphsAction : IXAction {
    // Counted assignment of the second graph's root; 0. Without one every graph differs.
    virtual HRESULT SetCompareGraph(XContainer* pGraph) = 0;
    virtual HRESULT SetCompareMode(uint32_t mode) = 0;
    virtual uint32_t GetCompareMode() = 0;

protected:
    ~IXCompareGraphsAction() = default;
};

class XCompareGraphsAction : public QimActionImpl<IXCompareGraphsAction> {
    QIM_DECLARE_CLASS(XCompareGraphsAction)
public:
    XCompareGraphsAction() = default;
    ~XCompareGraphsAction();

    HRESULT BeginApply(XContainer* pNode) override;

    HRESULT SetCompareGraph(XContainer* pGraph) override;
    HRESULT SetCompareMode(uint32_t mode) override;
    uint32_t GetCompareMode() override { return m_uMode; }

    static HRESULT ContainerHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT AlphaTestHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DepthTestHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT StencilTestHandler(XActionBase* pAction, XContainer* pNode);
    // The component registration of "XCompareGraphsAction_Methods".
    static ComponentRegistration* GetMethodsRegistration();

private:
    static XCompareGraphsAction* From(XActionBase* pAction) { return static_cast<XCompareGraphsAction*>(pAction); }
    XContainer* GetCounterpart() const;
    // Compares a with its counterpart b through a's handler; 0 equal.
    HRESULT CompareNested(IUnknown* a, IUnknown* b);
    HRESULT CompareFields(XContainer* a, XContainer* b);
    // Both disabled tests of the same class (with bit 24 of the flags on both when asked).
    template <class T>
    static HRESULT DisabledTestHandler(XActionBase* pAction, XContainer* pNode, bool needFlag);

    XContainer* m_pCompareGraph = nullptr;  // counted
    uint32_t m_uMode = 0;
    XDynArray<XContainer*> m_counterparts;
    XDynArray<XContainer*> m_nodes;
};
