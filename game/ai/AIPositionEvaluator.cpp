/*
 * Finds the places a creature can reach by walking, jumping and back-flipping, and rates them for
 * shooting, retreating or collecting crates. BeginSearch plants a start node; each StepSearch call
 * then advances a phantom creature by one simulation step, and a move that ends somewhere new
 * becomes a child node with moves of its own queued. The ScoreFor passes turn each node's flags,
 * outcome and position into a weighted sum and leave the best index in the table. Parent links let
 * a caller trace the moves from a node back to the start.
 */
#include "game/ai/AIPositionEvaluator.h"

#include <algorithm>
#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/direct/SentryGun.h"
#include "game/actors/weapon/WeaponInfo.h"
#include "game/actors/weapon/WeaponPicker.h"
#include "game/ai/AIMan.h"
#include "game/ai/AIShot.h"
#include "game/ai/AIShotSearch.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/logic/TurnLogicShared.h"
#include "game/framework/ParserMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/CollisionRecord.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "game/world/landscape/BaseLandscape.h"

namespace {

// Half-width of the box, on each axis, inside which two positions count as the same place.
constexpr float kNear = 6.0f;
constexpr float kDangerRadius = 12.0f;
// Consecutive motionless steps that end a walk, and those that end a jump or back-flip.
constexpr int32_t kStillToRest = 3, kStillToLand = 15;

// The creature the scores are for. Without a computer player it falls back to the selected one, so
// the result can be null and callers check it.
Pellum* Creature()
{
    const AIMan* ai = AIMan::GetInstance();
    if (ai) return ai->GetControlledPellum();
    const PellumMan* man = PellumMan::GetInstance();
    return man ? man->GetSelectedPellum() : nullptr;
}

bool Enemies(const Pellum* a, const Pellum* b)
{
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (teams) return teams->AreEnemies(a, b);
    return a && b && a->GetTeam() != b->GetTeam();
}

}  // namespace

// The constructor reads the personality files, so the parser manager has to exist before the first
// call for them to be loaded.
AIPositionEvaluator* AIPositionEvaluator::GetInstance()
{
    static AIPositionEvaluator* s_pEvaluator = new AIPositionEvaluator;  // kept for the whole run
    return s_pEvaluator;
}

// Risk from 0 to 1 that grows as round time runs down and as the height nears the water. Each unit
// above the water counts as two seconds: 60 s of round time at 45 units up gives t = 150 and a
// risk of 0.5. From t = 300 on it is 0.
float AIPositionEvaluator::GetDrowningRisk(float height)
{
    const WaterMan* water = WaterMan::GetInstance();
    const TurnLogic* turn = TurnLogic::GetInstance();
    if (!water || !water->m_State.m_bStarted || !turn) return 0.0f;
    const LogicType type = TurnLogicType();
    if (type == kLogicTypeSurvival || type == kLogicTypeFireingRange) return 0.0f;
    // A height that is no number counts as at the water.
    const float t = turn->GetRoundTime() / 1000.0f + 2.0f * std::max(0.0f, height - WaterMan::GetLevel());
    return t < 300.0f ? 1.0f - t / 300.0f : 0.0f;
}


// Runs parallel to s_afDefaultWeights and to the weight indices used in scoring, so a key added or
// moved here must be added or moved in all three.
const char* const AIPositionEvaluator::s_apWeightKeys[kWeights] = {
    "SuddenDeathRiskScore", "OverheadCoverScore", "DangerOfDrowningScore", "DangerOfFallingScore",
    "CloseToBarrelScore", "CloseToMineScore", "CloseToTeammateScore", "CloseToFlameScore", "CloseToSentryGunScore",
    "CloseToMagnetScore", "ExplosionRiskScore", "HealthCrateScore", "WeaponCrateScore", "UtilityCrateScore",
    "LowAmmoPenalty", "NewVisibleTargetScore", "DarksidingScore", "VorsheenScore"};

