// Actions that a graph filter can carry keep a counted reference to that filter; the filter
// itself takes no part in their traversal. The graph filter's own interface stands here too,
// since it is such an action.
#pragma once
#include "src/core/object/XCountedRef.h"
#include "src/scene/actions/XAction.h"

struct IXGraphFilter;

QIM_DECLARE_GUID(IID_IXGraphFilterAction);
QIM_DECLARE_GUID(IID_IXGraphFilter);

struct IXGraphFilterAction : IXAction {
    // Counted assignment; 0.
    virtual HRESULT SetGraphFilter(IXGraphFilter* pFilter) = 0;
    // Without a reference.
    virtual IXGraphFilter* GetGraphFilter() = 0;

protected:
    ~IXGraphFilterAction() = default;
};

// A list of actions run one after another over a node (XGraphFilter). Indices must be below
// the action count (for InsertAction: at most the count); others are refused with
// E_INVALIDARG (GetAction: null).
struct IXGraphFilter : IXGraphFilterAction {
    // Append or insert with a reference added; 0.
    virtual HRESULT AddAction(IXAction* pAction) = 0;
    virtual HRESULT InsertAction(uint32_t index, IXAction* pAction) = 0;
    // Releases the action; later ones move down; 0.
    virtual HRESULT RemoveAction(uint32_t index) = 0;
    // Without a reference.
    virtual IXAction* GetAction(uint32_t index) = 0;
    virtual uint32_t GetActionCount() = 0;
    // The index of the first action whose class has the name (byte for byte) or the class
    // id; 0xFFFFFFFF when none has.
    virtual uint32_t FindActionByClassName(const char* pClassName) = 0;
    virtual uint32_t FindActionByClassId(const GUID* pClassId) = 0;
    // A word kept for the filter's owner; 1 at creation.
    virtual HRESULT SetOption(uint32_t option) = 0;
    virtual uint32_t GetOption() = 0;

protected:
    ~IXGraphFilter() = default;
};

// The base of actions whose interface derives from IXGraphFilterAction: the graph-filter
// field comes first among their own fields.
template <class I, class Base = XActionBase>
class QimGraphFilterActionImpl : public QimActionImpl<I, Base> {
public:
    ~QimGraphFilterActionImpl() { XAssignCounted(m_pGraphFilter, nullptr); }
    HRESULT SetGraphFilter(IXGraphFilter* pFilter) override
    {
        XAssignCounted(m_pGraphFilter, pFilter);
        return S_OK;
    }
    IXGraphFilter* GetGraphFilter() override { return m_pGraphFilter; }

private:
    IXGraphFilter* m_pGraphFilter = nullptr;
};
