/*
 * Walks a scene graph before drawing and prepares nothing in GL. The handler table sends each
 * shape to ShapeHandler, which passes the shape's geometry on while the geometry flag is set, and
 * plain geometry ends in GeometryHandler's E_FAIL. The setters only store what the application
 * hands over, so they can be called in any order before an apply.
 */
#include "src/XSOGLES/XOglCompileAction.h"

#include "src/XSOGLES/XOglApiResourceManager.h"
#include "src/core/object/ComponentRegistry.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/nodes/XShape.h"

QIM_DEFINE_GUID(IID_IXCompileAction, 0x5B0E2A09, 0x31C7, 0x4E52, 0x8D, 0x1A, 0x60, 0x2F, 0x9B, 0x01, 0x00, 0x21);
QIM_DEFINE_GUID(IID_IXOglCompileAction, 0x6992B908, 0x0886, 0x470E, 0xB7, 0x59, 0x69, 0xF1, 0x23, 0x0D, 0xEF, 0xCB);
QIM_DEFINE_GUID(CLSID_XOglCompileAction, 0x42E5EBB1, 0xE492, 0x4F07, 0xB3, 0xB3, 0xF5, 0x30, 0xBC, 0x08, 0x97, 0x11);

namespace {

// The row of null pointers ends the table and must stay last. Skinned shapes and sprite sets have
// rows of their own, so they do not get the failing geometry handler.
constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XCore, &XAction::DefaultCoreHandler, kActionModeInherit, 0},
    {&CLSID_XShape, &XOglCompileAction::ShapeHandler, kActionModeInherit, 0},
    {&CLSID_XSkinShape, &XAction::NullHandler, kActionModeInherit, 0},
    {&CLSID_XGeometry, &XOglCompileAction::GeometryHandler, kActionModeInherit, 0},
    {&CLSID_XSpriteSet, &XAction::NullHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};

constinit ComponentRegistration s_methodsRegistration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XOglCompileAction, "XOglCompileAction_Methods",
    nullptr, s_methods};

}  // namespace

// The four identifiers share one pointer type, because IXOglCompileAction derives from the other
// interfaces in a single line.
QIM_BEGIN_INTERFACE_MAP(XOglCompileAction)
QIM_INTERFACE_ENTRY(IID_IXOglCompileAction, IXOglCompileAction)
QIM_INTERFACE_ENTRY(IID_IXCompileAction, IXOglCompileAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXOglCompileAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXOglCompileAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XOglCompileAction, XAction, &CLSID_XOglCompileAction)

ComponentRegistration* XOglCompileAction::GetMethodsRegistration() { return &s_methodsRegistration; }

HRESULT XOglCompileAction::BeginApply(XContainer*)
{
    m_pResourceManager = Qimmo::GetInstance()->GetService(CLSID_XOglApiResourceManager);
    return S_OK;
}

HRESULT XOglCompileAction::SetGraph(IUnknown* pGraph)
{
    m_pGraph = pGraph;
    return S_OK;
}

HRESULT XOglCompileAction::SetGeometryFlag(uint8_t on)
{
    m_uGeometryFlag = on;
    return S_OK;
}

HRESULT XOglCompileAction::SetByteFlag(uint8_t value)
{
    m_uByteFlag = value;
    return S_OK;
}

HRESULT XOglCompileAction::SetDrawAction(IXOglDrawAction* pDrawAction)
{
    m_pDrawAction = pDrawAction;
    return S_OK;
}

// The geometry's handler while the geometry flag is set; 0 otherwise.
HRESULT XOglCompileAction::ShapeHandler(XActionBase* pAction, XContainer* pNode)
{
    // The cast holds because this handler is named only in the table registered for
    // CLSID_XOglCompileAction.
    auto* self = static_cast<XOglCompileAction*>(pAction);
    XContainer* geometry = static_cast<XShape*>(pNode)->GetGeometry();
    // A shape without geometry counts as success, while one with plain geometry returns that
    // geometry's E_FAIL.
    return self->m_uGeometryFlag && geometry ? pAction->Traverse(geometry) : S_OK;
}

// Plain geometry cannot be compiled here.
HRESULT XOglCompileAction::GeometryHandler(XActionBase*, XContainer*) { return E_FAIL; }
