#include "game/ai/AStarMan.h"

#include <algorithm>

#include "game/world/LandscapeMan.h"
#include "game/world/landscape/iPhoneLandscape.h"

AStarMan* g_pAStarMan = nullptr;

namespace {

int32_t PixelScale() { return static_cast<int32_t>(iPhoneLandscape::GetPixelScale(false)); }
int32_t LandCellCount() { return 1600 * PixelScale() * PixelScale(); }
int32_t SkyCellCount() { return 80 * PixelScale(); }

}  // namespace

AStarMan::AStarMan() { g_pAStarMan = this; }

AStarMan* AStarMan::GetInstance()
{
    if (!g_pAStarMan) new AStarMan;  // it stores itself
    return g_pAStarMan;
}

bool AStarMan::GetNodePosition(int32_t index, float* pX, float* pY) const
{
    if (index == m_nGoal) {
        *pX = m_fGoalX;
        *pY = m_fGoalY;
        return true;
    }
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    if (!land || index < 0 || land->GetCellCount() == 0) return false;
    const int32_t columns = land->GetWidthPixels() / BaseLandscape::kCellWidth;
    const int32_t landCells = LandCellCount();
    if (index < landCells) {
        if (index >= static_cast<int32_t>(land->GetCellCount())) return false;
        *pX = land->GetChunkToLandX(static_cast<uint32_t>(index % columns));
        *pY = land->GetChunkToLandY(static_cast<uint32_t>(index / columns));
        return true;
    }
    const int32_t column = index - landCells;
    if (column >= std::min(columns, SkyCellCount())) return false;
    *pX = land->GetChunkToLandX(static_cast<uint32_t>(column));
    // Where the landscape's own cell centres would put row -1.
    *pY = static_cast<float>(land->GetHeightPixels() - 1 + BaseLandscape::kCellHeight / 2) * land->GetUnitsPerPixelY();
    return true;
}
