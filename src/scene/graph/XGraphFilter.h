// XGraphFilter: an action that runs a list of other actions over a node, one after another,
// as one traversal step: each action's BeginApply, Apply and EndApply in turn, stopping at the
// first failure (the failing action's EndApply is then not called). The filter does not
// dispatch: its own dispatch table, traversal flags and graph filter take no part.
#pragma once
#include "src/scene/actions/XActionClass.h"
#include "src/scene/actions/XGraphFilterAction.h"

QIM_DECLARE_GUID(CLSID_XGraphFilter);

class XGraphFilter : public QimGraphFilterActionImpl<IXGraphFilter> {
    QIM_DECLARE_CLASS(XGraphFilter)
public:
    XGraphFilter() = default;

    HRESULT Apply(XContainer* pNode) override;

    HRESULT AddAction(IXAction* pAction) override;
    HRESULT InsertAction(uint32_t index, IXAction* pAction) override;
    HRESULT RemoveAction(uint32_t index) override;
    IXAction* GetAction(uint32_t index) override { return index < m_actions.GetCount() ? m_actions[index] : nullptr; }
    uint32_t GetActionCount() override { return m_actions.GetCount(); }
    uint32_t FindActionByClassName(const char* pClassName) override;
    uint32_t FindActionByClassId(const GUID* pClassId) override;
    HRESULT SetOption(uint32_t option) override;
    uint32_t GetOption() override { return m_uOption; }

private:
    QimPtrArray<IXAction> m_actions;
    uint32_t m_uOption = 1;
};
