// One candidate shot of the computer player's search, and the best one found, which its plan
// carries out: where to stand, what to fire and how, what the trial flight did and how it
// scored. Cleared, with kind -1, at the start of every search.
#pragma once
#include <cstdint>

struct AIShot {
    uint32_t m_uSerial = 0;  // counts the candidates of a search
    int32_t m_nKind = -1;    // weapon kind; -1 none
    int32_t m_nNode = 0;     // the position node to fire from (0: where the creature stands)
    int32_t m_nFacing = 0;   // 1 right
    float m_fAngle = 0;      // aim angle, degrees, positive upwards, mirrored for facing left
    float m_fPower = 0;      // 0 to 1
    float m_fShooterX = 0, m_fShooterY = 0;
    float m_fTargetX = 0, m_fTargetY = 0;
    int32_t m_nTargetPellum = -1;  // the creature aimed at (creature manager index)
    int32_t m_nFuse = 3;           // seconds
    uint8_t m_bFollowUp = 0;       // knock the first creature hit back after the flight
    uint8_t m_aPad[3] = {};
    uint32_t m_uSeed = 0;          // the round's random seed (sheep)
    int32_t m_nMagnetMode = 0;     // the electromagnet's mode
    float m_fVelocityX = 0, m_fVelocityY = 0;  // the ballistic launch velocity
    float m_vImpact[3] = {};
    int32_t m_nDetonationWait = 0;  // ms from the launch to the detonation
    float m_fDistance = 0;          // flown
    int32_t m_nBounces = 0;
    uint32_t m_uCrates = 0;         // bits 0 health, 1 weapon, 2 utility crate collected on the way
    // The score's parts and its total.
    float m_fCreatureScore = 0, m_fShapeScore = 0, m_fLandingScore = 0, m_fDangerScore = 0, m_fScoreError = 0;
    float m_fPositionScore = 0;
    float m_fScore = 0;
};
