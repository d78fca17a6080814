/*
 * Generates the ids and implementations of the animation container classes from one table macro,
 * and hands the classes and their unit to the object system. The table is expanded twice, so a
 * class added there gets both its id and its implementation, but the list in
 * QueueAnimModuleClasses is kept by hand. The generated classes and the hook all point to the one
 * unit record.
 */
#include "src/scene/animation/AnimModule.h"

#include "src/scene/animation/XAnimData.h"
#include "src/scene/animation/XAnimScheduler.h"
#include "src/scene/animation/XPaperClipInstance.h"

constinit XUnitInfo g_XSAnimUnit = {"XSAnim", nullptr, nullptr, &GUID_XSAnim, 0, nullptr, 0, 1};

#define QIM_ANIM_DEFINE_CLSID(Class, Parent, ...) QIM_DEFINE_GUID(CLSID_##Class, __VA_ARGS__);
// The ids are defined before the second expansion, which takes the address of each.
QIM_ANIM_CONTAINER_CLASSES(QIM_ANIM_DEFINE_CLSID)
#undef QIM_ANIM_DEFINE_CLSID

#define QIM_ANIM_IMPLEMENT_CLASS(Class, Parent, ...)                                                     \
    QIM_CONTAINER_MAP(Class, Parent)                                                                     \
    QIM_IMPLEMENT_CONTAINER_CLASS_EX(Class, Parent, &CLSID_##Class, kClassKindContainer, &QimCreateContainer<Class>, \
                                     &g_XSAnimUnit, 0)
QIM_ANIM_CONTAINER_CLASSES(QIM_ANIM_IMPLEMENT_CLASS)
#undef QIM_ANIM_IMPLEMENT_CLASS

void QueueAnimModuleClasses()
{
    QimClass* const classes[] = {
        XAnimInfo::GetClassObject(),         XAttributeMap::GetClassObject(),      XAnimChannel::GetClassObject(),
        XAnimClip::GetClassObject(),         XAnimClipLibraryData::GetClassObject(), XAnimScheduler::GetClassObject(),
        XAnimInstance::GetClassObject(),     XAnimClipLibrary::GetClassObject(),   XExpandedAnimInfo::GetClassObject(),
        XPaperNode::GetClassObject(),        XPaperClip::GetClassObject(),         XPaperClipLibrary::GetClassObject(),
        XPaperClipInstance::GetClassObject(),
    };
    // Queues strictly in array order, so reordering the list changes the registration order.
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
}

namespace {

constinit XUnitHook s_voodooHook = {nullptr, "XSAnimVoodoo", nullptr, nullptr, 0, &g_XSAnimUnit};

}  // namespace

void RegisterAnimUnit()
{
    RegisterUnit(&g_XSAnimUnit);
    RegisterUnitHook(&s_voodooHook);
}
