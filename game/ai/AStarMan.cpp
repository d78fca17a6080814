/*
 * Finds a way through the landscape's empty cells with an A* search whose cost is the number of
 * turns, not the distance. StartSearch sets up the grid and queues the start cell, each
 * UpdateSearch takes one cell off the open list and tries its four neighbours, and StorePath turns
 * the parent links of a successful search into a stack of cell indices. The search keeps its goal
 * apart from the stored path's, so the old path stays readable until StorePath replaces it. One
 * row of sky cells, row -1, lies above the image and is indexed after the land cells.
 */
#include "game/ai/AStarMan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "game/world/landscape/iPhoneLandscape.h"

AStarMan* g_pAStarMan = nullptr;

namespace {

// The goal point lies this far above the target, and no cell is entered whose centre lies less
// than this far above the water.
constexpr float kGoalRaise = 4.0f, kWaterClearance = 5.0f;

int32_t PixelScale() { return static_cast<int32_t>(iPhoneLandscape::GetPixelScale(false)); }
// Room for 80 by 20 cells at scale 1, both sides growing with the scale: at scale 2 there are 6400
// land cells, followed by 160 sky cells.
int32_t LandCellCount() { return 1600 * PixelScale() * PixelScale(); }
int32_t SkyCellCount() { return 80 * PixelScale(); }
const BaseLandscape* MatchLandscape() { return g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr; }

// On the image or above it: the grid's own bounds, checked on the point itself because the
// landscape's cell of a point clamps it into the grid.
bool OnOrAboveImage(const BaseLandscape& land, float x, float y)
{
    return std::isfinite(x) && std::isfinite(y) && x >= 0.0f && y >= 0.0f &&
           x * land.GetPixelsPerUnitX() < static_cast<float>(land.GetWidthPixels());
}

// Where the landscape's own cell centres would put row -1.
float SkyCentreY(const BaseLandscape& land)
{
    return static_cast<float>(land.GetHeightPixels() - 1 + BaseLandscape::kCellHeight / 2) * land.GetUnitsPerPixelY();
}

}  // namespace

AStarMan::AStarMan()
{
    m_Path.Reset();
    g_pAStarMan = this;
}

AStarMan* AStarMan::GetInstance()
{
    if (!g_pAStarMan) new AStarMan;  // it stores itself
    return g_pAStarMan;
}

void AStarMan::Reset()
{
    std::memset(m_aNodes, 0, sizeof m_aNodes);
    m_Open.Clear();
    m_nGoal = m_nSearchGoal = 0;
    m_fGoalX = m_fGoalY = m_fSearchGoalX = m_fSearchGoalY = 0;
    m_bFound = false;
    m_pLand = nullptr;
    m_Path.Reset();
}

bool AStarMan::GetNodePosition(int32_t index, float* pX, float* pY) const
{
    // The stored goal answers with its exact point instead of a cell centre, and needs no
    // landscape for it.
    if (index == m_nGoal) {
        *pX = m_fGoalX;
        *pY = m_fGoalY;
        return true;
    }
    const BaseLandscape* land = MatchLandscape();
    if (!land || index < 0 || land->GetCellCount() == 0) return false;
    // Taken from the current landscape, not from m_nColumns, which belongs to the search: a
    // restored path can be read without one.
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
    *pY = SkyCentreY(*land);
    return true;
}

// With 80 columns and 1600 land cells, index 165 is column 5 of row 2, and 1605 is column 5 of the
// sky row.
void AStarMan::Decode(int32_t index, int32_t* pColumn, int32_t* pRow) const
{
    if (index >= m_nLandCells) {
        *pColumn = index - m_nLandCells;
        *pRow = -1;
    } else {
        *pColumn = index % m_nColumns;
        *pRow = index / m_nColumns;
    }
}

// A cell 3 columns and 2 rows from the goal gives 5. Added to the turns so far, this draws the
// search towards the goal, but it can exceed the turns still needed: a straight run of 5 cells
// needs none.
int32_t AStarMan::Guess(int32_t column, int32_t row) const
{
    return std::abs(m_nGoalColumn - column) + std::abs(m_nGoalRow - row);
}

// True means the search is over before its first step, with nothing found; false means
// UpdateSearch has work to do.
bool AStarMan::StartSearch(float startX, float startY, float targetX, float targetY)
{
    const int32_t scale = PixelScale();
    m_nLandCells = LandCellCount();
    m_nNodes = m_nLandCells + SkyCellCount();
    // Only the nodes this scale uses are cleared, and the search relies on a zeroed node reading
    // as kUnseen.
    std::memset(m_aNodes, 0, sizeof(Node) * static_cast<size_t>(m_nNodes));
    m_Open.Clear();
    m_bFound = false;
    m_pLand = nullptr;
    const BaseLandscape* land = MatchLandscape();
    if (!land || land->GetCellCount() == 0) return true;
    m_nColumns = land->GetWidthPixels() / BaseLandscape::kCellWidth;
    m_nRows = land->GetHeightPixels() / BaseLandscape::kCellHeight;
    if (m_nColumns < 1 || m_nRows < 1 || m_nColumns > 80 * scale || m_nRows > 20 * scale) return true;
    const float goalY = targetY + kGoalRaise;
    if (!OnOrAboveImage(*land, startX, startY) || !OnOrAboveImage(*land, targetX, goalY)) return true;
    // Set only after every check has passed, because UpdateSearch takes a null landscape as a
    // finished search.
    m_pLand = land;
    m_nGoalColumn = static_cast<int32_t>(land->GetLandToChunkX(targetX));
    m_nGoalRow = static_cast<int32_t>(land->GetLandToChunkY(goalY));
    m_nSearchGoal = m_nGoalRow * m_nColumns + m_nGoalColumn;
    m_fSearchGoalX = targetX, m_fSearchGoalY = goalY;
    const int32_t column = static_cast<int32_t>(land->GetLandToChunkX(startX));
    const int32_t row = static_cast<int32_t>(land->GetLandToChunkY(startY));
    const int32_t start = row * m_nColumns + column;
    // The start cell is queued without a test of its own state, so a search can begin in a cell
    // that is not empty. Parent -1 marks the end of the chain.
    m_aNodes[start] = {kOpen, -1, 0, Guess(column, row)};
    m_Open.Push(start, m_aNodes[start].nGuess);
    return false;
}