// Negative weights repel and positive ones attract. At -1000 a mine, flame, sentry gun or
// explosion outweighs the 20 of a crate many times over.
const float AIPositionEvaluator::s_afDefaultWeights[kWeights] = {
    -50.0f, 1.0f, -10.0f, -5.0f, -10.0f, -1000.0f, -5.0f, -1000.0f, -1000.0f, -50.0f, -1000.0f, 20.0f, 20.0f, 20.0f,
    -20.0f, 1.0f, 0.0f, 0.0f};

AIPositionEvaluator::AIPositionEvaluator() { LoadPersonalities(); }

void AIPositionEvaluator::LoadPersonalities()
{
    for (uint32_t i = 0; i < 5; ++i) {
        // Defaults go in before the parser is consulted, so each personality has a full set of
        // weights even when there is no parser.
        std::copy(std::begin(s_afDefaultWeights), std::end(s_afDefaultWeights), m_afWeights[i]);
        if (!g_pParserMan) continue;
        // The keys are registered again for every personality because they point into that
        // personality's own row.
        for (uint32_t k = 0; k < kWeights; ++k) g_pParserMan->AddFloatKey(s_apWeightKeys[k], &m_afWeights[i][k], 1);
        g_pParserMan->ParseFile(AIShotSearch::kFirstPersonalitySlot + i);
    }
}

const float* AIPositionEvaluator::GetWeights(int32_t personality) const
{
    return m_afWeights[personality >= 0 && personality < 5 ? personality : 0];
}

const float* AIPositionEvaluator::GetWeights() const
{
    const AIMan* ai = AIMan::GetInstance();
    return GetWeights(ai ? ai->GetPersonalityIndex() : 0);
}

void AIPositionEvaluator::ClearQueues()
{
    for (Queue& q : m_aQueues) q.uHead = q.uCount = 0;
}

// Leaves a table holding just the given position. The second ClearQueues drops the moves
// AddSearchNode queued, and with m_nMove at -1 StepSearch reports the end at once.
void AIPositionEvaluator::ResetToPosition(float x, float y)
{
    m_Table = {};
    std::fill(std::begin(m_aInfo), std::end(m_aInfo), NodeInfo{});
    ClearQueues();
    m_nMove = -1;
    AddSearchNode(-1, kMoveStart, 0, x, y);
    ClearQueues();
}

// Adds a reached position and queues the six moves to try from it. Nothing is queued when the
// position is refused or the table is full.
void AIPositionEvaluator::AddSearchNode(int32_t parent, int32_t move, uint32_t crates, float x, float y)
{
    int32_t nearby = -1;
    const uint32_t flags = GetDangerFlags(x, y, &nearby) | (crates & 7u);
    // The start node is exempt, since the creature already stands there and the search needs a
    // root. Barrels and other creatures do not bar a position; they just cost score later.
    if (m_Table.nCount > 0 && (flags & (kFlagMine | kFlagFlame | kFlagSentryGun))) {
        if (flags & kFlagMine)
            if (Pellum* p = Creature()) p->ShowThought(kThinkMine);
        return;
    }
    const int32_t n = m_Table.nCount;
    if (!AddNode(x, y, move, parent)) return;
    m_aInfo[n] = NodeInfo{};
    m_aInfo[n].uFlags = flags;
    m_aInfo[n].nNearby = nearby;
    // Walks, jumps and back-flips each on a queue of their own, in pairs (node, move).
    static constexpr int32_t kMoves[3][2] = {{0, 1}, {2, 3}, {5, 4}};
    for (uint32_t q = 0; q < 3; ++q)
        for (int32_t m : kMoves[q]) {
            Queue& queue = m_aQueues[q];
            // A pair must go in whole, or PopMove would read a node as a move. The 256 entries
            // hold 128 moves; when they are full, further moves are dropped.
            if (queue.uCount + 2 > 256) continue;
            queue.aEntries[(queue.uHead + queue.uCount++) % 256] = n;
            queue.aEntries[(queue.uHead + queue.uCount++) % 256] = m;
        }
}

// Takes the oldest move of the first queue that has one, so pending walks all go before any jump,
// and jumps before back-flips. m_nMove stays -1 when all queues are empty, which is how the search
// knows it has ended.
void AIPositionEvaluator::PopMove()
{
    m_nMove = -1;
    for (Queue& q : m_aQueues) {
        if (q.uCount < 2) continue;
        m_nCurrent = q.aEntries[q.uHead % 256];
        m_nMove = q.aEntries[(q.uHead + 1) % 256];
        q.uHead = (q.uHead + 2) % 256;
        q.uCount -= 2;
        return;
    }
}

