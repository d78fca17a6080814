/*
 * Sets up XUpdateAction entirely through registration data, with no handler of its own. The rows
 * bind classes to the null handler of XAction, and the registration ties those rows to the action
 * by its CLSID.
 */
#include "src/scene/actions/XUpdateAction.h"

#include "src/core/object/ComponentRegistry.h"
#include "src/scene/nodes/XCore.h"

QIM_DEFINE_GUID(IID_IXUpdateAction, 0x7C3A5E10, 0x2B61, 0x4F0D, 0x9E, 0x47, 0x15, 0xA2, 0x6C, 0x30, 0x00, 0x02);
QIM_DEFINE_GUID(CLSID_XUpdateAction, 0x7C3A5E10, 0x2B61, 0x4F0D, 0x9E, 0x47, 0x15, 0xA2, 0x6C, 0x30, 0x01, 0x02);

QIM_BEGIN_INTERFACE_MAP(XUpdateAction)
QIM_INTERFACE_ENTRY(IID_IXUpdateAction, IXUpdateAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XUpdateAction, XAction, &CLSID_XUpdateAction)

namespace {

// The null row at the end closes the table, so new rows go above it. XCore has a row of its own
// beside the general XContainer one, which keeps cores on the null handler as well.
constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XContainer, &XAction::NullHandler, kActionModeInherit, 0},
    {&CLSID_XCore, &XAction::NullHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};

constinit ComponentRegistration s_methodsRegistration = {nullptr,          ComponentRegistry::kCategoryActionMethods,
                                                         0,                &CLSID_XUpdateAction,
                                                         "XUpdateAction_Methods", nullptr,
                                                         s_methods};

}  // namespace

ComponentRegistration* XUpdateAction::GetMethodsRegistration() { return &s_methodsRegistration; }
