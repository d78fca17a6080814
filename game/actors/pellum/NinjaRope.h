// The rope of the Rope utility as the creature manager and the creatures see it, until its
// hook, swing and wrapping are built: a game task with no rope out, hanging straight down,
// that knows whether it is the computer player's simulation rope (no graphics).
#pragma once
#include <cstdint>

#include "game/framework/BaseEntity.h"

QIM_DECLARE_GUID(CLSID_NinjaRope);

// The rope's states.
constexpr int32_t NINJAROPE_IDLE = 0;
constexpr int32_t NINJAROPE_FLYING = 1;
constexpr int32_t NINJAROPE_ATTACHED = 2;

class NinjaRope : public BaseEntity {
    QIM_DECLARE_CLASS(NinjaRope)
public:
    void Init() override;

    int32_t GetRopeState() const { return m_nState; }
    // The direction from the pivot to the creature's end, in radians.
    float GetAngle() const { return m_fAngle; }
    bool IsSimulation() const { return m_bSimulation != 0; }
    // Set before Init on the rope the computer player swings in its trials.
    void SetSimulation(bool simulation) { m_bSimulation = simulation ? 1 : 0; }

private:
    int32_t m_nState = NINJAROPE_IDLE;
    float m_fAngle = -1.5707964f;
    uint8_t m_bSimulation = 0;
};