void AIPositionEvaluator::StartMove()
{
    m_nStill = 0;
    PellumMan* man = PellumMan::GetInstance();
    if (!man || !IsNode(m_nCurrent)) return;
    const float point[3] = {m_Table.aNodes[m_nCurrent].fX, m_Table.aNodes[m_nCurrent].fY, 0.0f};
    man->BeginSimulation(m_nMove, point);
}

// Must precede StepSearch: it clears the last search and starts the phantom on the first move. A
// negative budget counts as 0.
void AIPositionEvaluator::BeginSearch(int32_t budget, float x, float y)
{
    m_Table = {};
    std::fill(std::begin(m_aInfo), std::end(m_aInfo), NodeInfo{});
    ClearQueues();
    AddSearchNode(-1, kMoveStart, 0, x, y);
    m_nBudget = std::max(budget, 0);
    m_Table.nStepsLeft = m_nBudget;
    m_nSteps = 0;
    PopMove();
    if (m_nMove >= 0) StartMove();
}

// Returns true when the search is over, whereas StepMove returns true while its move is still
// running.
bool AIPositionEvaluator::StepSearch()
{
    PellumMan* man = PellumMan::GetInstance();
    if (m_nMove < 0 || !man) return true;
    const int32_t previous = m_nSteps++;
    m_Table.nStepsLeft = std::max(m_nBudget - m_nSteps, 0);
    // Compares with the count before this call, so a budget of 10 simulates eleven steps and the
    // twelfth call stops. The phantom is released first, and m_nMove at -1 makes later calls
    // return immediately.
    if (m_nBudget < previous) {
        man->ReleasePhantom(m_nMove & 1);
        m_nMove = -1;
        return true;
    }
    if (StepMove()) return false;
    // Comes before PopMove, which overwrites m_nMove; its low bit is the direction to release.
    man->ReleasePhantom(m_nMove & 1);
    PopMove();
    if (m_nMove < 0) return true;
    StartMove();
    return false;
}

// Advances the phantom one step and decides whether the move goes on, fails or yields a new node.
bool AIPositionEvaluator::StepMove()
{
    PellumMan* man = PellumMan::GetInstance();
    const Pellum::PhantomStep step = man->StepPhantom();
    const Node& from = m_Table.aNodes[m_nCurrent];
    const bool near = std::fabs(step.vEnd[0] - from.fX) < kNear && std::fabs(step.vEnd[1] - from.fY) < kNear;
    const WaterMan* water = WaterMan::GetInstance();
    // The mark goes on the node the move left from, not on the landing point, which gets no node.
    // Scoring thus penalises standing where a move leads into the water; a later fatal or harmful
    // move from the same node overwrites the mark.
    if (water && water->m_State.m_bStarted && (step.vEnd[1] < WaterMan::GetLevel() || (step.uState & 0x1000u))) {
        m_aInfo[m_nCurrent].nOutcome = kOutcomeDrowning;
        return false;
    }
    if (step.nDamage > 0) {
        m_aInfo[m_nCurrent].nOutcome = kOutcomeFalling;
        return false;
    }
    // Exact comparison on purpose of counting rest: the slightest drift restarts the count.
    const bool still = step.vEnd[0] == step.vStart[0] && step.vEnd[1] == step.vStart[1];
    m_nStill = still ? m_nStill + 1 : 0;
    // Jumps and back-flips run until they have settled, and are discarded if they come down where
    // they began.
    if (m_nMove >= 2) {
        if (m_nStill < kStillToLand) return true;
        if (near) return false;
    } else if (near) {
        // A walk that rests within 6 units of its start has been stopped by something; bit 1
        // records move 0 as blocked, bit 2 move 1.
        if (m_nStill < kStillToRest) return true;
        m_aInfo[m_nCurrent].uBlocked |= m_nMove == 0 ? 1u : 2u;
        return false;
    } else {
        // Once the walk has left the start's box the direction is let go, so the phantom comes to
        // rest and nodes lie roughly one short walk apart.
        man->ReleasePhantomDirection(m_nMove & 1);
        if (m_nStill < kStillToRest) return true;
    }
    // Dropping places already known keeps the search from going round in circles, such as walking
    // left and then right again.
    if (IsNearNode(step.vEnd[0], step.vEnd[1])) return false;
    AddSearchNode(m_nCurrent, m_nMove, step.uCrates, step.vEnd[0], step.vEnd[1]);
    // A full table would refuse every further node, so emptying the queues ends the search instead
    // of simulating moves for nothing.
    if (m_Table.nCount >= kMaxNodes) ClearQueues();
    return false;
}

