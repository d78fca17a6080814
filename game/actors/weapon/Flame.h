// A flame of the weapon manager's pool of 30, until its flight and burning are built: a body
// with its state (out, flying, on the ground), the time it was lit and its in-play flag; the
// turn logic's pause and rekindle of the ground flames are kept; it falls under the world
// freeze.
#pragma once
#include "game/actors/Freezable.h"
#include "game/match/physics/CollidableEntity.h"

QIM_DECLARE_GUID(CLSID_Flame);

class Flame : public CollidableEntity, public Freezable<Flame> {
    QIM_DECLARE_CLASS(Flame)
public:
    enum FlameState : int32_t { eFlameOut = 0, eFlameFlying = 1, eFlameGround = 2 };

    void Init() override;
    void Pause() { m_bPaused = 1; }
    void Rekindle() { m_bPaused = 0; }
    bool IsPaused() const { return m_bPaused != 0; }
    // Lit at the time, in the state, in play and awake; out of play and parked.
    void Ignite(uint32_t time, FlameState state);
    void Extinguish();
    bool IsInPlay() const { return (m_uFlameFlags & 1) != 0; }
    int32_t GetFlameState() const { return m_eFlameState; }
    uint32_t GetLitTime() const { return m_uLitTime; }
    uint8_t& FreezeMark() { return m_bFrozen; }

private:
    int32_t m_eFlameState = eFlameOut;
    uint32_t m_uLitTime = 0;
    uint32_t m_uFlameFlags = 0;
    uint8_t m_bFrozen = 0;
    uint8_t m_bPaused = 0;
};
