// XSetShaderAttributeAction: puts one render-state attribute into every simple shader that the
// default traversal reaches, replacing an attribute of the same kind. ReplaceShaderAttribute
// and ReplaceFontAttribute do the work and are called directly by the transparency actions
// and the resource descriptors.
#pragma once
#include "XAction.h"
#include "XActionClass.h"

class XAttribute;
class XMultiTexFont;
class XSimpleShader;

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

// Replaces the first of the shader's Attributes whose class is the attribute's class or
// derives from it, and gives 1; appends the attribute and gives 0 when none is. The array is
// copied only when it is shared. A null attribute changes nothing (0).
uint32_t ReplaceShaderAttribute(XSimpleShader* pShader, XAttribute* pAttribute);
// The same over a multi-texture font's Attributes.
uint32_t ReplaceFontAttribute(XMultiTexFont* pFont, XAttribute* pAttribute);