bool AIPositionEvaluator::IsNearNode(float x, float y) const
{
    for (int32_t i = 0; i < m_Table.nCount; ++i)
        if (std::fabs(m_Table.aNodes[i].fX - x) < kNear && std::fabs(m_Table.aNodes[i].fY - y) < kNear) return true;
    return false;
}

// Gathers what threatens a point. If several creatures are within the radius, pNearby receives the
// last one found, or -1 for none.
uint32_t AIPositionEvaluator::GetDangerFlags(float x, float y, int32_t* pNearby) const
{
    uint32_t flags = 0;
    if (pNearby) *pNearby = -1;
    Pellum* me = Creature();
    const PellumMan* man = PellumMan::GetInstance();
    if (g_pCollisionMan) {
        const float centre[3] = {x, y, 0.0f};
        int32_t n = 0;
        constexpr uint32_t kSought = kCollideCreature | kCollideBarrel | kCollideMine | kCollideFlame | kCollideTotem;
        CollidableEntity** found = g_pCollisionMan->FindEntitiesInSphere(centre, me, &n, ~kSought, kDangerRadius);
        for (int32_t i = 0; i < n; ++i) {
            CollidableEntity* e = found[i];
            switch (e->GetCollisionType()) {
            case kCollideCreature:
                flags |= kFlagCreature;
                if (pNearby && man) *pNearby = man->GetPellumIndex(static_cast<Pellum*>(e));
                break;
            case kCollideBarrel: flags |= kFlagBarrel; break;
            case kCollideMine: flags |= kFlagMine; break;
            case kCollideFlame: flags |= kFlagFlame; break;
            case kCollideTotem: flags |= kFlagTotem; break;
            default: break;
            }
        }
    }
    // Sentry guns are judged by line of sight, not by the danger radius, and one that sees the
    // point is enough.
    if (g_pWeaponMan) {
        const float at[3] = {x, y, 0.0f};
        for (uint32_t i = 0; i < WeaponMan::kMaxSentryGuns; ++i) {
            const SentryGun* gun = g_pWeaponMan->GetSentryGun(i);
            if (gun && gun->IsInPlay() && gun->CanSee(at, me)) {
                flags |= kFlagSentryGun;
                break;
            }
        }
    }
    return flags;
}

// Falls off linearly from 1 at the best shot's impact to 0 at twice the weapon's outer damage
// radius. With an outer radius of 20, a point 10 away gets 1 - 10/40 = 0.75. Without a chosen shot
// there is no risk.
float AIPositionEvaluator::GetExplosionRisk(float x, float y)
{
    const AIShot& best = AIShotSearch::GetInstance()->GetBestShot();
    if (best.m_nKind < 0) return 0.0f;
    const WeaponInfo* info = g_pWeaponMan ? g_pWeaponMan->GetWeaponInfo(best.m_nKind) : nullptr;
    const float r = info ? 2.0f * info->m_Round.m_fOuterDamageRadius : 0.0f;
    const float dx = x - best.m_vImpact[0], dy = y - best.m_vImpact[1], dz = best.m_vImpact[2];
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    return r > 0.0f && d < r ? 1.0f - d / r : 0.0f;
}

