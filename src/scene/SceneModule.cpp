#include "SceneModule.h"

#include <type_traits>

#include "ComponentRegistry.h"
#include "XActionClass.h"
#include "XActionDispatchTable.h"
#include "XBinSelector.h"
#include "XBoundAction.h"
#include "XCamera.h"
#include "XContainerSelector.h"
#include "XCore.h"
#include "XCullSortAction.h"
#include "XDisplayList.h"
#include "XDrawAction.h"
#include "XEffectShapes.h"
#include "XExportAttribute.h"
#include "XGatherSceneAction.h"
#include "XGeoSet.h"
#include "XGroupCores.h"
#include "XImage.h"
#include "XIndexArray.h"
#include "XMatrixEntry.h"
#include "XScene.h"
#include "XSceneCamera.h"
#include "XSceneFunc.h"
#include "XShader.h"
#include "XShape.h"
#include "XSkin.h"
#include "XSpriteSet.h"
#include "XStateManager.h"
#include "XStringTable.h"
#include "XTextureActions.h"
#include "XTextureMap.h"
#include "XTgaLoader.h"
#include "XTransform.h"
#include "XTransparencyActions.h"
#include "XUnitContext.h"
#include "XUpdateAction.h"


namespace {
constinit XUnitContext s_sceneContext;
}  // namespace

constinit XUnitInfo g_XSUnit = {"XS", nullptr, nullptr, &GUID_XS, 0, &s_sceneContext, 0, 1};

// Class ids and class objects of the container classes, from the class table.
#define QIM_SCENE_DEFINE_CLSID(Class, Parent, ...) QIM_DEFINE_GUID(CLSID_##Class, __VA_ARGS__);
QIM_SCENE_CONTAINER_CLASSES(QIM_SCENE_DEFINE_CLSID)
#undef QIM_SCENE_DEFINE_CLSID

namespace {

// How a row's class object is made: render-state attribute classes have kind 3, take their
// state slot at construction and are refused when no slot is left; the texture stage's schema
// is at version 1, since which its FourCC, MaxMipMapLevel and Matrix are obsolete.
template <class C>
constexpr bool kIsAttributeClass = std::is_base_of_v<XAttribute, C>;
template <class C>
constexpr uint32_t kSchemaVersion = 0;
template <>
constexpr uint32_t kSchemaVersion<XTextureStage> = 1;

template <class C>
constexpr QimFactory SceneFactory()
{
    if constexpr (kIsAttributeClass<C>)
        return &QimCreateAttribute<C>;
    else
        return &QimCreateContainer<C>;
}
template <class C>
constexpr QimInitHook SceneInit()
{
    if constexpr (kIsAttributeClass<C>)
        return &QimAttributeInit<C>;
    else
        return &QimContainerInit<C>;
}

}  // namespace

#define QIM_SCENE_IMPLEMENT_CLASS(Class, Parent, ...)                                                        \
    static_assert(std::is_base_of_v<Parent, Class>, #Class " derives from " #Parent);                      \
    QIM_BEGIN_INTERFACE_MAP(Class)                                                                           \
    QIM_CHAIN_ENTRY(Parent)                                                                                  \
    QIM_END_INTERFACE_MAP()                                                                                  \
    QIM_IMPLEMENT_CLASS_EX(XContainerClass, Class, Parent, &CLSID_##Class,                                   \
                           kIsAttributeClass<Class> ? kClassKindAttribute : kClassKindContainer,            \
                           SceneInit<Class>(), SceneFactory<Class>(), &g_XSUnit, kSchemaVersion<Class>)
QIM_SCENE_CONTAINER_CLASSES(QIM_SCENE_IMPLEMENT_CLASS)
#undef QIM_SCENE_IMPLEMENT_CLASS

void QueueSceneModuleClasses()
{
#define QIM_SCENE_CLASS_OBJECT(Class, Parent, ...) Class::GetClassObject(),
    QimClass* const classes[] = {
        XActionDispatchTable::GetClassObject(),
        XAction::GetClassObject(),
        XStateManager::GetClassObject(),
        QIM_SCENE_CONTAINER_CLASSES(QIM_SCENE_CLASS_OBJECT)
        XUpdateAction::GetClassObject(),
        XCullSortAction::GetClassObject(),
        XBoundAction::GetClassObject(),
        XScene::GetClassObject(),
        XCamera::GetClassObject(),
        XDrawAction::GetClassObject(),
        XGatherSceneAction::GetClassObject(),
        XInitTransparencyAction::GetClassObject(),
        XUpdateTransparencyAction::GetClassObject(),
        XCalculateMipMapsAction::GetClassObject(),
        XCustomizeTexturesAction::GetClassObject(),
        XOptimizeTexturesAction::GetClassObject(),
        XTgaLoader::GetClassObject(),
    };
#undef QIM_SCENE_CLASS_OBJECT
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
}

namespace {

constinit XUnitHook s_actionHook = {nullptr, "XAction", &XAction::StartDispatch, &XAction::StopDispatch, 10, &g_XSUnit};
constinit XUnitHook s_stateManagerHook = {nullptr, "StateManager", &XStateManagerSingleton::Start,
                                          &XStateManagerSingleton::Stop, 0, &g_XSUnit};

}  // namespace

void RegisterSceneUnit()
{
    RegisterUnit(&g_XSUnit);
    RegisterUnitHook(&s_actionHook);
    RegisterUnitHook(&s_stateManagerHook);
    ComponentRegistry::Register(XAction::GetMethodsRegistration());
    ComponentRegistry::Register(XUpdateAction::GetMethodsRegistration());
    ComponentRegistry::Register(XCullSortAction::GetMethodsRegistration());
    ComponentRegistry::Register(XBoundAction::GetMethodsRegistration());
    ComponentRegistry::Register(XDrawActionBase::GetMethodsRegistration());
    ComponentRegistry::Register(XGatherSceneAction::GetMethodsRegistration());
    ComponentRegistry::Register(XInitTransparencyAction::GetMethodsRegistration());
    ComponentRegistry::Register(XUpdateTransparencyAction::GetMethodsRegistration());
    ComponentRegistry::Register(XCalculateMipMapsAction::GetMethodsRegistration());
    ComponentRegistry::Register(XCustomizeTexturesAction::GetMethodsRegistration());
    ComponentRegistry::Register(XOptimizeTexturesAction::GetMethodsRegistration());
}
