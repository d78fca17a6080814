// The computer player's jetpack path finder: an A* search over the match landscape's cell grid
// plus one row of sky cells above it, whose cost counts only the turns of the path, run a node
// at a time for a jetpack candidate of the shot search. One finder for the whole run, made on
// first use. A kept path lies on its path stack of cell indices, the start cell on top, which
// the creature's jetpack flight follows, popping each cell as it reaches it.
//
// The cells are those of the landscape's grid, 32 x 16 pixels, numbered row after row from the
// top of the image, below the land cell count C = 1600 x s^2 for the landscape's pixel scale s;
// the 80 x s sky cells from C on are one row of cells above the image, column after column. A
// grid of more than 80 x s columns or 20 x s rows is not searched.
#pragma once
#include <cstdint>

#include "game/ai/AIPathPlanner.h"
#include "game/ai/AIStateStack.h"
#include "game/ai/AStarOpenList.h"

class BaseLandscape;

class AStarMan : public AIPathPlanner {
public:
    // At pixel scale 2.
    static constexpr int32_t kMaxNodes = 1600 * 4 + 80 * 2;
    // A kept path holds this many cells, start and goal counted.
    static constexpr int32_t kShortestPath = 6, kLongestPath = 40;

    enum NodeState : int32_t { kUnseen = 0, kOpen = 1, kClosed = 2 };
    struct Node {
        int32_t nState;
        int32_t nParent;  // -1 none
        int32_t nTurns;   // g: the turns of the best path so far
        int32_t nGuess;   // h: the column and row distance to the goal
    };

    // What a snapshot keeps of the finder: the kept path and its goal (a search under way is
    // none of it).
    struct Snapshot {
        AIStateStack m_Path;
        int32_t m_nGoal;
        float m_fGoalX, m_fGoalY;
    };

    AStarMan(const AStarMan&) = delete;
    AStarMan& operator=(const AStarMan&) = delete;

    // The finder, made on first use; it is never freed.
    static AStarMan* GetInstance();

    // Refused (true) without a landscape, for a grid larger than the node table, and for a
    // start or target point that is not finite or lies left of, right of or below the image;
    // a point above it counts as the top row. The goal point is the target raised by 4.
    bool StartSearch(float startX, float startY, float targetX, float targetY) override;
    // One node expanded.
    bool UpdateSearch(bool* pFound) override;
    // The path found onto the path stack, refused unless it holds 6 to 40 cells.
    bool StorePath() override;
    // Node table, open list, goal and path emptied.
    void Reset();

    // The goal point for the goal index; else the centre of a land cell, or of a sky cell, 8
    // pixels above the top of the image. False, nothing written, for an index off the match
    // landscape's grid (a land cell beyond its rows, a sky cell beyond its columns) or while
    // there is no landscape.
    bool GetNodePosition(int32_t index, float* pX, float* pY) const;
    const Node& GetNode(int32_t index) const { return m_aNodes[index]; }
    const AStarOpenList& GetOpenList() const { return m_Open; }
    int32_t GetNodeCount() const { return m_nNodes; }

    Snapshot Save() const { return {m_Path, m_nGoal, m_fGoalX, m_fGoalY}; }
    void Restore(const Snapshot& s);
    // A path of at most 40 cells, every cell and the goal an index of the node table, the goal
    // point a number.
    static bool IsValid(const Snapshot& s);

    // Cell indices pushed by the path, the start cell on top, and the kept path's goal: the
    // searches of later candidates leave them as they are.
    AIStateStack m_Path;
    int32_t m_nGoal = 0;
    float m_fGoalX = 0, m_fGoalY = 0;

private:
    // Stores itself in g_pAStarMan.
    AStarMan();
    void ExpandNeighbour(int32_t current, int32_t column, int32_t row);
    void Decode(int32_t index, int32_t* pColumn, int32_t* pRow) const;
    int32_t Guess(int32_t column, int32_t row) const;

    // The search's landscape and grid, fixed by StartSearch.
    const BaseLandscape* m_pLand = nullptr;
    int32_t m_nColumns = 0, m_nRows = 0, m_nLandCells = 0, m_nNodes = 0;
    int32_t m_nSearchGoal = 0, m_nGoalColumn = 0, m_nGoalRow = 0;
    float m_fSearchGoalX = 0, m_fSearchGoalY = 0;
    bool m_bFound = false;
    AStarOpenList m_Open;
    Node m_aNodes[kMaxNodes] = {};
};

// The finder once made, else null.
extern AStarMan* g_pAStarMan;
