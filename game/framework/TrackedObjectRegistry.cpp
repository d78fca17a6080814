#include "game/framework/TrackedObjectRegistry.h"

#include "src/core/object/QimDebug.h"

namespace {

BaseEntity* s_apEntries[TrackedObjectRegistry::kTableSize];
uint32_t s_uCount = 0;

}  // namespace

int32_t TrackedObjectRegistry::Register(BaseEntity* pEntity)
{
    if (s_uCount == 0)
        for (BaseEntity*& e : s_apEntries) e = nullptr;
    else if (s_uCount >= kTableSize)
        s_uCount = 0;
    const uint32_t id = s_uCount++;
    s_apEntries[id] = pEntity;
    return static_cast<int32_t>(id);
}

BaseEntity* TrackedObjectRegistry::Lookup(int32_t id)
{
    BaseEntity* entity = id >= 0 && static_cast<uint32_t>(id) < kTableSize ? s_apEntries[id] : nullptr;
    if (!entity) WriteDebugOutputF("\n*********ID = %d***********", id);
    return entity;
}

void TrackedObjectRegistry::Reset() { s_uCount = 0; }

// Every entry is looked at: a restored snapshot may have given the owner another id.
void TrackedObjectRegistry::Unregister(const BaseEntity* pEntity)
{
    if (!pEntity) return;
    for (BaseEntity*& e : s_apEntries)
        if (e == pEntity) e = nullptr;
}
