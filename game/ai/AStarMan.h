// The computer player's grid path finder as the creatures see it, until jetpack flights are
// planned: one finder for the whole run, made on first use; its path stack of cell indices,
// which the creature's jetpack flight follows from the top, popping each cell as it reaches it,
// and the world point of a cell.
//
// The cells are those of the match landscape's grid, 32 x 16 pixels, numbered row after row
// from the top of the image, below the land cell count C = 1600 x s^2 for the landscape's pixel
// scale s; the 80 x s sky cells from C on are one row of cells above the image, column after
// column.
#pragma once
#include <cstdint>

#include "game/ai/AIStateStack.h"

class AStarMan {
public:
    AStarMan(const AStarMan&) = delete;
    AStarMan& operator=(const AStarMan&) = delete;

    // The finder, made on first use; it is never freed.
    static AStarMan* GetInstance();

    // The goal point for the goal index; else the centre of a land cell, or of a sky cell, 8
    // pixels above the top of the image. False, nothing written, for an index off the match
    // landscape's grid (a land cell beyond its rows, a sky cell beyond its columns) or while
    // there is no landscape.
    bool GetNodePosition(int32_t index, float* pX, float* pY) const;

    // Cell indices pushed by the path, the start cell on top.
    AIStateStack m_Path;
    int32_t m_nGoal = 0;
    float m_fGoalX = 0, m_fGoalY = 0;

private:
    // Stores itself in g_pAStarMan.
    AStarMan();
};

// The finder once made, else null.
extern AStarMan* g_pAStarMan;
