/*
 * Gives the scene library's classes their ids and class objects and hands them, with the scene
 * unit itself, to the object system. One table of container classes is expanded twice, first into
 * class id definitions and then into class objects, with templates choosing the kind, init hook
 * and factory from each class's base. Two entry points do the run-time work and neither calls the
 * other: QueueSceneModuleClasses queues the class objects, and RegisterSceneUnit registers the
 * unit, its two hooks and the method registrations of the actions. Both pass on to the animation
 * and particle modules after the scene's own classes or unit. The static unit record ties the
 * parts together, since the class objects of the table and both hooks point to it.
 */
#include "src/scene/SceneModule.h"

#include <type_traits>

#include "src/core/object/ComponentRegistry.h"
#include "src/core/object/XUnitContext.h"
#include "src/scene/XCamera.h"
#include "src/scene/XScene.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/actions/XActionDispatchTable.h"
#include "src/scene/actions/XBoundAction.h"
#include "src/scene/actions/XCloneAction.h"
#include "src/scene/actions/XCompareGraphsAction.h"
#include "src/scene/actions/XCullSortAction.h"
#include "src/scene/actions/XDrawAction.h"
#include "src/scene/actions/XGatherSceneAction.h"
#include "src/scene/actions/XMultiIndexSetAction.h"
#include "src/scene/actions/XOptimizeAttributesAction.h"
#include "src/scene/actions/XSearchAction.h"
#include "src/scene/actions/XSetShaderAttributeAction.h"
#include "src/scene/actions/XTextureActions.h"
#include "src/scene/actions/XTransparencyActions.h"
#include "src/scene/actions/XUpdateAction.h"
#include "src/scene/actions/XVerifyAction.h"
#include "src/scene/animation/AnimModule.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/graph/XGraphFilter.h"
#include "src/scene/graph/XGraphFilterContext.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/images/XImage.h"
#include "src/scene/images/XTgaLoader.h"
#include "src/scene/nodes/XBinSelector.h"
#include "src/scene/nodes/XContainerSelector.h"
#include "src/scene/nodes/XCore.h"
#include "src/scene/nodes/XDisplayList.h"
#include "src/scene/nodes/XEffectShapes.h"
#include "src/scene/nodes/XExportAttribute.h"
#include "src/scene/nodes/XGroupCores.h"
#include "src/scene/nodes/XIndexArray.h"
#include "src/scene/nodes/XMatrixEntry.h"
#include "src/scene/nodes/XSceneCamera.h"
#include "src/scene/nodes/XSceneFunc.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XSkin.h"
#include "src/scene/nodes/XTransform.h"
#include "src/scene/particles/ParticleModule.h"
#include "src/scene/resources/XResourceManager.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XStateManager.h"
#include "src/scene/shading/XStringTable.h"
#include "src/scene/shading/XTextureMap.h"


namespace {
// Internal linkage keeps the name to this file, so other code can reach the context only through a
// pointer such as the one in the unit record below. constinit makes the compiler reject any
// initialiser that would have to run at start-up.
constinit XUnitContext s_sceneContext;
}  // namespace

// Constant-initialised, so the record is complete before any dynamic initialiser runs in any
// source file; code that runs that early can already follow a pointer to it. It is not const,
// because registration takes a plain pointer to it.
constinit XUnitInfo g_XSUnit = {"XS", nullptr, nullptr, &GUID_XS, 0, &s_sceneContext, 0, 1};

// Class ids and class objects of the container classes, from the class table.
#define QIM_SCENE_DEFINE_CLSID(Class, Parent, ...) QIM_DEFINE_GUID(CLSID_##Class, __VA_ARGS__);
// First expansion of the table: one id definition per row, with the GUID's values passed through
// as the variable arguments and Parent ignored. The second expansion takes the addresses of these
// ids, so the two cannot drift apart while both come from the same table.
QIM_SCENE_CONTAINER_CLASSES(QIM_SCENE_DEFINE_CLSID)
#undef QIM_SCENE_DEFINE_CLSID