// Averages 20 columns spaced 2 apart, from 19 left to 19 right of x. Lower cover and nearer
// columns count more: a length of 10 one unit aside gives 0.8 * 0.953, or about 0.038 after the
// division by 20. Lengths up to 5.5 add nothing.
float AIPositionEvaluator::GetOverheadCover(float x, float y)
{
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    if (!land) return 0.0f;
    float sum = 0.0f;
    for (int32_t j = 0; j < 20; ++j) {
        const float column = x - 19.0f + 2.0f * float(j);
        const float l = land->GetOverheadCover(column, y + 5.5f, 50.0f);
        if (l > 5.5f) sum += (1.0f - l / 50.0f) * ((1.0f - std::fabs(x - column) / 19.0f) * 0.9f + 0.1f);
    }
    return sum / 20.0f;
}

// Adds each term to both its slot in parts and the total. s is the signed change in drowning risk
// from the caller, and the highest thought code wins.
float AIPositionEvaluator::ApplyPositionWeights(float* parts, int32_t outcome, uint32_t flags, int32_t nearby, float s,
                                                uint32_t* pThought) const
{
    const float* w = GetWeights();
    float total = 0.0f;
    auto add = [&](uint32_t k, float v, uint32_t thought) {
        parts[k] += v;
        total += v;
        *pThought = std::max(*pThought, thought);
    };
    add(kSuddenDeathRisk, w[kSuddenDeathRisk] * s, 0);
    if (outcome == kOutcomeDrowning) add(kDangerOfDrowning, w[kDangerOfDrowning], kThinkWater);
    if (outcome == kOutcomeFalling) add(kDangerOfFalling, w[kDangerOfFalling], kThinkCliff);
    if (flags & kFlagBarrel) add(kCloseToBarrel, w[kCloseToBarrel], kThinkBarrel);
    if (flags & kFlagMine) add(kCloseToMine, w[kCloseToMine], kThinkMine);
    if (flags & kFlagFlame) add(kCloseToFlame, w[kCloseToFlame], 0);
    if (flags & kFlagMagnet) add(kCloseToMagnet, w[kCloseToMagnet], 0);
    if (flags & kFlagSentryGun) add(kCloseToSentryGun, w[kCloseToSentryGun], 0);
    const PellumMan* man = PellumMan::GetInstance();
    const Pellum* other = man && nearby >= 0 ? man->GetPellum(uint32_t(nearby)) : nullptr;
    if ((flags & kFlagCreature) && other && other->GetHealth() > 0) {
        if (!Enemies(Creature(), other)) add(kCloseToTeammate, w[kCloseToTeammate], 0);
        // A neighbour about to die explodes.
        if (other->GetPendingDamage() >= other->GetHealth()) add(kExplosionRisk, w[kExplosionRisk], 0);
    }
    return total;
}

float AIPositionEvaluator::CrateScore(float* parts, uint32_t crates, uint32_t* pThought) const
{
    const float* w = GetWeights();
    float total = 0.0f;
    auto add = [&](uint32_t k, float v) {
        parts[k] += v;
        total += v;
        *pThought = std::max(*pThought, uint32_t(kThinkCrate));
    };
    if (crates & kFlagHealthCrate) {
        const Pellum* me = Creature();
        const int32_t health = me ? me->GetHealth() : 100;
        // Missing health raises the value: at 40 health and the default weight the crate is worth
        // 20 + 60 = 80.
        add(kHealthCrate, w[kHealthCrate] + (health < 100 ? float(100 - health) : 0.0f));
    }
    if (crates & kFlagWeaponCrate) add(kWeaponCrate, w[kWeaponCrate]);
    if (crates & kFlagUtilityCrate) add(kUtilityCrate, w[kUtilityCrate]);
    return total;
}

// Clears what the last pass left, because most terms are added to the parts and would otherwise
// pile up.
void AIPositionEvaluator::BeginPass()
{
    for (int32_t i = 0; i < m_Table.nCount; ++i) {
        m_aInfo[i].fScore = 0.0f;
        std::fill(std::begin(m_aInfo[i].afParts), std::end(m_aInfo[i].afParts), 0.0f);
    }
}

