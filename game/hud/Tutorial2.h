// The second lesson: creature 0 walks, jumps and flips to weapon crates dropped one after another
// at fixed points; leaving the allowed area teleports it back and repeats the step; leaving the
// ground in the last crate's step blocks input until it lands and takes its fall damage; at the
// end the water rises every 3 s until the creature has no health left.
#pragma once
#include <cstdint>

#include "game/hud/BaseTutorial.h"

QIM_DECLARE_GUID(CLSID_Tutorial2);

class Tutorial2 : public BaseTutorial {
    QIM_DECLARE_CLASS(Tutorial2)
public:
    Tutorial2();

    uint32_t m_uDeadline = 0;
    // The step to resume after a teleport back, and where the teleport goes.
    Step m_pReturnStep = nullptr;
    float m_vTeleportTarget[3] = {};

    // The steps, in lesson order, then the teleport back.
    void Welcome();
    void WaitWelcome();
    void DropFirst();
    void DropSecond();
    void StartWalk();
    void WaitFirstCrate();
    void WaitSecondCrate();
    void DropThird();
    void StartJump();
    void WaitThirdCrate();
    void DropFourth();
    void StartFlip();
    void WaitFourthCrate();
    void DropFifth();
    void StartFall();
    void WaitFifthCrate();
    void WaitLanding();
    void WaitCratesSettled();
    void StartWater();
    void WaitWater();
    void RaiseAgain();
    void WaitDrowned();
    void StartGoodbye();
    void WaitGoodbye();
    void Goodbye();
    void WaitTeleport();
    void WaitTarget();
    void WaitArrival();

    // Weapon crates in play.
    static uint32_t Crates();

private:
    bool Due() const { return static_cast<int32_t>(GetClock() - m_uDeadline) >= 0; }
    void OpenInput();
    void BlockInput();
    void TeleportBack(float x, float y, void (Tutorial2::*resume)());
};
