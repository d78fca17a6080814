// The third lesson: five weapons in turn on pairs of target crates dropped at fixed points of its
// level: the bazooka, the grenade with its fuse, the shotgun, the dynamite and the air strike
// with its target cursor. Each lesson repeats until both crates are gone; a miss is never a
// failure. A creature in the water is teleported back to the home point with full health.
#pragma once
#include <cstdint>

#include "game/hud/BaseTutorial.h"

QIM_DECLARE_GUID(CLSID_Tutorial3);

class Tutorial3 : public BaseTutorial {
    QIM_DECLARE_CLASS(Tutorial3)
public:
    Tutorial3();
    ~Tutorial3();

    uint32_t m_uDeadline = 0;
    bool m_bMissedLast = false;
    Step m_pReturnStep = nullptr;
    float m_vHome[3] = {342.0f, 140.0f, 0.0f};
    bool m_bRescued = false;
    // The after-shot steps: the shot has ended, the world's settling is waited for now.
    bool m_bShotDone = false;

    // The steps, lesson by lesson, then the rescue.
    void Welcome();
    void WaitWelcome();
    void DropBazookaCrates();
    void DropBazookaCrates2();
    void BazookaTurn();
    void BazookaAim();
    void BazookaFire();
    void BazookaAfter();
    void DropGrenadeCrates();
    void DropGrenadeCrates2();
    void GrenadeTurn();
    void GrenadeAim();
    void GrenadeFire();
    void GrenadeAfter();
    void DropShotgunCrates();
    void DropShotgunCrates2();
    void ShotgunTurn();
    void ShotgunAim();
    void ShotgunAfter();
    void DropDynamiteCrates();
    void DropDynamiteCrates2();
    void DynamiteTurn();
    void DynamiteAim();
    void DynamiteAfter();
    void DropStrikeCrates();
    void DropStrikeCrates2();
    void StrikeTurn();
    void StrikeAim();
    void StrikeWait();
    void StrikeAfter();
    void StartGoodbye();
    void WaitGoodbye();
    void Goodbye();
    void Rescue();
    void WaitRescue();

    // Target crates in play.
    static uint32_t Crates();
    // The world point of the level picture's pixel (column, row) at scale 1.
    static void PixelToWorld(float column, float row, float* pX, float* pY);

private:
    bool Due() const { return static_cast<int32_t>(GetClock() - m_uDeadline) >= 0; }
    static bool InWater();
    static bool WeaponDone();
    void OpenInput();
    void BlockInput();
    // Drops the crate at the pixel; true once it has come down.
    bool DropAt(float column, float row);
    // The aim text: R after a rescue or damage, A with both crates, 21 after a miss at the
    // last one, else B.
    void AimText(int32_t r, int32_t a, int32_t b);
    void FireReset(int32_t text);
    // In the water: the rescue, which comes back to the step; true when it began.
    bool RescueFromWater(void (Tutorial3::*resume)());
    // The after-shot wait: the shot's end, then the focus (forced or not) and the world at
    // rest; true once both have come.
    bool ShotSettled(bool forceFocus);
    void EndLesson(bool hideWind, void (Tutorial3::*next)());
};
