/*
 * Ids are indexes into two parallel static tables, one of entities and one of points, so a lookup
 * is a range check and an array read. Register fills both entries of the next index and Unregister
 * empties both, which keeps the pair in step.
 */
#include "game/framework/TrackedObjectRegistry.h"

#include "src/core/object/QimDebug.h"

namespace {

BaseEntity* s_apEntries[TrackedObjectRegistry::kTableSize];
const float* s_apPoints[TrackedObjectRegistry::kTableSize];
uint32_t s_uCount = 0;

}  // namespace

int32_t TrackedObjectRegistry::Register(BaseEntity* pEntity, const float* pPoint)
{
    if (s_uCount == 0) {
        for (BaseEntity*& e : s_apEntries) e = nullptr;
        for (const float*& p : s_apPoints) p = nullptr;
    } else if (s_uCount >= kTableSize) {
        // The 401st registration since a reset gets id 0 again and replaces that entry, while ids
        // 1 to 399 keep theirs.
        s_uCount = 0;
    }
    const uint32_t id = s_uCount++;
    s_apEntries[id] = pEntity;
    // A point lives in its entity: without one it could outlive it.
    s_apPoints[id] = pEntity ? pPoint : nullptr;
    return static_cast<int32_t>(id);
}

const float* TrackedObjectRegistry::LookupPoint(int32_t id)
{
    return id >= 0 && static_cast<uint32_t>(id) < kTableSize ? s_apPoints[id] : nullptr;
}

BaseEntity* TrackedObjectRegistry::Lookup(int32_t id)
{
    BaseEntity* entity = id >= 0 && static_cast<uint32_t>(id) < kTableSize ? s_apEntries[id] : nullptr;
    if (!entity) WriteDebugOutputF("\n*********ID = %d***********", id);
    return entity;
}

// Old entries can still be looked up until the next Register finds the count at 0 and clears them.
void TrackedObjectRegistry::Reset() { s_uCount = 0; }

// Every entry is looked at: a restored snapshot may have given the owner another id.
void TrackedObjectRegistry::Unregister(const BaseEntity* pEntity)
{
    if (!pEntity) return;
    for (uint32_t id = 0; id < kTableSize; ++id) {
        if (s_apEntries[id] != pEntity) continue;
        s_apEntries[id] = nullptr;
        s_apPoints[id] = nullptr;
    }
}
