// The shot that the computer player's search found best and that its plan carries out: where to
// stand, what to fire, and how.
#pragma once
#include <cstdint>

struct AIShot {
    int32_t m_nKind = 42;  // weapon kind; skip go until a trial scores
    int32_t m_nNode = 0;   // the position node to fire from (0: where the creature stands)
    float m_fAngle = 0;    // aim angle, degrees
    float m_fPower = 0;    // 0 to 1
    int32_t m_nFacing = 0;  // 1 right
    int32_t m_nFuse = 3;    // seconds
    int32_t m_nSeed = 0;    // the round's random seed (sheep)
    float m_fTargetX = 0, m_fTargetY = 0;
    int32_t m_nTargetPellum = -1;       // the creature aimed at
    int32_t m_nDetonationWait = 0;      // ms from the launch to the detonation
    int32_t m_nMagnetMode = 0;          // the electromagnet's mode
    float m_fScore = 0;
};
