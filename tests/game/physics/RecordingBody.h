// A physical body of the tests that logs its contact and fall-out hooks.
#pragma once
#include <string>
#include <vector>

#include "game/match/physics/CollidableEntity.h"
#include "src/core/object/QimPtr.h"

QIM_DECLARE_GUID(CLSID_TestBody);

class RecordingBody : public CollidableEntity {
    QIM_DECLARE_CLASS(RecordingBody)
public:
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;
    void OnFellOut() override { m_Log.push_back("fell out"); }

    // A body of the given type and flags with a box of half extents hw, hh around its
    // position, awake at (x, y), without drag; null when the class is not registered.
    static QimPtr<RecordingBody> Make(uint32_t type, uint32_t flags, float x, float y, float hw, float hh);

    std::vector<std::string> m_Log;
    std::vector<CollidableEntity*> m_Hits;
};
