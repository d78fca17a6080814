#include "SceneModule.h"

#include <type_traits>

#include "ComponentRegistry.h"
#include "XActionClass.h"
#include "XActionDispatchTable.h"
#include "XCore.h"
#include "XBinSelector.h"
#include "XCamera.h"
#include "XContainerSelector.h"
#include "XDisplayList.h"
#include "XEffectShapes.h"
#include "XExportAttribute.h"
#include "XGroupCores.h"
#include "XIndexArray.h"
#include "XMatrixEntry.h"
#include "XSceneCamera.h"
#include "XSceneFunc.h"
#include "XShape.h"
#include "XSkin.h"
#include "XScene.h"
#include "XTransform.h"
#include "XUpdateAction.h"
#include "XUnitContext.h"


namespace {
constinit XUnitContext s_sceneContext;
}  // namespace

constinit XUnitInfo g_XSUnit = {"XS", nullptr, nullptr, &GUID_XS, 0, &s_sceneContext, 0, 1};

// Class ids and class objects of the container classes, from the class table.
#define QIM_SCENE_DEFINE_CLSID(Class, Parent, ...) QIM_DEFINE_GUID(CLSID_##Class, __VA_ARGS__);
QIM_SCENE_CONTAINER_CLASSES(QIM_SCENE_DEFINE_CLSID)
#undef QIM_SCENE_DEFINE_CLSID

#define QIM_SCENE_IMPLEMENT_CLASS(Class, Parent, ...)                                                        \
    static_assert(std::is_base_of_v<Parent, Class>, #Class " derives from " #Parent);                      \
    QIM_BEGIN_INTERFACE_MAP(Class)                                                                           \
    QIM_CHAIN_ENTRY(Parent)                                                                                  \
    QIM_END_INTERFACE_MAP()                                                                                  \
    QIM_IMPLEMENT_CONTAINER_CLASS_EX(Class, Parent, &CLSID_##Class, kClassKindContainer, &QimCreateContainer<Class>, \
                                     &g_XSUnit, 0)
QIM_SCENE_CONTAINER_CLASSES(QIM_SCENE_IMPLEMENT_CLASS)
#undef QIM_SCENE_IMPLEMENT_CLASS

void QueueSceneModuleClasses()
{
#define QIM_SCENE_CLASS_OBJECT(Class, Parent, ...) Class::GetClassObject(),
    QimClass* const classes[] = {
        XActionDispatchTable::GetClassObject(),
        XAction::GetClassObject(),
        QIM_SCENE_CONTAINER_CLASSES(QIM_SCENE_CLASS_OBJECT)
        XUpdateAction::GetClassObject(),
        XScene::GetClassObject(),
        XCamera::GetClassObject(),
    };
#undef QIM_SCENE_CLASS_OBJECT
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
}

namespace {

constinit XUnitHook s_actionHook = {nullptr, "XAction", &XAction::StartDispatch, &XAction::StopDispatch, 10, &g_XSUnit};

}  // namespace

void RegisterSceneUnit()
{
    RegisterUnit(&g_XSUnit);
    RegisterUnitHook(&s_actionHook);
    ComponentRegistry::Register(XAction::GetMethodsRegistration());
    ComponentRegistry::Register(XUpdateAction::GetMethodsRegistration());
}
