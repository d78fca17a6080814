// The computer player's scoring of places to stand. So far its sudden-death risk, which the
// weapon picker weighs the last shots of a weapon with, and the table of position nodes that
// the plan walks: each node a point reached from its parent node by one move; node 0 is where
// the search began. Until reachable positions are searched the search ends at once with the
// start as its only node, and every score picks the start.
#pragma once
#include <cstdint>

class AIPositionEvaluator {
public:
    static constexpr int32_t kMaxNodes = 16;
    // Move kinds 0-5: walk left, walk right, jump left, jump right, back-flip facing right,
    // back-flip facing left; the start node's is kMoveStart.
    static constexpr int32_t kMoveStart = -1, kMaxMove = 5;

    struct Node {
        float fX, fY;
        int32_t nMove;
        int32_t nParent;  // -1 for the start
    };
    // What the plan still uses of a search, saved with the computer player's state.
    struct Table {
        Node aNodes[kMaxNodes];
        int32_t nCount;
        int32_t nBest;        // the node picked by the last score
        float fStartRisk;     // the start's explosion-risk score (negative: in danger)
        int32_t nStepsLeft;   // of the running search's budget
    };

    AIPositionEvaluator(const AIPositionEvaluator&) = delete;
    AIPositionEvaluator& operator=(const AIPositionEvaluator&) = delete;

    // The evaluator, made on first use; it is never freed.
    static AIPositionEvaluator* GetInstance();

    // The risk, 0 to 1, that sudden death's rising water reaches a creature at this height
    // before long: t = the round's seconds left + 2 x the height above the water (0 below it),
    // and the risk 1 - t / 300 while t is below 300, else 0. None while no water has been set
    // up, and none in a round that never runs down to sudden death: with no turn logic, in
    // survival (its round time counts up) and on the firing range (its round time stands).
    static float GetDrowningRisk(float height);

    void BeginSearch(int32_t budget, float x, float y);
    // True when the search is over.
    bool StepSearch();
    // The start as the only node.
    void ResetToPosition(float x, float y);
    void ScoreForShooting() { m_Table.nBest = 0; }
    void ScoreForRetreat() { m_Table.nBest = 0; }
    void ScoreForQuickRetreat() { m_Table.nBest = 0; }
    void ScoreForCrates() { m_Table.nBest = 0; }
    int32_t GetBestPosition() const { return m_Table.nBest; }
    float GetStartRisk() const { return m_Table.fStartRisk; }

    int32_t GetNodeCount() const { return m_Table.nCount; }
    // False, nothing written, for a node outside the table.
    bool GetNodePosition(int32_t node, float* pX, float* pY) const;
    // kMoveStart and -1 for a node outside the table.
    int32_t GetNodeMove(int32_t node) const;
    int32_t GetNodeParent(int32_t node) const;
    // A node reached from the parent by the move; false when the table is full or the parent
    // is no node yet.
    bool AddNode(float x, float y, int32_t move, int32_t parent);

    // Whether a saved table is one the evaluator can take: counts and node indices in range.
    static bool IsValidTable(const Table& table);

    Table m_Table = {};

private:
    AIPositionEvaluator() = default;
    bool IsNode(int32_t node) const { return node >= 0 && node < m_Table.nCount; }
};
