// The weapon the current creature holds, as the turn and input code see it until its firing is
// built: a fire state, a kind, its shots left this turn and the rounds of its shot still in
// play; the turn code's single-shot and steal requests are kept. The weapon manager makes one
// per match as its child task.
#pragma once
#include <cstdint>

#include "game/framework/BaseEntity.h"

QIM_DECLARE_GUID(CLSID_Weapon);

// Fire states: charging, firing, and the last shot done (its rounds perhaps still in play).
constexpr int32_t kWeaponPoweringUp = 2, kWeaponFiring = 3, kWeaponLastShotDone = 5;

class Weapon : public BaseEntity {
    QIM_DECLARE_CLASS(Weapon)
public:
    void SetWeaponKind(int32_t kind) { m_nKind = kind; }
    void SetSingleShot() { m_bSingleShot = true; }
    void Steal() { ++m_nSteals; }

    int32_t m_nFireState = 0;
    int32_t m_nKind = 0;
    bool m_bSingleShot = false;
    int32_t m_nShotsLeft = 2;  // shots of this turn still to fire
    int32_t m_nLiveRounds = 0;  // rounds of the shot still in play
    int32_t m_nSteals = 0;
};
