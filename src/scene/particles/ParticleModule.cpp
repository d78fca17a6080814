/*
 * Defines the class ids, container classes and unit record of the emitter descriptions, and queues
 * or registers them on request. One class list is expanded three times, for ids, class
 * implementations and queueing, so a new row reaches all three. Class queueing and unit
 * registration are separate calls.
 */
#include "src/scene/particles/ParticleModule.h"

#include <iterator>

#include "src/scene/particles/EmitterRandom.h"
#include "src/scene/particles/ParticleClassTable.h"
#include "src/scene/particles/XParticleEmitter.h"

// Constant-initialised, so its address and contents are ready before any dynamic initialiser runs.
constinit XUnitInfo g_XSPxUnit = {"XSPx", nullptr, nullptr, &GUID_XSPx, 0, nullptr, 0, 1};

#define QIM_PARTICLE_DEFINE_CLSID(Class, Parent, ...) QIM_DEFINE_GUID(CLSID_##Class, __VA_ARGS__);
QIM_PARTICLE_CONTAINER_CLASSES(QIM_PARTICLE_DEFINE_CLSID)
#undef QIM_PARTICLE_DEFINE_CLSID

#define QIM_PARTICLE_IMPLEMENT_CLASS(Class, Parent, ...)                                                  \
    QIM_CONTAINER_MAP(Class, Parent)                                                                      \
    QIM_IMPLEMENT_CONTAINER_CLASS_EX(Class, Parent, &CLSID_##Class, kClassKindContainer, &QimCreateContainer<Class>, \
                                     &g_XSPxUnit, 0)
QIM_PARTICLE_CONTAINER_CLASSES(QIM_PARTICLE_IMPLEMENT_CLASS)
#undef QIM_PARTICLE_IMPLEMENT_CLASS

void QueueParticleModuleClasses()
{
#define QIM_PARTICLE_CLASS_OBJECT(Class, Parent, ...) Class::GetClassObject(),
    QimClass* const classes[] = {QIM_PARTICLE_CONTAINER_CLASSES(QIM_PARTICLE_CLASS_OBJECT)};
#undef QIM_PARTICLE_CLASS_OBJECT
    // The list runs parents first, so the walk goes backwards: XMultipleAnimSetEmitter is queued
    // first and XParticleEmitter, the parent of the others, last.
    for (auto c = std::rbegin(classes); c != std::rend(classes); ++c) QimClass::QueueRegistration(*c);
}

namespace {

constinit XUnitHook s_randomHook = {nullptr, "EmitterRnd", &SeedEmitterRandomFromClock, nullptr, 0, &g_XSPxUnit};
constinit XUnitHook s_voodooHook = {nullptr, "XSPxVoodoo", nullptr, nullptr, 0, &g_XSPxUnit};

}  // namespace

void RegisterParticleUnit()
{
    RegisterUnit(&g_XSPxUnit);
    RegisterUnitHook(&s_randomHook);
    RegisterUnitHook(&s_voodooHook);
}
