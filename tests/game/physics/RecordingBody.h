// A physical body of the tests that logs its contact and fall-out hooks.
#pragma once
#include <string>
#include <vector>

#include "game/match/physics/CollidableEntity.h"

QIM_DECLARE_GUID(CLSID_TestBody);

class RecordingBody : public CollidableEntity {
    QIM_DECLARE_CLASS(RecordingBody)
public:
    void OnCollide(CollidableEntity* pOther, const float* pVelocityBefore) override;
    void OnFellOut() override { m_Log.push_back("fell out"); }

    std::vector<std::string> m_Log;
    std::vector<CollidableEntity*> m_Hits;
};
