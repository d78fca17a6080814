/*
 * Implements two actions that keep a record of what reaches them in place of drawing. Each has a
 * handler table whose rows name Record, which looks up the object's test name in Names() and
 * appends a line to SentLog(). QueueRecordingActions queues both class objects and registers both
 * tables. The log and the name map are shared by the two actions and nothing here empties them, so
 * a test that counts entries has to clear them itself.
 */
#include "tests/scene/RecordingDrawAction.h"

#include "src/core/object/ComponentRegistry.h"
#include "src/scene/images/XImage.h"
#include "src/scene/shading/XTextureStage.h"

QIM_DEFINE_GUID(CLSID_RecordingDrawAction, 0x7E57A771, 0x0001, 0x4000, 0x80, 0x00, 0, 0, 0, 0, 0, 1);
QIM_DEFINE_GUID(CLSID_RecordingLeafAction, 0x7E57A771, 0x0001, 0x4000, 0x80, 0x00, 0, 0, 0, 0, 0, 2);

std::vector<std::string>& SentLog()
{
    static std::vector<std::string> s_log;
    return s_log;
}

std::map<const void*, std::string>& Names()
{
    static std::map<const void*, std::string> s_names;
    return s_names;
}

namespace {

HRESULT Record(XActionBase*, XContainer* node)
{
    // find leaves the map as it is; operator[] would insert an empty name for an unknown object.
    auto it = Names().find(node);
    SentLog().push_back(std::string(node->GetClass()->GetName()) + " " + (it == Names().end() ? "?" : it->second));
    return S_OK;
}

// The row of nulls ends the table, so new rows go above it.
constinit const XActionHandlerRow s_drawRows[] = {
    {&CLSID_XAttribute, &Record, kActionModeInherit, 0},
    {&CLSID_XTextureStage, &Record, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};
constinit const XActionHandlerRow s_leafRows[] = {
    {&CLSID_XAttribute, &Record, kActionModeInherit, 0},
    {&CLSID_XImage, &Record, kActionModeInherit, 0},
    {&CLSID_XTextureGen, &Record, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};
constinit ComponentRegistration s_registrations[] = {
    {nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_RecordingDrawAction, "RecordingDrawAction_Methods",
     nullptr, s_drawRows},
    {nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_RecordingLeafAction, "RecordingLeafAction_Methods",
     nullptr, s_leafRows},
};

}  // namespace

#define RECORDING_ACTION_CLASS(Class)                \
    QIM_BEGIN_INTERFACE_MAP(Class)                   \
    QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)      \
    QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAction) \
    QIM_END_INTERFACE_MAP()                          \
    QIM_IMPLEMENT_ACTION_CLASS(Class, XAction, &CLSID_##Class)
RECORDING_ACTION_CLASS(RecordingDrawAction)
RECORDING_ACTION_CLASS(RecordingLeafAction)

void QueueRecordingActions()
{
    QimClass::QueueRegistration(RecordingDrawAction::GetClassObject());
    QimClass::QueueRegistration(RecordingLeafAction::GetClassObject());
    for (ComponentRegistration& r : s_registrations) ComponentRegistry::Register(&r);
}
