// XSearchAction: finds a node by name, or by a path of names separated by "|" whose parts must
// be met in order along one chain of nested nodes (with any nodes between them). The walk is
// depth first and pre-order (a skin's Skeleton before its children); it follows Children only,
// never a group's Core or a shape's Shader and Geometry, and stops at the first match. Apply
// gives 0 when a node was found and E_FAIL when none was.
#pragma once
#include <vector>

#include "src/core/text/XDynArray.h"
#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XActionClass.h"

class XNode;

QIM_DECLARE_GUID(IID_IXSearchAction);
QIM_DECLARE_GUID(CLSID_XSearchAction);

// The handlers' result that ends the walk at the node found: negative, but no failure.
constexpr HRESULT S_SEARCH_FOUND = static_cast<HRESULT>(0x90000005u);
// Each part of a path name but the last keeps at most this many characters.
constexpr uint32_t kSearchComponentMaxLength = 1023;

struct IXSearchAction : IXAction {
    // What later applications look for; 0.
    virtual HRESULT SetSearchName(const char* pText) = 0;
    // The node that ended the last search, without a reference; null after a failure.
    virtual XNode* GetFoundNode() = 0;
    // The chain from the node the action was applied to down to the node found, both
    // included; empty after a failure. Valid until the next application.
    virtual XNode* const* GetPath(uint32_t* pCount) = 0;
    // Appends the non-empty Names of the path's nodes, "|" between them; 0.
    virtual HRESULT GetPathString(XString& text) = 0;

protected:
    ~IXSearchAction() = default;
};

class XSearchAction : public QimActionImpl<IXSearchAction> {
    QIM_DECLARE_CLASS(XSearchAction)
public:
    XSearchAction() = default;

    HRESULT Apply(XContainer* pNode) override;
    HRESULT BeginApply(XContainer* pNode) override;

    HRESULT SetSearchName(const char* pText) override;
    XNode* GetFoundNode() override { return m_pFoundNode; }
    XNode* const* GetPath(uint32_t* pCount) override;
    HRESULT GetPathString(XString& text) override;

    static HRESULT NodeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT InteriorNodeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT SkinHandler(XActionBase* pAction, XContainer* pNode);
    // The component registration of "XSearchAction_Methods".
    static ComponentRegistration* GetMethodsRegistration();

private:
    static XSearchAction* From(XActionBase* pAction) { return static_cast<XSearchAction*>(pAction); }
    // The stop code when the node is the one sought (it is then pushed on the path), 1 when it
    // matches a path part that is not the last, else 0.
    HRESULT TestNode(XNode* pNode);
    // Pushes the node and, on a partial match, goes one path part deeper; true when it did.
    bool Enter(XNode* pNode, HRESULT match);
    void Leave(bool deeper);

    XString m_searchName;
    XNode* m_pFoundNode = nullptr;
    std::vector<XString> m_components;
    uint8_t m_bPathMode = 0;
    uint32_t m_uMatchedDepth = 0;
    XDynArray<XNode*> m_path;
};