// Ties keep the lower index, so the creature stays at node 0 unless another node scores strictly
// higher. An empty table also yields 0, which IsValidTable accepts.
void AIPositionEvaluator::EndPass(uint32_t thought)
{
    int32_t best = 0;
    for (int32_t i = 1; i < m_Table.nCount; ++i)
        if (m_aInfo[i].fScore > m_aInfo[best].fScore) best = i;
    m_Table.nBest = best;
    if (thought != 0)
        if (Pellum* p = Creature()) p->ShowThought(thought);
}

void AIPositionEvaluator::ScoreForShooting()
{
    BeginPass();
    uint32_t thought = 0;
    for (int32_t i = 0; i < m_Table.nCount; ++i) {
        NodeInfo& n = m_aInfo[i];
        n.fScore = ApplyPositionWeights(n.afParts, n.nOutcome, n.uFlags, n.nNearby, 0.0f, &thought);
    }
    EndPass(thought);
}

// Weighs nothing but the coming explosion. fStartRisk keeps the start node's weighted score, so it
// is negative under the default weight: a risk of 0.75 gives -750.
void AIPositionEvaluator::ScoreForQuickRetreat()
{
    BeginPass();
    uint32_t thought = 0;
    const float w = GetWeights()[kExplosionRisk];
    for (int32_t i = 0; i < m_Table.nCount; ++i) {
        const float risk = GetExplosionRisk(m_Table.aNodes[i].fX, m_Table.aNodes[i].fY);
        if (risk > 0.0f) {
            m_aInfo[i].afParts[kExplosionRisk] = m_aInfo[i].fScore = w * risk;
            thought = kThinkAlert;
        }
    }
    m_Table.fStartRisk = m_Table.nCount > 0 ? m_aInfo[0].fScore : 0.0f;
    EndPass(thought);
}

void AIPositionEvaluator::ScoreForRetreat()
{
    BeginPass();
    uint32_t thought = 0;
    const Pellum* me = Creature();
    const float r0 = GetDrowningRisk(me ? me->GetPosition()[1] : 0.0f);
    const float* w = GetWeights();
    for (int32_t i = 0; i < m_Table.nCount; ++i) {
        NodeInfo& n = m_aInfo[i];
        const Node& node = m_Table.aNodes[i];
        const float r = GetDrowningRisk(node.fY), m = std::max(r, r0);
        // The change in risk against the present height is scaled by the cube of the larger risk,
        // so it matters little until drowning is near. Going from 0.5 to 0.25 gives -0.25 * 0.125
        // = -0.031, which the default weight of -50 turns into a gain of about 1.6.
        n.fScore = ApplyPositionWeights(n.afParts, n.nOutcome, n.uFlags, n.nNearby, (r - r0) * m * m * m, &thought);
        const float cover = GetOverheadCover(node.fX, node.fY);
        n.afParts[kOverheadCover] += w[kOverheadCover] * cover;
        n.fScore += w[kOverheadCover] * cover;
        if (cover > 0.0f) thought = std::max(thought, uint32_t(kThinkCover));
        const float risk = GetExplosionRisk(node.fX, node.fY);
        n.afParts[kExplosionRisk] += w[kExplosionRisk] * risk;
        n.fScore += w[kExplosionRisk] * risk;
        // Set outright rather than by maximum, so it replaces any thought collected so far; crates
        // and later nodes can still raise it.
        if (risk > 0.0f) thought = kThinkAlert;
        n.fScore += CrateScore(n.afParts, n.uFlags, &thought);
    }
    EndPass(thought);
}

void AIPositionEvaluator::ScoreForCrates()
{
    BeginPass();
    uint32_t thought = 0;
    for (int32_t i = 0; i < m_Table.nCount; ++i) m_aInfo[i].fScore = CrateScore(m_aInfo[i].afParts, m_aInfo[i].uFlags, &thought);
    EndPass(thought);
}

