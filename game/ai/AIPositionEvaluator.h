// The computer player's places to stand: the points its creature reaches this turn by walking,
// jumping and back-flipping, found by moving the phantom with the real movement, breadth first
// (walks before jumps before back-flips), each node a resting point reached from its parent by
// one move, node 0 where the search began; and their scores for shooting, retreating, crates
// and the movement utilities, by the weights of the computer team's personality. One record
// for the whole run, made on first use.
#pragma once
#include <cstdint>

struct AIShot;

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

    // Danger flags of a point (the low three bits are the crates collected on the way).
    enum Flag : uint32_t {
        kFlagHealthCrate = 0x1, kFlagWeaponCrate = 0x2, kFlagUtilityCrate = 0x4, kFlagMine = 0x8, kFlagBarrel = 0x10,
        kFlagCreature = 0x20, kFlagFlame = 0x40, kFlagMagnet = 0x80, kFlagSentryGun = 0x100, kFlagTotem = 0x200
    };
    // Outcome of the moves from a node: 1 one drowned, 2 one hurt the phantom.
    enum Outcome : int32_t { kOutcomeNone, kOutcomeDrowning, kOutcomeFalling };
    // The position weights in key order.
    enum Weight : uint32_t {
        kSuddenDeathRisk, kOverheadCover, kDangerOfDrowning, kDangerOfFalling, kCloseToBarrel, kCloseToMine,
        kCloseToTeammate, kCloseToFlame, kCloseToSentryGun, kCloseToMagnet, kExplosionRisk, kHealthCrate,
        kWeaponCrate, kUtilityCrate, kLowAmmo, kNewVisibleTarget, kDarksiding, kVorsheen, kWeights
    };
    static const char* const s_apWeightKeys[kWeights];
    static const float s_afDefaultWeights[kWeights];
    // Thought pictures of the passes.
    enum Thought : uint32_t { kThinkCliff = 1, kThinkWater = 2, kThinkMine = 3, kThinkBarrel = 4, kThinkCrate = 5,
                              kThinkCover = 7, kThinkAlert = 15 };
    // What the search knows of a node beyond its place in the table.
    struct NodeInfo {
        int32_t nOutcome;
        uint32_t uFlags;
        int32_t nNearby;  // creature manager index, -1 none
        uint32_t uBlocked;  // bit 0 left, bit 1 right
        float fScore;
        float afParts[kWeights];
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
    void ScoreForShooting();
    void ScoreForRetreat();
    void ScoreForQuickRetreat();
    void ScoreForCrates();
    // The candidate of a movement utility scored by where it leaves the creature (its target
    // point), into its own score.
    void ScoreShotPosition(AIShot* pShot);
    // The node with the highest total, the lower index on a tie; 0 without nodes.
    int32_t GetBestPosition() const { return m_Table.nBest; }
    float GetStartRisk() const { return m_Table.fStartRisk; }
    const NodeInfo& GetNodeInfo(int32_t node) const { return m_aInfo[IsNode(node) ? node : 0]; }
    // Whether some node lies within 6 units in x and in y.
    bool IsNearNode(float x, float y) const;
    uint32_t GetDangerFlags(float x, float y, int32_t* pNearby) const;
    // 1 - d / R within twice the best shot's explosion radius of its impact, else 0.
    static float GetExplosionRisk(float x, float y);
    // The share of the sky covered by land up to 50 above the point, 0 to 1.
    static float GetOverheadCover(float x, float y);
    // The personality's weights (the computer team's when no index is given).
    const float* GetWeights(int32_t personality) const;
    const float* GetWeights() const;
    void LoadPersonalities();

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
    AIPositionEvaluator();
    bool IsNode(int32_t node) const { return node >= 0 && node < m_Table.nCount; }
    struct Queue {
        int32_t aEntries[256];
        uint32_t uHead, uCount;
    };
    void AddSearchNode(int32_t parent, int32_t move, uint32_t crates, float x, float y);
    void PopMove();
    void StartMove();
    // True while the move goes on.
    bool StepMove();
    void ClearQueues();
    // Every node's total and parts cleared, the thought to show worked out and shown.
    void BeginPass();
    void EndPass(uint32_t thought);
    float ApplyPositionWeights(float* pParts, int32_t outcome, uint32_t flags, int32_t nearby, float s,
                               uint32_t* pThought) const;
    float CrateScore(float* pParts, uint32_t crates, uint32_t* pThought) const;

    NodeInfo m_aInfo[kMaxNodes] = {};
    Queue m_aQueues[3] = {};
    int32_t m_nCurrent = 0, m_nMove = -1, m_nSteps = 0, m_nBudget = 0, m_nStill = 0;
    float m_afWeights[5][kWeights] = {};
};