bool AStarMan::UpdateSearch(bool* pFound)
{
    *pFound = false;
    // A landscape gone or replaced since the start ends the search.
    if (!m_pLand || m_pLand != MatchLandscape() || m_Open.IsEmpty()) return true;
    const int32_t current = m_Open.PopMin();
    if (current == m_nSearchGoal) {
        *pFound = m_bFound = true;
        return true;
    }
    int32_t column, row;
    Decode(current, &column, &row);
    ExpandNeighbour(current, column + 1, row);
    ExpandNeighbour(current, column - 1, row);
    ExpandNeighbour(current, column, row - 1);
    ExpandNeighbour(current, column, row + 1);
    m_aNodes[current].nState = kClosed;
    return false;
}

void AStarMan::ExpandNeighbour(int32_t current, int32_t column, int32_t row)
{
    if (column < 0 || row < -1 || column >= m_nColumns || row >= m_nRows) return;
    const BaseLandscape& land = *m_pLand;
    const int32_t index = row >= 0 ? row * m_nColumns + column : m_nLandCells + column;
    if (row >= 0) {
        bool passable;
        // The goal cell need not be empty: it is entered when the ray from the current cell's
        // centre to the exact goal point meets nothing.
        if (index == m_nSearchGoal) {
            float fromX, fromY;
            int32_t c, r;
            Decode(current, &c, &r);
            fromX = land.GetChunkToLandX(static_cast<uint32_t>(c));
            fromY = r < 0 ? SkyCentreY(land) : land.GetChunkToLandY(static_cast<uint32_t>(r));
            XMath::XVector2f to{m_fSearchGoalX, m_fSearchGoalY};
            passable = !land.RayCast({fromX, fromY}, to);
        } else {
            passable = land.GetCellState(static_cast<uint32_t>(index)) == CELL_EMPTY;
        }
        if (!passable || land.GetChunkToLandY(static_cast<uint32_t>(row)) < WaterMan::GetLevel() + kWaterClearance)
            return;
    }
    const Node& from = m_aNodes[current];
    int32_t turns = from.nTurns;
    if (from.nParent != -1) {
        int32_t pc, pr;
        Decode(from.nParent, &pc, &pr);
        // A turn shows as a neighbour differing from the current cell's parent in both column and
        // row. From parent (3,5) through (4,5), going to (5,5) is straight, while (4,6) adds one
        // turn.
        if (column != pc && row != pr) ++turns;
    }
    Node& n = m_aNodes[index];
    switch (n.nState) {
    case kUnseen:
        n = {kOpen, current, turns, Guess(column, row)};
        m_Open.Push(index, turns + n.nGuess);
        break;
    case kOpen:
        if (turns < n.nTurns) {
            n.nParent = current, n.nTurns = turns;
            m_Open.DecreasePriority(index, turns + n.nGuess);
        }
        break;
    // A closed cell reached with fewer turns goes back on the open list, since the guess does not
    // guarantee that its first way was the best.
    default:
        if (turns < n.nTurns) {
            n.nParent = current, n.nTurns = turns, n.nState = kOpen;
            m_Open.Push(index, turns + n.nGuess);
        }
        break;
    }
}

bool AStarMan::StorePath()
{
    if (!m_bFound) return false;
    int32_t count = 0;
    // The count stops one past the limit, enough to refuse the path, and comes before the reset so
    // that a refusal leaves the stored path intact.
    for (int32_t i = m_nSearchGoal; i != -1 && count <= kLongestPath; i = m_aNodes[i].nParent) ++count;
    if (count < kShortestPath || count > kLongestPath) return false;
    m_Path.Reset();
    // Pushed from the goal back, so the start cell ends on top and popping gives the cells in
    // walking order.
    for (int32_t i = m_nSearchGoal; i != -1; i = m_aNodes[i].nParent) m_Path.Push(i, "ChunkId");
    m_nGoal = m_nSearchGoal;
    m_fGoalX = m_fSearchGoalX, m_fGoalY = m_fSearchGoalY;
    return true;
}

void AStarMan::Restore(const Snapshot& s)
{
    m_Path = s.m_Path;
    m_nGoal = s.m_nGoal;
    m_fGoalX = s.m_fGoalX, m_fGoalY = s.m_fGoalY;
}

bool AStarMan::IsValid(const Snapshot& s)
{
    const int32_t count = s.m_Path.GetCount();
    if (count < 0 || count > kLongestPath) return false;
    // Offsets run from 0 down to 1 - count, where Peek has an entry to dereference; an empty path
    // passes.
    for (int32_t at = 0; at > -count; --at) {
        const int32_t cell = *s.m_Path.Peek(at);
        if (cell < 0 || cell >= kMaxNodes) return false;
    }
    return s.m_nGoal >= 0 && s.m_nGoal < kMaxNodes && std::isfinite(s.m_fGoalX) && std::isfinite(s.m_fGoalY);
}
