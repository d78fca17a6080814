// Holds the match landscape; made by the game logic for a match.
#pragma once
#include <cstdint>

#include "BaseLandscape.h"

class LandscapeMan {
public:
    explicit LandscapeMan(BaseLandscape* pLandscape);
    ~LandscapeMan();

    BaseLandscape* GetLandscape() const { return m_pLandscape; }
    uint32_t GetCellCount() const { return m_pLandscape ? m_pLandscape->GetCellCount() : 0; }

    // Restitution and friction of landscape contacts.
    float m_fBounce = 1.0f;
    float m_fFriction = 0.0f;

private:
    BaseLandscape* m_pLandscape;
};

// The match's landscape manager (null outside a match).
extern LandscapeMan* g_pLandscapeMan;
