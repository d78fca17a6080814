// Gives game objects a small id through which others refer to them without holding a
// pointer (activity owners, the objects sounds follow). Ids are valid for one match. Each id
// names an entity and, when the entity keeps one, the point its tracked record reports; an
// entity may keep several records (a creature's second, a gas cloud's far corner), each with
// an id and a point of its own. Explosion records are no entities and report no point.
#pragma once
#include <cstdint>

class BaseEntity;

class TrackedObjectRegistry {
public:
    static constexpr uint32_t kTableSize = 400;

    // The next id (wrapping after 399 without clearing; the table is cleared when the count
    // is 0), stored for the entity and the point (x, y, z) its record keeps, when given.
    static int32_t Register(BaseEntity* pEntity, const float* pPoint = nullptr);
    // The same for an explosion's record, which is no entity: its entry looks up as none.
    static int32_t RegisterExplosionRecord() { return Register(nullptr); }
    // The registered entity, or null (with a marker line) for an empty entry or an id
    // outside the table (400 and more, or negative).
    static BaseEntity* Lookup(int32_t id);
    // The point the record of the id keeps, or null (quietly) when it keeps none.
    static const float* LookupPoint(int32_t id);
    // The next registration starts again at 0 with a cleared table.
    static void Reset();
    // An owner's destructor: the entries that still point to it are cleared, so a lookup never
    // returns a freed object or a point inside one.
    static void Unregister(const BaseEntity* pEntity);
};