// Rates the target point of the shot's move with the same terms as a node, plus ammunition and
// newly visible targets. It overwrites m_fScore, so anything else that counts towards the score
// must be added afterwards.
void AIPositionEvaluator::ScoreShotPosition(AIShot* shot)
{
    const float* w = GetWeights();
    float parts[kWeights] = {};
    uint32_t thought = 0;
    int32_t nearby = -1;
    const uint32_t flags = GetDangerFlags(shot->m_fTargetX, shot->m_fTargetY, &nearby);
    Pellum* me = Creature();
    const float r0 = GetDrowningRisk(me ? me->GetPosition()[1] : 0.0f), r = GetDrowningRisk(shot->m_fTargetY);
    const float m = std::max(r, r0);
    float total = ApplyPositionWeights(parts, kOutcomeNone, flags, nearby, (r - r0) * m * m * m, &thought);
    total += CrateScore(parts, shot->m_uCrates, &thought);
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (teams && me) {
        const uint32_t team = uint32_t(me->GetTeam());
        const float own = float(teams->GetTeamHealth(team)), enemy = float(teams->GetEnemyHealth(team));
        // A negative kind is read as kind 0 to keep the index valid.
        const int32_t ammo = teams->GetAmmo(team, uint32_t(std::max(shot->m_nKind, 0)));
        const float low = w[kLowAmmo] * WeaponPicker::GetLowAmmoScale(ammo, r, own, enemy);
        parts[kLowAmmo] += low;
        total += low;
    }
    // A target that comes into view from where the move ends.
    const AIShotSearch* search = AIShotSearch::GetInstance();
    // The shooter's position stands in when the shot names no node of the table, as
    // GetNodePosition then leaves both values untouched.
    float nx = shot->m_fShooterX, ny = shot->m_fShooterY;
    GetNodePosition(shot->m_nNode, &nx, &ny);
    const float from[2] = {nx, ny}, to[2] = {shot->m_fTargetX, shot->m_fTargetY};
    float distance = 0.0f;
    // Counts when nothing is visible from the node, something is from the target point, and the
    // reported distance exceeds 400.
    if (!search->FindVisibleTarget(from, nullptr) && search->FindVisibleTarget(to, &distance) && distance > 400.0f) {
        parts[kNewVisibleTarget] += w[kNewVisibleTarget];
        total += w[kNewVisibleTarget];
    }
    if (shot->m_nKind == 42) {
        const float cover = GetOverheadCover(shot->m_fTargetX, shot->m_fTargetY);
        parts[kOverheadCover] += w[kOverheadCover] * cover;
        total += w[kOverheadCover] * cover;
        if (cover > 0.0f) thought = std::max(thought, uint32_t(kThinkCover));
    }
    shot->m_fPositionScore = total;
    shot->m_fScore = total;
    if (thought != 0 && me) me->ShowThought(thought);
}

bool AIPositionEvaluator::GetNodePosition(int32_t node, float* pX, float* pY) const
{
    if (!IsNode(node)) return false;
    *pX = m_Table.aNodes[node].fX;
    *pY = m_Table.aNodes[node].fY;
    return true;
}

// An index outside the table answers like the start node, so a walk up the parents ends there too.
int32_t AIPositionEvaluator::GetNodeMove(int32_t node) const { return IsNode(node) ? m_Table.aNodes[node].nMove : kMoveStart; }

int32_t AIPositionEvaluator::GetNodeParent(int32_t node) const { return IsNode(node) ? m_Table.aNodes[node].nParent : -1; }

// Accepts a parent only if it is already in the table, or -1 for a root, which maintains the order
// IsValidTable checks.
bool AIPositionEvaluator::AddNode(float x, float y, int32_t move, int32_t parent)
{
    if (m_Table.nCount >= kMaxNodes || parent < -1 || parent >= m_Table.nCount) return false;
    m_Table.aNodes[m_Table.nCount++] = {x, y, move, parent};
    return true;
}

// Checks counts, indices and move codes, but not coordinates. With no nodes, nBest must be 0.
bool AIPositionEvaluator::IsValidTable(const Table& t)
{
    if (t.nCount < 0 || t.nCount > kMaxNodes || t.nBest < 0 || t.nBest >= std::max(t.nCount, 1) || t.nStepsLeft < 0)
        return false;
    // Parents come before their children, so a walk up the chain always ends.
    for (int32_t i = 0; i < t.nCount; ++i) {
        const Node& n = t.aNodes[i];
        if (n.nMove < kMoveStart || n.nMove > kMaxMove || n.nParent < -1 || n.nParent >= i) return false;
    }
    return true;
}