namespace {

// How a row's class object is made: render-state attribute classes have kind 3, take their
// state slot at construction and are refused when no slot is left; the texture stage's schema
// is at version 1, since which its FourCC, MaxMipMapLevel and Matrix are obsolete.
template <class C>
constexpr bool kIsAttributeClass = std::is_base_of_v<XAttribute, C>;
// Every class without a specialisation has schema version 0. A specialisation must stand before
// the table is expanded into class objects below, because that expansion instantiates the template
// for each row.
template <class C>
constexpr uint32_t kSchemaVersion = 0;
// The match is on the exact type: a class derived from XTextureStage would still get 0 unless it
// had a specialisation of its own.
template <>
constexpr uint32_t kSchemaVersion<XTextureStage> = 1;

// Yields the factory that makes an instance of C, chosen at compile time. The test is is_base_of,
// which counts a class as its own base, so XAttribute itself would take the attribute path just as
// its descendants do.
template <class C>
constexpr QimFactory SceneFactory()
{
    // With if constexpr the branch not taken is never instantiated, so a plain container class
    // need not satisfy whatever QimCreateAttribute asks of its type, nor an attribute class what
    // QimCreateContainer asks.
    if constexpr (kIsAttributeClass<C>)
        return &QimCreateAttribute<C>;
    else
        return &QimCreateContainer<C>;
}
// Companion of SceneFactory for the init hook. Both must test the same trait: if one changed
// alone, a class could be set up as an attribute but created as a plain container, or the reverse.
template <class C>
constexpr QimInitHook SceneInit()
{
    // Here too only the chosen hook template is instantiated for C.
    if constexpr (kIsAttributeClass<C>)
        return &QimAttributeInit<C>;
    else
        return &QimContainerInit<C>;
}

}  // namespace

