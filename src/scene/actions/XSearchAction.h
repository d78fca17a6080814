// XSearchAction: finds a node by name, or by a path of names separated by "|" that must be met
// in that order along one chain of nested nodes (with any nodes between them). The search is
// depth first and pre-order: a node is tested before its children, a skin's skeleton before
// its children, and the first match ends it. Only children (and skeletons) are entered: a
// group's core and a shape's shader and geometry are not searched.
#pragma once
#include <vector>

#include "XAction.h"
#include "XActionClass.h"
#include "XString.h"

class XNode;

QIM_DECLARE_GUID(IID_IXSearchAction);
QIM_DECLARE_GUID(CLSID_XSearchAction);

// A handler's "found it": negative so that every traversal stops, mapped to 0 by Apply.
constexpr HRESULT S_SEARCH_FOUND = static_cast<HRESULT>(0x90000005u);

struct IXSearchAction : IXAction {
    // What the following applications look for. 0.
    virtual HRESULT SetSearchName(const char* pText) = 0;
    // The node that ended the last search, or null.
    virtual XNode* GetFoundNode() = 0;
    // After a success: the chain from the node the action was applied to down to the found
    // node, both included; empty after a failure. Valid until the next application.
    virtual XNode* const* GetPath(uint32_t* pCount) = 0;
    // Appends the non-empty Names of the path's nodes, separated by "|". 0.
    virtual HRESULT GetPathString(XString& text) = 0;

protected:
    ~IXSearchAction() = default;
};

class XSearchAction : public QimActionImpl<IXSearchAction> {
    QIM_DECLARE_CLASS(XSearchAction)
public:
    XSearchAction() = default;

    // 0 when found, E_FAIL when not, or the failure of a handler met on the way.
    HRESULT Apply(XContainer* pNode) override;
    HRESULT BeginApply(XContainer* pNode) override;
    HRESULT SetSearchName(const char* pText) override;
    XNode* GetFoundNode() override { return m_pFound; }
    XNode* const* GetPath(uint32_t* pCount) override;
    HRESULT GetPathString(XString& text) override;

    static HRESULT NodeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT InteriorNodeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT SkinHandler(XActionBase* pAction, XContainer* pNode);
    // The component registration of "XSearchAction_Methods".
    static ComponentRegistration* GetMethodsRegistration();

private:
    static XSearchAction* From(XActionBase* pAction) { return static_cast<XSearchAction*>(pAction); }
    // 1 for a partial path match, S_SEARCH_FOUND, or 0.
    HRESULT TestName(XNode* pNode);
    // Pushes the node on the path; true when it matched a path component (the depth rose).
    bool Enter(XNode* pNode, HRESULT nameResult);
    void Leave(bool raised);

    XString m_searchName;
    XNode* m_pFound = nullptr;
    std::vector<XString> m_components;
    uint8_t m_uPathMode = 0;
    uint32_t m_uMatchedDepth = 0;
    std::vector<XNode*> m_path;
};
