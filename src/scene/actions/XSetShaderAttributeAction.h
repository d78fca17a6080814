// XSetShaderAttributeAction: puts one render-state attribute into every simple shader that the
// default traversal reaches, replacing an attribute of the same kind (ReplaceShaderAttribute).
#pragma once
#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/ReplaceShaderAttribute.h"

QIM_DECLARE_GUID(IID_IXSetShaderAttributeAction);
QIM_DECLARE_GUID(CLSID_XSetShaderAttributeAction);

struct IXSetShaderAttributeAction : IXAction {
    // Counted assignment; 0. Without an attribute the action changes nothing.
    virtual HRESULT SetAttribute(XAttribute* pAttribute) = 0;

protected:
    ~IXSetShaderAttributeAction() = default;
};

class XSetShaderAttributeAction : public QimActionImpl<IXSetShaderAttributeAction> {
    QIM_DECLARE_CLASS(XSetShaderAttributeAction)
public:
    XSetShaderAttributeAction() = default;
    ~XSetShaderAttributeAction();

    HRESULT SetAttribute(XAttribute* pAttribute) override;

    static HRESULT SimpleShaderHandler(XActionBase* pAction, XContainer* pNode);
    // The component registration of "XSetShaderAttributeAction_Methods".
    static ComponentRegistration* GetMethodsRegistration();

private:
    XAttribute* m_pAttribute = nullptr;  // counted
};