// What one table row becomes. The assertion stops the build when Parent is not a base of Class,
// but it also accepts a more distant ancestor, so it does not prove that Parent is the direct
// base. The interface map lists no interface of the class's own and only chains to Parent. Kind,
// init hook and factory all follow from kIsAttributeClass, so they agree for every row; for a
// class derived from XAttribute they are kClassKindAttribute, QimAttributeInit and
// QimCreateAttribute.
#define QIM_SCENE_IMPLEMENT_CLASS(Class, Parent, ...)                                                        \
    static_assert(std::is_base_of_v<Parent, Class>, #Class " derives from " #Parent);                      \
    QIM_BEGIN_INTERFACE_MAP(Class)                                                                           \
    QIM_CHAIN_ENTRY(Parent)                                                                                  \
    QIM_END_INTERFACE_MAP()                                                                                  \
    QIM_IMPLEMENT_CLASS_EX(XContainerClass, Class, Parent, &CLSID_##Class,                                   \
                           kIsAttributeClass<Class> ? kClassKindAttribute : kClassKindContainer,            \
                           SceneInit<Class>(), SceneFactory<Class>(), &g_XSUnit, kSchemaVersion<Class>)
// Second expansion of the table, kept outside the unnamed namespace because it defines parts of
// classes declared in the headers. Each class must be complete at this point for is_base_of to be
// valid, so a new row also needs its header included above. A row does not queue its class: the
// list in the next function is written by hand and needs its own line.
QIM_SCENE_CONTAINER_CLASSES(QIM_SCENE_IMPLEMENT_CLASS)
#undef QIM_SCENE_IMPLEMENT_CLASS

void QueueSceneModuleClasses()
{
    // The action framework's two classes come first; the scene classes follow in their
    // registration order, one per line.
    QimClass* const classes[] = {
        XActionDispatchTable::GetClassObject(),
        XAction::GetClassObject(),
        XOglTextureMap::GetClassObject(),
        XTextureMap::GetClassObject(),
        XMultiTextureStage::GetClassObject(),
        XGenericTextureGen::GetClassObject(),
        XTexturePlacement2DParameters::GetClassObject(),
        XTexturePlacement2D::GetClassObject(),
        XTextureMatrix::GetClassObject(),
        XTextureGen::GetClassObject(),
        XTextureStage::GetClassObject(),
        XPalette::GetClassObject(),
        XImage::GetClassObject(),
        XBlendModeGL::GetClassObject(),
        XPolygonOffset::GetClassObject(),
        XLightingEnable::GetClassObject(),
        XLineStipple::GetClassObject(),
        XLineWidth::GetClassObject(),
        XPointSize::GetClassObject(),
        XFillMode::GetClassObject(),
        XCullFace::GetClassObject(),
        XScissorMode::GetClassObject(),
        XShadeMode::GetClassObject(),
        XDepthTest::GetClassObject(),
        XZBufferWriteEnable::GetClassObject(),
        XStencilTest::GetClassObject(),
        XDrawMask::GetClassObject(),
        XIgnoreVertexAlpha::GetClassObject(),
        XPerPixelAlphaBlend::GetClassObject(),
        XAlphaTest::GetClassObject(),
        XMaterial::GetClassObject(),
        XAttribute::GetClassObject(),
        XStringTable::GetClassObject(),
        XMultiTexFont::GetClassObject(),
        XMultiTexFontPage::GetClassObject(),
        XTexFont::GetClassObject(),
        XMultiTexShader::GetClassObject(),
        XMultiShader::GetClassObject(),
        XSimpleShader::GetClassObject(),
        XShader::GetClassObject(),
        XShape::GetClassObject(),
        XParameterChunk::GetClassObject(),
        XCore::GetClassObject(),
        XGroup::GetClassObject(),
        XInteriorNode::GetClassObject(),
        XNode::GetClassObject(),
        XExternalReference::GetClassObject(),
        XContainerSelector::GetClassObject(),
        XMultiPageSpriteSet::GetClassObject(),
        XPlaneAlignedSpriteSet::GetClassObject(),
        XBillboardSpriteSet::GetClassObject(),
        XDepthSpriteSet::GetClassObject(),
        XSpriteSet::GetClassObject(),
        XSceneCamera::GetClassObject(),
        XRenderSetTarget::GetClassObject(),
        XRenderCopy::GetClassObject(),
        XProxy::GetClassObject(),
        XSkeleton::GetClassObject(),
        XBone::GetClassObject(),
        XSkinShape::GetClassObject(),
        XSkin::GetClassObject(),
        XPlatformSelector::GetClassObject(),
        XBinModifier::GetClassObject(),
        XBinSelector::GetClassObject(),
        XProjectionMatrixEntry::GetClassObject(),
        XMatrixEntry::GetClassObject(),
        XUnfilteredDisplayList::GetClassObject(),
        XDisplayList::GetClassObject(),
        XDetailSwitch::GetClassObject(),
        XDetail::GetClassObject(),
        XTraversalMask::GetClassObject(),
        XViewPlaneAlignTransform::GetClassObject(),
        XJointTransform::GetClassObject(),
        XPivotTransform::GetClassObject(),
        XTransform::GetClassObject(),
        XQuatTransform::GetClassObject(),
        XMatrix::GetClassObject(),
        XChildSelector::GetClassObject(),
        XSwitch::GetClassObject(),
        XMultiIndexSet::GetClassObject(),
        XIndexSet8::GetClassObject(),
        XIndexSet::GetClassObject(),
        XIndexArray::GetClassObject(),
        XPaletteWeightSet::GetClassObject(),
        XWeightSet::GetClassObject(),
        XTexCoord4sSet::GetClassObject(),
        XTexCoord2sSet::GetClassObject(),
        XTexCoord3fSet::GetClassObject(),
        XTexCoord2fSet::GetClassObject(),
        XMultiTexCoordSet::GetClassObject(),
        XConstColorSet::GetClassObject(),
        XColor4444Set::GetClassObject(),
        XColor4ubSet::GetClassObject(),
        XColor4fSet::GetClassObject(),
        XNormal4bSet::GetClassObject(),
        XNormal4fSet::GetClassObject(),
        XNormal3bSet::GetClassObject(),
        XNormal3fSet::GetClassObject(),
        XNormal3sSet_1uScale::GetClassObject(),
        XNormal3sSet::GetClassObject(),
        XCoord4fSet::GetClassObject(),
        XNgcSkinCoordSet::GetClassObject(),
        XCoord3sSet_1uScale::GetClassObject(),
        XCoord3sSet_4fScale::GetClassObject(),
        XCoord3sSet::GetClassObject(),
        XCoord3fSet::GetClassObject(),
        XTexCoordSet::GetClassObject(),
        XColorSet::GetClassObject(),
        XNormalSet::GetClassObject(),
        XCoordSet::GetClassObject(),
        XVertexDataSet::GetClassObject(),
        XIndexedTriangleFanSet::GetClassObject(),
        XIndexedTriangleStripSet::GetClassObject(),
        XIndexedLineStripSet::GetClassObject(),
        XIndexedQuadSet::GetClassObject(),
        XIndexedTriangleSet::GetClassObject(),
        XIndexedLineSet::GetClassObject(),
        XIndexedPointSet::GetClassObject(),
        XIndexedGeoSet::GetClassObject(),
        XTriangleFanSet::GetClassObject(),
        XTriangleStripSet::GetClassObject(),
        XLineStripSet::GetClassObject(),
        XQuadSet::GetClassObject(),
        XPS2SkinnedTriStripSet::GetClassObject(),
        XPS2SkinnedTriSet::GetClassObject(),
        XTriangleSet::GetClassObject(),
        XLineSet::GetClassObject(),
        XPointSpriteSet::GetClassObject(),
        XPointSet::GetClassObject(),
        XGeoSet::GetClassObject(),
        XScreenText::GetClassObject(),
        XParticleSet::GetClassObject(),
        XGeometry::GetClassObject(),
        XUpdateTransparencyAction::GetClassObject(),
        XTgaLoader::GetClassObject(),
        XSetShaderAttributeAction::GetClassObject(),
        XSearchAction::GetClassObject(),
        XScene::GetClassObject(),
        XResourceRequestHandler::GetClassObject(),
        XResourceManager::GetClassObject(),
        XOptimizeTexturesAction::GetClassObject(),
        XOptimizeAttributesAction::GetClassObject(),
        XMultiIndexSetAction::GetClassObject(),
        XInitTransparencyAction::GetClassObject(),
        XGraphSet::GetClassObject(),
        XGraphFilter::GetClassObject(),
        XGraphFilterContext::GetClassObject(),
        XDrawAction::GetClassObject(),
        XCullSortAction::GetClassObject(),
        XCloneAction::GetClassObject(),
        XBoundAction::GetClassObject(),
        XStateManager::GetClassObject(),
        XCamera::GetClassObject(),
        XInterleavedGeoSet::GetClassObject(),
        XScreenCopy::GetClassObject(),
        XCoord4psSet::GetClassObject(),
        XCoord4sSet::GetClassObject(),
        XCoord3psSet::GetClassObject(),
        XBlurEffect::GetClassObject(),
        XBloomShape::GetClassObject(),
        XFocusBlurShape::GetClassObject(),
        XExportAttributeInt::GetClassObject(),
        XExportAttribute::GetClassObject(),
        XQimInfoNode::GetClassObject(),
        XExportAttributeString::GetClassObject(),
        XExportAttributeFloat::GetClassObject(),
        XExportAttributeBool::GetClassObject(),
        XSceneFunc::GetClassObject(),
        XCompareGraphsAction::GetClassObject(),
        XVerifyAction::GetClassObject(),
        XUpdateAction::GetClassObject(),
        XGatherSceneAction::GetClassObject(),
        XCustomizeTexturesAction::GetClassObject(),
        XCalculateMipMapsAction::GetClassObject(),
    };
    // Queues in array order, from XActionDispatchTable to XCalculateMipMapsAction, so moving a
    // line moves the class in the queue. A class listed twice would be queued twice. The array is
    // local, but the pointers in it are to the class objects themselves, so nothing queued depends
    // on the array after the return.
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
    // The animation classes, which files and meshes create by class id, follow the list.
    QueueAnimModuleClasses();
    // Particle classes come last, giving the order scene, animation, particle, the same order in
    // which RegisterSceneUnit registers the units.
    QueueParticleModuleClasses();
}

namespace {

// Start and stop functions that belong to the scene unit, as the last field says. The same two
// fields hold functions of different classes in the two hooks, which works because these are
// static members and not pointers bound to one class. The record has static storage, so its
// address stays valid after RegisterUnitHook returns.
constinit XUnitHook s_actionHook = {nullptr, "XAction", &XAction::StartDispatch, &XAction::StopDispatch, 10, &g_XSUnit};
// The pair comes from XStateManagerSingleton, a different class from the XStateManager whose class
// object is queued above.
constinit XUnitHook s_stateManagerHook = {nullptr, "StateManager", &XStateManagerSingleton::Start,
                                          &XStateManagerSingleton::Stop, 0, &g_XSUnit};

}  // namespace

// Registers the unit first, then what refers to it, then the dependent modules and the action
// methods. It returns nothing and looks at no result, so a caller learns of no failure here. It
// also keeps no record of having run: a second call would repeat every registration.
void RegisterSceneUnit()
{
    // Goes before the hooks, so that the unit they point to is already registered when they are
    // handed over.
    RegisterUnit(&g_XSUnit);
    RegisterUnitHook(&s_actionHook);
    RegisterUnitHook(&s_stateManagerHook);
    // The animation and particle units follow once the scene unit and both its hooks are in place.
    RegisterAnimUnit();
    RegisterParticleUnit();
    // The base action comes first, then the concrete ones. These registrations match the action
    // classes in the class list one for one, so a new action takes a line in both places: one to
    // queue its class object, one here for its methods.
    ComponentRegistry::Register(XAction::GetMethodsRegistration());
    ComponentRegistry::Register(XUpdateAction::GetMethodsRegistration());
    ComponentRegistry::Register(XCullSortAction::GetMethodsRegistration());
    ComponentRegistry::Register(XBoundAction::GetMethodsRegistration());
    // The draw action's methods are registered through XDrawActionBase, while the class list
    // queues XDrawAction; this is the one place where the two lists name different classes.
    ComponentRegistry::Register(XDrawActionBase::GetMethodsRegistration());
    ComponentRegistry::Register(XGatherSceneAction::GetMethodsRegistration());
    ComponentRegistry::Register(XInitTransparencyAction::GetMethodsRegistration());
    ComponentRegistry::Register(XUpdateTransparencyAction::GetMethodsRegistration());
    ComponentRegistry::Register(XCalculateMipMapsAction::GetMethodsRegistration());
    ComponentRegistry::Register(XCustomizeTexturesAction::GetMethodsRegistration());
    ComponentRegistry::Register(XOptimizeTexturesAction::GetMethodsRegistration());
    ComponentRegistry::Register(XSearchAction::GetMethodsRegistration());
    ComponentRegistry::Register(XSetShaderAttributeAction::GetMethodsRegistration());
    ComponentRegistry::Register(XVerifyAction::GetMethodsRegistration());
    ComponentRegistry::Register(XCloneAction::GetMethodsRegistration());
    ComponentRegistry::Register(XCompareGraphsAction::GetMethodsRegistration());
    ComponentRegistry::Register(XMultiIndexSetAction::GetMethodsRegistration());
    ComponentRegistry::Register(XOptimizeAttributesAction::GetMethodsRegistration());
}
