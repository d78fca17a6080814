// The computer player's shot search as its plan drives it, until the trial shots are scored:
// one record for the whole run, made on first use. Its target list holds the living creatures
// of the other teams; no weapon trial is accepted except skip go, which becomes the best shot,
// so a computer creature that has a target skips its go from where it stands.
#pragma once
#include <cstdint>

#include "game/ai/AIShot.h"

class Pellum;

class AIShotSearch {
public:
    AIShotSearch(const AIShotSearch&) = delete;
    AIShotSearch& operator=(const AIShotSearch&) = delete;

    static AIShotSearch* GetInstance();

    void ResetBestShot() { m_Best = AIShot{}; }
    // The number of targets for the creature: living creatures of other teams.
    int32_t BuildTargetList(const Pellum* pShooter);
    // False when the kind is not tried.
    bool BeginWeapon(int32_t kind);
    // True when the kind's trials are over.
    bool StepWeapon(int32_t kind);
    // Aiming errors come with the personalities: the shot is kept as it is.
    void ApplyAimError(AIShot*) {}
    // The angle of the straight line from the shooter to the target, into the best shot.
    void AimStraight(const float* pFrom, const float* pTo);

    AIShot& GetBestShot() { return m_Best; }
    // Steps asked of the kinds so far (a count for the search budget).
    int32_t m_nSteps = 0;

private:
    AIShotSearch() = default;
    AIShot m_Best;
};
