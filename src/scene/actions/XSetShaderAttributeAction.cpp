/*
 * Hands one stored attribute to ReplaceShaderAttribute for each simple shader the traversal meets.
 * SetAttribute must come before the action is applied, because the handler reads the attribute
 * from the action at every shader. The attribute stays set afterwards, so the action can be
 * applied to several graphs in turn.
 */
#include "src/scene/actions/XSetShaderAttributeAction.h"

#include "src/core/object/ComponentRegistry.h"
#include "src/core/object/XCountedRef.h"
#include "src/scene/shading/XShader.h"

QIM_DEFINE_GUID(IID_IXSetShaderAttributeAction, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x00,
                0x06);
QIM_DEFINE_GUID(CLSID_XSetShaderAttributeAction, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x01,
                0x06);

// Only the action's own interface is listed here, although it derives from IXAction.
QIM_BEGIN_INTERFACE_MAP(XSetShaderAttributeAction)
QIM_INTERFACE_ENTRY(IID_IXSetShaderAttributeAction, IXSetShaderAttributeAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XSetShaderAttributeAction, XAction, &CLSID_XSetShaderAttributeAction)

namespace {

constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XSimpleShader, &XSetShaderAttributeAction::SimpleShaderHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};

constinit ComponentRegistration s_methodsRegistration = {nullptr,
                                                         ComponentRegistry::kCategoryActionMethods,
                                                         0,
                                                         &CLSID_XSetShaderAttributeAction,
                                                         "XSetShaderAttributeAction_Methods",
                                                         nullptr,
                                                         s_methods};

}  // namespace

ComponentRegistration* XSetShaderAttributeAction::GetMethodsRegistration() { return &s_methodsRegistration; }

// The member is a plain pointer that holds a reference, so assigning null is what gives that
// reference back.
XSetShaderAttributeAction::~XSetShaderAttributeAction() { XAssignCounted(m_pAttribute, nullptr); }

HRESULT XSetShaderAttributeAction::SetAttribute(XAttribute* pAttribute)
{
    XAssignCounted(m_pAttribute, pAttribute);
    return S_OK;
}

// The handler does not call a default handler, so it leads the walk no further below the shader.
HRESULT XSetShaderAttributeAction::SimpleShaderHandler(XActionBase* pAction, XContainer* pNode)
{
    ReplaceShaderAttribute(static_cast<XSimpleShader*>(pNode),
                           static_cast<XSetShaderAttributeAction*>(pAction)->m_pAttribute);
    return S_OK;
}
