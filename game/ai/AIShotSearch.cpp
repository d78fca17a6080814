/*
 * Finds the computer player's shot by trying candidates kind by kind and keeping the highest
 * scoring one in m_Best. BuildTargetList and ResetBestShot come first; then BeginWeapon prepares a
 * kind's first candidate and StepWeapon is called until it returns true, a false meaning that the
 * kind has more work. NextCandidate fills m_Trial, SetupTrial copies it into m_Record and places
 * the phantom, StepTrial carries the flight on over as many calls as it needs, and EvaluateTrial
 * turns the recorded hits into a score. Rope and jetpack go through a path planner instead, and a
 * few kinds are scored by the position evaluator alone. Random draws come from the shared logic
 * generator or the computer player's own, so adding, dropping or reordering a draw changes all
 * later ones.
 */
#include "game/ai/AIShotSearch.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/actors/WeaponMan.h"
#include "game/actors/crates/Crate.h"
#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/Weapon.h"
#include "game/actors/weapon/WeaponInfo.h"
#include "game/actors/weapon/WeaponPicker.h"
#include "game/actors/weapon/direct/SentryGun.h"
#include "game/ai/AIDebugPrintf.h"
#include "game/ai/AIMan.h"
#include "game/ai/AIPositionEvaluator.h"
#include "game/ai/AIRopeMan.h"
#include "game/ai/AStarMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogicShared.h"
#include "game/framework/ParserMan.h"
#include "game/match/MatchLink.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/CollisionRecord.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "game/world/landscape/BaseLandscape.h"
#include "src/app/AppRandom.h"
#include "src/core/math/XMath.h"

namespace {

constexpr float kDegrees = 0.017453292f, kRadians = 57.29578f;
// Added to a target's y, so that shots are aimed above the creature's position point: a creature
// at y 100 is aimed at y 105.
constexpr float kAimRaise = 5.0f;
constexpr float kWindStrength = 150.0f;  // the physics' wind acceleration per unit of wind
// Stands in for the physics' gravity while there is no collision manager; negative is downwards.
constexpr float kNormalGravity = -200.0f;
// Random aims tried for one candidate before the whole kind is given up.
constexpr int32_t kMaxDraws = 51;
// Limits finished candidates for the boomerang and the relocations, but node and target pairs,
// counting those refused, for shotgun and Uzi.
constexpr int32_t kMaxStraightCandidates = 21;
// Twice a creature's half width: a creature closer in x stands inside the swing.
constexpr float kMeleeReach = 2.0f;

// Kinds scored where they leave the creature or at once, without a flight.
bool IsEvaluatedAtOnce(int32_t kind) { return kind == 34 || kind == 40 || kind == 42; }
// Kinds set down on a node and scored there as a trial that hit nothing.
bool IsSetDown(int32_t kind) { return kind == 23 || kind == 36; }
// A node's flags above its crates are its dangers.
constexpr uint32_t kCrateFlags = 7u;
// The electromagnet counts the creatures whose squared distance is below this.
constexpr float kMagnetReach2 = 400.0f;

// The movement utilities' targets: crates and free spots at least this far from the creature,
// the spots from this many draws of a surface point, each with this clearance.
constexpr float kRelocationDistance = 80.0f;
constexpr int32_t kSurfacePointDraws = 5;
constexpr uint32_t kSurfacePointTries = 100;
constexpr float kSurfacePointClearance = 10.0f;
// The crate lists searched for targets, and the crate each stands for.
constexpr int32_t kCrateLists[] = {kCrateWeapon, kCrateUtility, kCrateHealth};
// Runs parallel to kCrateLists: NextRelocation uses one index for both, so the two must keep the
// same order.
constexpr uint32_t kCrateListFlags[] = {AIPositionEvaluator::kFlagWeaponCrate, AIPositionEvaluator::kFlagUtilityCrate,
                                        AIPositionEvaluator::kFlagHealthCrate};
// Sizes the array in PickRandomCrate and is also the candidate number at which NextRelocation
// turns from crates to a surface spot.
constexpr int32_t kCrateTargets = int32_t(std::size(kCrateLists) * CrateMan::kSlots);
// The rope hooks over a point this far above the target, and the jetpack starts this far above
// the creature; the teleport lands this far above its target.
constexpr float kRopeTargetRaise = 10.0f, kJetpackStartRaise = 10.0f, kTeleportTargetRaise = 3.0f;

// In play, neither gone nor being removed.
bool IsActiveCrate(const Crate* c) { return c && (c->GetCrateFlags() & (CF_IN_PLAY | CF_GONE | CF_REMOVING)) == CF_IN_PLAY; }
// The boomerang aims at a crate for this many of its first candidates, and a crate it takes on
// the way scores when it lies this far from the thrower.
constexpr int32_t kCrateAims = 5;
constexpr float kCrateCollectDistance = 80.0f;

float Distance(const float* a, float x, float y)
{
    const float dx = x - a[0], dy = y - a[1];
    return std::sqrt(dx * dx + dy * dy);
}

float Gravity() { return g_pCollisionMan ? g_pCollisionMan->GetGravity()[1] : kNormalGravity; }

// The phantom counts as a creature because it stands in for the shooter during a trial, and a
// blast on it must be scored.
bool IsCreatureType(uint32_t type) { return type == kCollideCreature || type == kCollidePhantom; }

// Without team logic two creatures are enemies when their team numbers differ, and a null on
// either side gives false.
bool Enemies(const Pellum* a, const Pellum* b)
{
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (teams) return teams->AreEnemies(a, b);
    return a && b && a->GetTeam() != b->GetTeam();
}

// Takes null, which ScoreSetDown relies on when it passes empty manager slots. The phantom is
// refused, so it does not become a target.
bool InPlay(const Pellum* p)
{
    return p && !p->IsPhantom() && p->GetHealth() > 0 && !(p->GetStateWord() & 0x1000u);
}

// The users below scale the result as a fraction from 0 to 1.
float Draw() { return LogicRandomFloat("AIShotSearch"); }
uint32_t DrawU32() { return LogicRandomU32("AIShotSearch"); }
// A draw of the computer player's own saved generator (the logic's while there is none).
uint32_t OwnDrawU32()
{
    AIMan* ai = AIMan::GetInstance();
    return ai ? ai->GetRandom().Next() : DrawU32();
}

}  // namespace

// Entry k is read into weight k, so this order must match the defaults below and the indices the
// scoring uses. The last two weights have no key and keep their defaults unless SetWeight changes
// them.
const char* const AIShotSearch::s_apWeightKeys[kKeyedWeights] = {
    "PellumDamageScore", "NearMissScore", "PellumDiedScore", "BarrelHitBonus", "CrateHitBonus", "FlameBonus",
    "SentryGunHitBonus", "HumanPellumBonus", "StrongestTeamBonus", "FriendlyPellumPenalty", "RevengeBonus",
    "FriendlyRevengeBonus", "BullyBonus", "LowAmmoPenalty", "LongshotPenalty", "BouncesPenalty",
    "CheekyBastardPenalty", "BendyPenalty", "RangePenalty", "LandVolumePenalty", "CrateCollectScore",
    "PellumDrownedScore", "MinefieldScore", "SentryGunScore", "ElectromagnetScore", "DangerPenalty", "ScoreError",
    "MaxAimError", "MinAimError", "TimeOut"};

// Penalties carry their own minus sign and are added to a score. The land volume weight is the
// exception: it is positive, and EvaluateTrial subtracts it.
const float AIShotSearch::s_afDefaultWeights[kWeights] = {
    1.0f, 0.01f, 150.0f, 20.0f, 10.0f, 10.0f, 20.0f, 1.0f, 0.5f, -3.0f, 0.5f, 0.0f, 0.0f, -12.0f, -0.5f, -0.5f,
    -0.5f, -0.1f, -0.1f, 0.01f, 20.0f, 150.0f, 40.0f, 10.0f, 0.0f, -40.0f, 0.1f, 2.0f, 0.0f, 8.0f, 40.0f, 0.0f};

AIShotSearch::AIShotSearch() { LoadPersonalities(); }

AIShotSearch* AIShotSearch::GetInstance()
{
    static AIShotSearch* s_pSearch = new AIShotSearch;  // kept for the whole run
    return s_pSearch;
}

// The defaults go in first, and without a parser manager they are all a personality gets. The
// constructor calls this, so the parser manager has to exist before the first GetInstance for the
// files to count.
void AIShotSearch::LoadPersonalities()
{
    for (int32_t i = 0; i < kPersonalities; ++i) {
        std::copy(std::begin(s_afDefaultWeights), std::end(s_afDefaultWeights), m_afWeights[i]);
        if (!g_pParserMan) continue;
        // The keys are registered anew for each personality because each registration carries the
        // address of that personality's own row.
        for (uint32_t k = 0; k < kKeyedWeights; ++k) g_pParserMan->AddFloatKey(s_apWeightKeys[k], &m_afWeights[i][k], 1);
        g_pParserMan->ParseFile(kFirstPersonalitySlot + uint32_t(i));
    }
}

// An index out of range gets the weights of personality 0, so the result is not null.
const float* AIShotSearch::GetWeights(int32_t personality) const
{
    return m_afWeights[personality >= 0 && personality < kPersonalities ? personality : 0];
}

// The limit is kWeights, not kKeyedWeights, so the weights without a key can be set here too. A
// bad index is ignored.
void AIShotSearch::SetWeight(int32_t personality, uint32_t key, float value)
{
    if (personality >= 0 && personality < kPersonalities && key < kWeights) m_afWeights[personality][key] = value;
}

const float* AIShotSearch::GetWeights() const
{
    const AIMan* ai = AIMan::GetInstance();
    return GetWeights(ai ? ai->GetPersonalityIndex() : 0);
}

// Without a computer player this is the selected creature. It can be null, and callers check for
// that where they read from it.
Pellum* AIShotSearch::Shooter() const
{
    const AIMan* ai = AIMan::GetInstance();
    if (ai) return ai->GetControlledPellum();
    const PellumMan* man = PellumMan::GetInstance();
    return man ? man->GetSelectedPellum() : nullptr;
}

// Positions are copied when the list is built, so it has to be rebuilt once creatures have moved.
// The creature pointers are borrowed. Creatures beyond kMaxTargets are left out in slot order.
bool AIShotSearch::BuildTargetList(Pellum* pShooter)
{
    m_nTargets = 0;
    const PellumMan* man = PellumMan::GetInstance();
    if (!man || !pShooter) return false;
    for (uint32_t i = 0; i < PellumMan::kMaxPellums && m_nTargets < kMaxTargets; ++i) {
        Pellum* p = man->GetPellum(i);
        if (!p || p == pShooter || !InPlay(p)) continue;
        const bool enemy = Enemies(pShooter, p);
        AIDebugPrintf("\n pTeamLogic->AreEnemies(pAIPellum = %s, pPellum = %s) == %d", pShooter->m_Name.c_str(),
                      p->m_Name.c_str(), int(enemy));
        if (!enemy) continue;
        m_aTargets[m_nTargets++] = {p, p->GetPosition()[0], p->GetPosition()[1] + kAimRaise};
    }
    return m_nTargets > 0;
}

// The cleared shot scores 0, which is the mark a flown shot has to beat. The seed costs one logic
// draw.
void AIShotSearch::ResetBestShot()
{
    m_Best = AIShot{};
    m_Best.m_uSeed = DrawU32();
}

// Returns true when the kind has nothing to try, the same sense as StepWeapon's "over". The
// counter starts at -1 because NextCandidate raises it before use, so the first candidate is
// number 0.
bool AIShotSearch::BeginWeapon(int32_t kind)
{
    m_nCandidate = -1;
    m_nSecond = 0;
    m_nNode = 0;
    m_nFinished = 0;
    if (NextCandidate(kind)) return false;
    m_Trial.m_nKind = -1;  // no candidate left over for the kind's steps
    return true;
}

// Finishes at most one candidate a call and prepares the next one in the same call. True ends the
// kind.
bool AIShotSearch::StepWeapon(int32_t kind)
{
    ++m_nSteps;
    if (m_Trial.m_nKind != kind) return true;  // no candidate prepared for the kind
    if (IsEvaluatedAtOnce(kind)) {
        EvaluateByPosition();
    } else if (IsSetDown(kind)) {
        EvaluateTrial();
    } else if (kind == 37 || kind == 39) {
        AIPathPlanner* planner = kind == 37 ? static_cast<AIPathPlanner*>(AIRopeMan::GetInstance()) : AStarMan::GetInstance();
        // Leaving here keeps m_Trial as it is, so the next call goes on with the same search.
        if (!StepPathPlanner(planner)) return false;
    } else if (!StepTrial()) {
        return false;
    }
    // Counts only candidates that were carried through. The caps on randomly drawn kinds read this
    // number, so aims thrown away by SolveBallistic do not use them up.
    ++m_nFinished;
    if (NextCandidate(kind)) return false;
    m_Trial.m_nKind = -1;
    return true;
}

// Clears everything, so each case must set all it needs afterwards. A seed is drawn and a serial
// used even for a candidate that is then rejected, and any planning in progress is forgotten.
void AIShotSearch::StartCandidate(int32_t kind)
{
    m_Trial = AIShot{};
    m_Trial.m_uSeed = DrawU32();
    m_Trial.m_uSerial = ++m_uSerial;
    m_Trial.m_nKind = kind;
    m_bPlanning = false;
}

// A node without a position returns false and leaves m_Trial untouched. Raised puts the origin at
// the creature's centre height, for shots that leave its body; unraised keeps the node's own
// point, for things set down and for strikes.
bool AIShotSearch::NodePoint(int32_t node, bool raised)
{
    float x, y;
    if (!AIPositionEvaluator::GetInstance()->GetNodePosition(node, &x, &y)) return false;
    const Pellum* me = Shooter();
    m_Trial.m_nNode = node;
    m_Trial.m_fShooterX = x;
    m_Trial.m_fShooterY = raised ? y + (me ? me->GetCentreHeight() : 2.5f) : y;
    // Only the crate bits are taken over; the node's danger bits are read from the node itself
    // when the trial is scored.
    m_Trial.m_uCrates = AIPositionEvaluator::GetInstance()->GetNodeInfo(node).uFlags & 7u;
    return true;
}

// The count is tested first because it is the divisor of the modulo.
bool AIShotSearch::RandomNode(bool raised)
{
    const int32_t n = AIPositionEvaluator::GetInstance()->GetNodeCount();
    if (n <= 0) return false;
    return NodePoint(int32_t(DrawU32() % uint32_t(n)), raised);
}

// Without a creature manager the point is still set, but the shot names no creature.
void AIShotSearch::AimAt(const Target& t)
{
    m_Trial.m_fTargetX = t.fX, m_Trial.m_fTargetY = t.fY;
    const PellumMan* man = PellumMan::GetInstance();
    m_Trial.m_nTargetPellum = man ? man->GetPellumIndex(t.pPellum) : -1;
}

bool AIShotSearch::RandomTarget()
{
    if (m_nTargets <= 0) return false;
    AimAt(m_aTargets[DrawU32() % uint32_t(m_nTargets)]);
    return true;
}

// Favours aims above 10 degrees when the kind may aim that low. With limits of -90 and 90, nine
// draws in ten fall between 10 and 90 and the tenth between -90 and 10; a kind whose lowest angle
// is 20 is drawn evenly over its range. The choice of band is drawn before the angle.
float AIShotSearch::RandomAngle(int32_t kind) const
{
    const WeaponInfo* info = g_pWeaponMan ? g_pWeaponMan->GetWeaponInfo(kind) : nullptr;
    float lo = info ? std::max(info->m_fMinAimAngle, -90.0f) : -90.0f;
    float hi = info ? std::min(info->m_fMaxAimAngle, 90.0f) : 90.0f;
    if (!info || info->m_fMinAimAngle <= 10.0f) {
        if (DrawU32() % 10 != 0) lo = 10.0f;
        else hi = 10.0f;
    }
    return lo + Draw() * (hi - lo);
}

// True means m_Trial is ready and, for kinds that fly, that SetupTrial has run. Randomly drawn
// kinds stop on m_nFinished; the others walk through m_nCandidate. Their loops leave the counter
// on the candidate used, so the increment here moves to the next one on the following call.
bool AIShotSearch::NextCandidate(int32_t kind)
{
    AIPositionEvaluator* eval = AIPositionEvaluator::GetInstance();
    const int32_t nodes = eval->GetNodeCount();
    ++m_nCandidate;
    switch (kind) {
    case 0: case 31:  // Bazooka, petrol bomb: random aims that reach a target
        if (m_nFinished >= 51) return false;
        // A drawn direction often has no launch speed that reaches the target, so several are
        // tried. If all of them fail the kind ends, even when fewer than 51 shots have flown.
        for (int32_t draw = 0; draw < kMaxDraws; ++draw) {
            StartCandidate(kind);
            if (!RandomNode(true) || !RandomTarget()) return false;
            m_Trial.m_nFacing = int32_t(DrawU32() & 1u);
            m_Trial.m_fAngle = RandomAngle(kind);
            if (SolveBallistic(&m_Trial)) {
                SetupTrial();
                return true;
            }
        }
        return false;
    case 28:  // boomerang: random aims that reach a target or, for the first few, a crate
        if (m_nFinished >= kMaxStraightCandidates || nodes <= 0 || m_nTargets <= 0) return false;
        for (int32_t draw = 0; draw < kMaxDraws; ++draw) {
            StartCandidate(kind);
            m_Trial.m_bFollowUp = 1;
            NodePoint(int32_t(OwnDrawU32() % uint32_t(nodes)), true);
            m_Trial.m_nFacing = int32_t(OwnDrawU32() & 1u);
            AimAt(m_aTargets[OwnDrawU32() % uint32_t(m_nTargets)]);
            // The creature is drawn above even when a crate then replaces it. The index is cleared
            // so that the shot does not name a creature it is not aimed at.
            if (m_nCandidate < kCrateAims && PickRandomCrate(&m_Trial.m_fTargetX, &m_Trial.m_fTargetY))
                m_Trial.m_nTargetPellum = -1;
            m_Trial.m_fAngle = RandomAngle(kind);
            if (SolveBallistic(&m_Trial)) {
                SetupTrial();
                return true;
            }
        }
        return false;
    case 1: {  // homing missile
        if (m_nFinished >= 13) return false;
        StartCandidate(kind);
        if (!RandomNode(true) || !RandomTarget()) return false;
        m_Trial.m_nFacing = int32_t(DrawU32() & 1u);
        const WeaponInfo* info = g_pWeaponMan ? g_pWeaponMan->GetWeaponInfo(kind) : nullptr;
        const float top = info ? info->m_fMaxAimAngle : 90.0f;
        // Launched steeply, between 60 degrees and the kind's highest angle, with a free power: no
        // ballistic solution is asked for here.
        m_Trial.m_fAngle = 60.0f + Draw() * (top - 60.0f);
        m_Trial.m_fPower = Draw();
        SetupTrial();
        return true;
    }
    case 2: case 3: case 4: case 18:  // thrown with a fuse
        if (m_nFinished >= 31) return false;
        StartCandidate(kind);
        m_Trial.m_nFacing = int32_t(DrawU32() & 1u);
        m_Trial.m_fAngle = RandomAngle(kind);
        // Power stays below 0.7 of the range, and the fuse drawn next is 1 to 5 seconds. No target
        // is chosen, so the score rests on whatever the flight hits.
        m_Trial.m_fPower = 0.7f * Draw();
        m_Trial.m_nFuse = 1 + int32_t(DrawU32() % 5);
        if (!RandomNode(true)) return false;
        SetupTrial();
        return true;
    case 5: case 13:  // dynamite, mine: dropped beside a creature
        // Walks the nodes in order and passes over those without a creature nearby, so each
        // suitable node gives one candidate.
        for (; m_nCandidate < nodes; ++m_nCandidate) {
            if (!(eval->GetNodeInfo(m_nCandidate).uFlags & AIPositionEvaluator::kFlagCreature)) continue;
            StartCandidate(kind);
            NodePoint(m_nCandidate, true);
            m_Trial.m_nFacing = int32_t(DrawU32() & 1u);
            m_Trial.m_bFollowUp = 1;
            SetupTrial();
            return true;
        }
        return false;
    case 9: case 11: case 29:  // fire punch, prod, bat: at a creature close by, both ways
    case 10: case 15:          // dragon ball, kamikaze: at a target level with the node
        // One number holds node and facing: candidate 7 is node 3 facing right, candidate 6 the
        // same node facing left.
        for (; m_nCandidate < 2 * nodes; ++m_nCandidate) {
            const int32_t node = m_nCandidate / 2, facing = m_nCandidate % 2;
            float x, y;
            eval->GetNodePosition(node, &x, &y);
            const AIPositionEvaluator::NodeInfo& info = eval->GetNodeInfo(node);
            bool worth = false;
            if (kind == 9 || kind == 11 || kind == 29) {
                const Pellum* close = (info.uFlags & AIPositionEvaluator::kFlagCreature) && info.nNearby >= 0
                                          ? PellumMan::GetInstance()->GetPellum(uint32_t(info.nNearby))
                                          : nullptr;
                // The side is not compared with the facing, so a creature close by gives a
                // candidate for each way. One standing nearly on the node is passed over.
                worth = close && std::fabs(close->GetPosition()[0] - x) > kMeleeReach;
            } else {
                // One target is enough: within 10 of the node's height and on the side faced. A
                // target at y 105 suits a node at y 98, but not one at y 90.
                for (int32_t t = 0; t < m_nTargets && !worth; ++t)
                    worth = std::fabs(m_aTargets[t].fY - y) < 10.0f && (facing == 1 ? m_aTargets[t].fX > x : m_aTargets[t].fX < x);
            }
            if (!worth) continue;
            StartCandidate(kind);
            NodePoint(node, true);
            m_Trial.m_nFacing = facing;
            // The kamikaze is the one kind here whose victim is not followed after the hit.
            m_Trial.m_bFollowUp = kind != 15;
            SetupTrial();
            return true;
        }
        return false;
    case 6: case 21: case 35: case 17: case 20:  // strikes: one per target
    case 30:                                     // super sheep: one per target, from the hand
        if (m_nCandidate >= m_nTargets) return false;
        StartCandidate(kind);
        // Node 0 is where the creature stands. Without any nodes NodePoint fails and the kind
        // ends.
        if (!NodePoint(0, kind == 30)) return false;
        AimAt(m_aTargets[m_nCandidate]);
        if (kind == 30) m_Trial.m_nFacing = int32_t(OwnDrawU32() & 1u);
        SetupTrial();
        return true;
    case 7: case 8:  // shotgun, Uzi: aimed straight from each node at each target
        // Pairs are numbered node by node: with 4 targets, candidate 9 is node 2 and target 1, and
        // the cap of 21 is reached at node 5. Without targets the bound is 0, so the divisions by
        // m_nTargets are not reached.
        for (; m_nCandidate < std::min(nodes * m_nTargets, kMaxStraightCandidates); ++m_nCandidate) {
            StartCandidate(kind);
            if (!NodePoint(m_nCandidate / m_nTargets, true)) return false;
            AimAt(m_aTargets[m_nCandidate % m_nTargets]);
            if (AimStraight(&m_Trial)) {
                SetupTrial();
                return true;
            }
        }
        return false;
    case 14: case 33:  // sheep, buffalo: every third node, both facings
        // Candidates 4 and 5 both stand on node 6, facing left and then right.
        if (3 * (m_nCandidate / 2) >= nodes) return false;
        StartCandidate(kind);
        NodePoint(3 * (m_nCandidate / 2), true);
        m_Trial.m_nFacing = m_nCandidate % 2;
        m_Trial.m_nFuse = 5;
        SetupTrial();
        return true;
    case 34: case 42: {  // Vorsheen, skip go: one per node, scored where the creature stands
        if (m_nCandidate >= nodes) return false;
        StartCandidate(kind);
        const Pellum* me = Shooter();
        if (!me) return false;
        float x, y;
        eval->GetNodePosition(m_nCandidate, &x, &y);
        m_Trial.m_nNode = m_nCandidate;
        m_Trial.m_fShooterX = me->GetPosition()[0], m_Trial.m_fShooterY = me->GetPosition()[1];
        // The node goes in as the target while the origin stays at the creature, unlike the kinds
        // that fire from a node.
        m_Trial.m_fTargetX = x, m_Trial.m_fTargetY = y;
        m_Trial.m_uCrates = eval->GetNodeInfo(m_nCandidate).uFlags & 7u;
        return true;
    }
    case 23: case 36:  // sentry gun on a node without danger, electromagnet on any node
        for (; m_nCandidate < nodes; ++m_nCandidate) {
            // Any flag left once the crate bits are masked out rules the node out for a sentry
            // gun. The electromagnet skips this test.
            if (kind == 23 && (eval->GetNodeInfo(m_nCandidate).uFlags & ~kCrateFlags)) continue;
            StartCandidate(kind);
            NodePoint(m_nCandidate, false);
            // SetupTrial, which would clear the record, is not called for these kinds. Without
            // this, EvaluateTrial would score the hits of the flight before.
            m_Record = AIShotTrial{};
            return true;
        }
        return false;
    case 37: case 39: case 40: return NextRelocation(kind);  // rope, jetpack, teleport
    default: return false;  // not tried
    }
}

// Picks evenly among the active crates far enough from the shooter. With none it returns false,
// leaves the outputs alone and makes no draw.
bool AIShotSearch::PickRandomCrate(float* pX, float* pY) const
{
    const Pellum* me = Shooter();
    if (!me || !g_pCrateMan) return false;
    const Crate* found[kCrateTargets];
    uint32_t count = 0;
    for (int32_t list : kCrateLists)
        for (int32_t slot = 0; slot < int32_t(CrateMan::kSlots); ++slot) {
            const Crate* c = g_pCrateMan->GetCrate(list, slot).get();
            if (IsActiveCrate(c) && Distance(me->GetPosition(), c->GetPosition()[0], c->GetPosition()[1]) >= kRelocationDistance)
                found[count++] = c;
        }
    if (count == 0) return false;
    const Crate* c = found[OwnDrawU32() % count];
    *pX = c->GetPosition()[0], *pY = c->GetPosition()[1];
    return true;
}

// Numbers below kCrateTargets are crate slots, and kCrateTargets itself is the surface spot. Past
// that nothing is found and the kind ends.
bool AIShotSearch::NextRelocation(int32_t kind)
{
    const Pellum* me = Shooter();
    if (!me || m_nFinished >= kMaxStraightCandidates) return false;
    const float* at = me->GetPosition();
    float x = 0, y = 0;
    uint32_t crates = 0;
    bool found = false;
    // The crates first, list after list, each far enough away.
    for (; m_nCandidate < kCrateTargets; ++m_nCandidate) {
        // The number splits into list and slot, so kSlots candidates belong to the first list
        // before the second begins.
        const int32_t list = m_nCandidate / int32_t(CrateMan::kSlots), slot = m_nCandidate % int32_t(CrateMan::kSlots);
        const QimPtr<Crate> crate = g_pCrateMan ? g_pCrateMan->GetCrate(kCrateLists[list], slot) : nullptr;
        if (!IsActiveCrate(crate.get())) continue;
        x = crate->GetPosition()[0], y = crate->GetPosition()[1];
        if (Distance(at, x, y) < kRelocationDistance) {
            AIDebugPrintf("Crate too close during relocation test\n");
            continue;
        }
        crates = kCrateListFlags[list];
        found = true;
        break;
    }
    // Reached only when the remaining crate slots are used up. The next call starts one number
    // higher and fails this test, so there is at most one surface spot.
    if (!found && m_nCandidate == kCrateTargets && g_pLandscapeMan) {
        // Then one free spot on the surface, the first of a few draws far enough away.
        for (int32_t draw = 0; draw < kSurfacePointDraws && !found; ++draw) {
            bool free = false;
            const XMath::XVector3f spot = g_pLandscapeMan->FindRandomSurfacePoint(true, kSurfacePointTries, &free, 0, 0,
                                                                                  kSurfacePointClearance);
            // A spot counts only if the landscape reported it free and it is far enough off; the
            // loop stops on that draw, so x and y are those of the accepted spot.
            found = free && Distance(at, spot.x, spot.y) > kRelocationDistance;
            x = spot.x, y = spot.y;
        }
    }
    if (!found) return false;
    StartCandidate(kind);
    m_Trial.m_nNode = 0;
    m_Trial.m_fShooterX = at[0], m_Trial.m_fShooterY = at[1];
    m_Trial.m_fTargetX = x, m_Trial.m_fTargetY = y;
    m_Trial.m_uCrates = crates;
    if (kind == 37) {
        m_Trial.m_fAngle = 90.0f;
        // The rope is shot straight up, so the angle says nothing about the direction and the
        // facing has to.
        m_Trial.m_nFacing = x > at[0] ? 1 : 0;
        m_Trial.m_fTargetY += kRopeTargetRaise;
    } else if (kind == 39) {
        m_Trial.m_fShooterY += kJetpackStartRaise;
    } else {
        m_Trial.m_fTargetY += kTeleportTargetRaise;
    }
    return true;
}

// True means that the candidate is dealt with, whether scored too low, refused, failed or stored.
// False means that the search goes on at the next call.
bool AIShotSearch::StepPathPlanner(AIPathPlanner* pPlanner)
{
    if (!m_bPlanning) {
        // Only a move to a place better than the best shot so far is worth planning.
        AIPositionEvaluator::GetInstance()->ScoreShotPosition(&m_Trial);
        // Written as a negated comparison so that a score that is not a number is dropped too.
        if (!(m_Trial.m_fScore > m_Best.m_fScore)) return true;
        // True from StartSearch is a refusal, so the planner is not asked to update.
        if (pPlanner->StartSearch(m_Trial.m_fShooterX, m_Trial.m_fShooterY, m_Trial.m_fTargetX, m_Trial.m_fTargetY))
            return true;
        m_bPlanning = true;
    }
    bool found = false;
    const bool over = pPlanner->UpdateSearch(&found);
    if (!over) return false;
    m_bPlanning = false;
    // The shot becomes the best only once the planner has kept its path, so that a chosen rope or
    // jetpack move has a path to follow.
    if (found && pPlanner->StorePath()) m_Best = m_Trial;
    return true;
}

// Copies the candidate into the record the weapon code works on. StepTrial expects flight state 0
// from here. Without a creature manager the record is still filled, and StepTrial then scores it
// unflown.
void AIShotSearch::SetupTrial()
{
    m_Record = AIShotTrial{};
    m_Record.m_nKind = m_Trial.m_nKind;
    m_Record.m_vOrigin = {m_Trial.m_fShooterX, m_Trial.m_fShooterY, 0.0f};
    m_Record.m_vTarget = {m_Trial.m_fTargetX, m_Trial.m_fTargetY, 0.0f};
    m_Record.m_fAngle = m_Trial.m_fAngle;
    m_Record.m_fPower = m_Trial.m_fPower;
    m_Record.m_nFacing = m_Trial.m_nFacing;
    m_Record.m_nFuse = m_Trial.m_nFuse;
    m_Record.m_bFollowUp = m_Trial.m_bFollowUp;
    m_Record.m_nSeed = int32_t(m_Trial.m_uSeed);
    m_nFlightState = 0;
    ++m_uFlights;
    // A trial cut off with the turn leaves its round flying: it is taken out first.
    if (g_pWeaponMan && g_pWeaponMan->GetTrialRound()) g_pWeaponMan->EndSimulationShot();
    PellumMan* man = PellumMan::GetInstance();
    if (!man) return;
    // The phantom is made ready from the shooter first and only then moved to the node and turned,
    // so the flight starts from the candidate's place and not from the shooter's.
    man->PreparePhantom(Shooter(), false);
    if (Pellum* phantom = man->GetPhantom()) {
        phantom->SetPositionXY(true, m_Trial.m_fShooterX, m_Trial.m_fShooterY);
        phantom->m_Rec.m_nFacing.v = m_Trial.m_nFacing;
    }
}

// State 0 flies the round and state 1 follows the creature it knocked back. Each call does one
// piece and returns false until the candidate has been scored.
bool AIShotSearch::StepTrial()
{
    PellumMan* man = PellumMan::GetInstance();
    if (!man || !g_pWeaponMan) {
        EvaluateTrial();
        return true;
    }
    if (m_nFlightState == 0) {
        // The phantom takes the creature's place only for the length of the SimulateShot call. The
        // switch back comes before the early return, so an unfinished flight does not leave it in
        // place between steps.
        man->SwitchToPhantom();
        const int32_t finished = g_pWeaponMan->SimulateShot(m_Record);
        man->SwitchToOriginal();
        if (!finished) return false;
        man->EndSimulation();
        // Copies three floats from the address of x, so x, y and z of m_vEnd have to lie next to
        // each other.
        std::copy(&m_Record.m_vEnd.x, &m_Record.m_vEnd.x + 3, m_Trial.m_vImpact);
        m_Trial.m_nDetonationWait = m_Record.m_nElapsed;
        m_Trial.m_nBounces = m_Record.m_nBounces;
        m_Trial.m_fDistance = m_Record.m_fDistance;
        if (m_Record.m_bFollowUp) {
            for (const AIShotTrial::Hit& hit : m_Record.m_aHits) {
                // Passes over empty entries and objects; the first creature in the list is the
                // only one followed.
                if (!hit.pEntity || !IsCreatureType(hit.pEntity->GetCollisionType())) continue;
                Pellum* p = static_cast<Pellum*>(hit.pEntity);
                const float impulse[3] = {hit.vPush.x, hit.vPush.y, hit.vPush.z};
                man->BeginBlastSimulation(p, impulse);
                m_Record.m_pKnockedBack = p;
                // The state is changed in the record and in this object together; the next
                // StepTrial call then takes the other branch. The score waits until the knocked
                // creature's end point is known.
                m_Record.m_nFollowUpState = m_nFlightState = 1;
                return false;
            }
        }
    } else {
        float at[3] = {};
        if (!man->StepBlastSimulation(at)) return false;
        m_Record.m_vKnockedBackEnd = {at[0], at[1], at[2]};
    }
    EvaluateTrial();
    return true;
}

// Turns a base value b, such as damage, into a signed score. An enemy hit for 40 that a human
// plays and that is on the strongest team gives 40 + 40 + 20 = 100 with the default weights. The
// same function weighs the knock-back, so the friend and foe rules hold there too.
float AIShotSearch::ScoreCreatureHit(bool friendly, const Pellum* c, float b) const
{
    const float* w = GetWeights();
    const TeamLogic* teams = TeamLogic::GetInstance();
    const Pellum* me = Shooter();
    const PellumMan* man = PellumMan::GetInstance();
    const int32_t index = man && c ? man->GetPellumIndex(c) : -1;
    const bool revenge = me && index >= 0 && me->m_Rec.m_nLastAttacker.v == index;
    const uint32_t t = c ? uint32_t(c->GetTeam()) : 0;
    if (friendly) {
        const float own = teams ? float(teams->GetTeamHealth(t)) : 0.0f;
        const float enemy = teams ? float(teams->GetEnemyHealth(t)) : 0.0f;
        // A team without health weighs nothing.
        const float ratio = own > 0.0f ? enemy / own : 0.0f;
        // Hurting one's own side costs more the further it is behind: with 100 health against 200,
        // a weight of -3 and b of 30, the result is 2 * -3 * 30 = -180. Survival fixes the weight
        // at -3 whatever the personality.
        const float f = TurnLogicType() == kLogicTypeSurvival ? -3.0f : w[kFriendlyPellum];
        float p = ratio * f * b;
        if (revenge) p += w[kFriendlyRevenge] * b;
        return p;
    }
    float p = b;
    if (teams && !teams->IsTeamAI(t)) p += w[kHumanPellum] * b;
    if (teams) {
        uint32_t strongest = 0;
        // The comparison is strict, so of teams with equal health the lowest numbered one counts
        // as strongest.
        for (uint32_t n = 1; n < teams->GetNumTeams(); ++n)
            if (teams->GetTeamHealth(n) > teams->GetTeamHealth(strongest)) strongest = n;
        if (teams->GetNumTeams() > 0 && t == strongest) p += w[kStrongestTeam] * b;
    }
    if (revenge) p += w[kRevenge] * b;
    if (man && me) {
        for (uint32_t i = 0; i < 16; ++i) {
            const Pellum* q = man->GetPellum(i);
            if (q && InPlay(q) && Enemies(me, q)) {
                // The bonus goes only to the first enemy in play in slot order; the loop ends
                // there whether or not that is the creature hit.
                if (q == c) p += w[kBully] * b;
                break;
            }
        }
    }
    return p;
}

// Walks from the shooter towards the target in steps of about 5 and counts the samples in solid
// land. The bazooka's path bends with wind and gravity; other kinds take the straight line. At
// most 100 samples are taken, and without a landscape the count is 0.
int32_t AIShotSearch::CountLandSamples() const
{
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    if (!land) return 0;
    const AIShot& s = m_Trial;
    float x = s.m_fShooterX, y = s.m_fShooterY, dx, dy;
    float bendX = 0, bendY = 0;
    // Equal to the loop's limit, so the early stop for straight lines does not touch the bazooka's
    // arc.
    int32_t straightSteps = 100;
    if (s.m_nKind == 0) {
        const float speed = std::sqrt(s.m_fVelocityX * s.m_fVelocityX + s.m_fVelocityY * s.m_fVelocityY);
        if (!(speed > 0.0f)) return 0;
        const WeaponInfo* info = g_pWeaponMan ? g_pWeaponMan->GetWeaponInfo(0) : nullptr;
        // The time to cover 5 units at launch speed: a speed of 250 gives 0.02 s.
        const float dt = 5.0f / speed;
        dx = s.m_fVelocityX * dt, dy = s.m_fVelocityY * dt;
        bendX = MatchLink::GetWind() * kWindStrength * (info ? info->m_fWindFactor : 0.0f) * dt * dt;
        // An acceleration times dt squared is the change of the step vector from one step to the
        // next. With gravity -200, factor 1 and dt 0.02 each step points 0.08 further down than
        // the one before.
        bendY = Gravity() * (info ? info->m_fGravityFactor : 1.0f) * dt * dt;
    } else {
        const float ex = s.m_fTargetX - x, ey = s.m_fTargetY - y;
        const float d = std::sqrt(ex * ex + ey * ey);
        if (!(d > 0.0f)) return 0;
        dx = 5.0f * ex / d, dy = 5.0f * ey / d;
        // A target 300 away is reached after 60 steps; beyond 500 the number stays at 100.
        straightSteps = int32_t(std::min(d, 500.0f) / 5.0f);
    }
    int32_t solid = 0;
    for (int32_t step = 0; step < 100; ++step) {
        if (std::fabs(x - s.m_fTargetX) < 5.0f && std::fabs(y - s.m_fTargetY) < 5.0f) break;
        // Past the target's distance a line that has met no land is given up. One that has met
        // land goes on to the target test or the 100 steps.
        if (step >= straightSteps && solid == 0) break;
        if (land->IsSolid(x, y)) ++solid;
        x += dx, y += dy;
        dx += bendX, dy += bendY;
    }
    return solid;
}

// Adds up hits, knock-back, danger and shot shape, blurs the sum and offers it to Consider. The
// part scores are reset first because the helpers called on the way add to them.
void AIShotSearch::EvaluateTrial()
{
    const float* w = GetWeights();
    AIShot& s = m_Trial;
    const int32_t kind = s.m_nKind;
    const Pellum* me = Shooter();
    const TeamLogic* teams = TeamLogic::GetInstance();
    s.m_fCreatureScore = s.m_fShapeScore = s.m_fLandingScore = s.m_fDangerScore = 0.0f;
    // The land on the way.
    if (kind == 0 || kind == 7) {
        const int32_t m = CountLandSamples();
        // Having land on the way earns 1 less a little per sample: 10 samples at 0.01 give 0.9. A
        // clear path gives nothing.
        if (m > 0) s.m_fShapeScore += 1.0f - float(m) * w[kLandVolume];
    }
    // The shape factors, which weigh every enemy hit.
    float shape = 0.0f;
    // The factors gathered from here on are fractions, mostly negative, that are multiplied by the
    // value of each enemy hit. A flight of 700 is halfway from 400 to 1000 and adds half the long
    // shot weight.
    const float d = s.m_fDistance;
    if ((kind >= 0 && kind <= 4) || kind == 28 || kind == 31)
        if (d > 400.0f) shape += std::min((d - 400.0f) / 600.0f, 1.0f) * w[kLongshot];
    if (kind >= 2 && kind <= 4 && s.m_nBounces >= 5)
        shape += (s.m_nBounces < 7 ? float(s.m_nBounces - 4) * 0.5f : 1.0f) * w[kBounces];
    if (kind == 0 || kind == 2 || kind == 3 || kind == 4 || kind == 14 || kind == 28 || kind == 31) {
        // The round came down behind the way the shooter faced.
        const bool behind = s.m_nFacing == 1 ? s.m_vImpact[0] < s.m_fShooterX : s.m_vImpact[0] > s.m_fShooterX;
        if (behind) shape += w[kCheeky];
    }
    if (kind == 0 || kind == 28) {
        float sa, ca;
        XMath::SinCos(s.m_fAngle * kDegrees, sa, ca);
        if (s.m_nFacing == 0) ca = -ca;
        const float tx = s.m_fTargetX - s.m_fShooterX, ty = s.m_fTargetY - s.m_fShooterY;
        const float len = std::sqrt(tx * tx + ty * ty);
        // The cosine between launch direction and the line to the target. Aiming straight at it
        // costs nothing, aiming at a right angle half the weight and aiming directly away all of
        // it. A target on the shooter's own spot counts as straight.
        const float c = len > 0.0f ? std::clamp((ca * tx + sa * ty) / len, -1.0f, 1.0f) : 1.0f;
        shape += w[kBendy] * (1.0f - (c + 1.0f) / 2.0f);
    }
    if (kind == 8) {
        const WeaponInfo* info = g_pWeaponMan ? g_pWeaponMan->GetWeaponInfo(8) : nullptr;
        const float tx = s.m_fTargetX - s.m_fShooterX, ty = s.m_fTargetY - s.m_fShooterY;
        if (info && info->m_fMaxRange > 0.0f) shape += std::sqrt(tx * tx + ty * ty) / info->m_fMaxRange * w[kRange];
    }
    const PellumMan* man = PellumMan::GetInstance();
    if (IsSetDown(kind)) ScoreSetDown();
    if (kind == 28) ScoreCrateTaken();
    // The hits.
    int32_t enemyHits = 0, friendlyHits = 0, barrels = 0, crates = 0, sentries = 0;
    const Pellum* phantom = man ? man->GetPhantom() : nullptr;
    for (const AIShotTrial::Hit& hit : m_Record.m_aHits) {
        if (!hit.pEntity) continue;
        const uint32_t type = hit.pEntity->GetCollisionType();
        float b = hit.fDamage;
        if (IsCreatureType(type)) {
            const Pellum* c = static_cast<const Pellum*>(hit.pEntity);
            // The shooter's real body is skipped because the phantom stands for it in the trial.
            // Dynamite and mine forgive hits on the phantom too, and creatures whose surrender is
            // committed do not count.
            if (c == me || (c == phantom && (kind == 5 || kind == 13)) || (c->GetFlags() & PF_SURRENDER_COMMITTED))
                continue;
            const bool friendly = c == phantom || !Enemies(me, c);
            if (b > 0.0f) {
                // A kill replaces the damage and is not added to it: 45 on a creature with 20
                // health counts as kPellumDied, 150 by default. Damage equal to the health stays
                // as damage.
                if (b > float(c->GetHealth())) b = w[kPellumDied];
                if (kind == 31) b += w[kFlame];
                if (friendly) {
                    ++friendlyHits;
                } else {
                    ++enemyHits;
                    // A hit worth 40 with a shape of -0.75 loses 30 here. Friendly hits are not
                    // touched by the shape.
                    s.m_fShapeScore += b * shape;
                }
                s.m_fCreatureScore += ScoreCreatureHit(friendly, c, b);
            } else if (kind != 9 && kind != 11 && kind != 28 && kind != 29) {
                // A creature in the record without damage counts as a near miss, good for an enemy
                // and bad for a friend. The melee kinds and the boomerang get nothing for it.
                s.m_fCreatureScore += friendly ? -w[kNearMiss] : w[kNearMiss];
            }
        } else if (b > 0.0f) {
            // Only damaged objects count. A totem is booked as a friendly hit, which lowers the
            // multiplier below.
            if (type == kCollideCrate) ++crates;
            else if (type == kCollideBarrel) ++barrels;
            else if (type == kCollideTotem) ++friendlyHits;
            else if (type == kCollideSentryGun) ++sentries;
        }
    }
    // Barrels and crates are worth something only along with creature hits: two barrels at 20 add
    // 40 with one enemy hit, take 40 with one friend hit and add nothing when the two balance.
    // Sentry guns count by themselves.
    s.m_fCreatureScore += float(enemyHits - friendlyHits) * (float(barrels) * w[kBarrelHit] + float(crates) * w[kCrateHit]) +
                          float(sentries) * w[kSentryGunHit];
    // The knock-back.
    if (const Pellum* k = m_Record.m_pKnockedBack; k && !(k->GetFlags() & PF_SURRENDER_COMMITTED)) {
        const XMath::XVector3f& at = m_Record.m_vKnockedBackEnd;
        float v = 0.0f;
        const WaterMan* water = WaterMan::GetInstance();
        // The water level is compared only once the water has started.
        if (water && water->m_State.m_bStarted && at.y < WaterMan::GetLevel()) v = w[kPellumDrowned];
        if (g_pCollisionMan) {
            const float centre[3] = {at.x, at.y, 0.0f};
            int32_t n = 0;
            g_pCollisionMan->FindEntitiesInSphere(centre, nullptr, &n, ~kCollideMine, 10.0f);
            v += float(n) * w[kMinefield];
        }
        // With neither water nor finds near the end point v is 0, and so is the result. A friend
        // or the phantom driven into the water comes out as a loss.
        s.m_fLandingScore += ScoreCreatureHit(k == phantom || !Enemies(me, k), k, v);
    }
    if (AIPositionEvaluator::GetInstance()->GetNodeInfo(s.m_nNode).uFlags & AIPositionEvaluator::kFlagBarrel)
        s.m_fDangerScore += w[kDanger];
    // The last rounds of a weapon are kept for later.
    if (me && teams) {
        const uint32_t t = uint32_t(me->GetTeam());
        // A negative kind is raised to 0 so that it cannot turn into a huge unsigned index.
        const float scale = WeaponPicker::GetLowAmmoScale(teams->GetAmmo(t, uint32_t(std::max(kind, 0))),
                                                          AIPositionEvaluator::GetDrowningRisk(s.m_fShooterY),
                                                          float(teams->GetTeamHealth(t)), float(teams->GetEnemyHealth(t)));
        s.m_fShapeScore += w[kLowAmmo] * scale;
    }
    s.m_fScore = s.m_fCreatureScore + s.m_fDangerScore + s.m_fLandingScore + s.m_fShapeScore;
    // One draw sets the size of the blur and a second its sign, in that order. With a weight of
    // 0.1 a draw of 0.6 turns a score of 100 into 94 or 106.
    const float r = Draw();
    s.m_fScoreError = (Draw() < 0.5f ? -r : r) * w[kScoreError];
    s.m_fScore *= 1.0f + s.m_fScoreError;
    Consider();
}

// A sentry gun scores each enemy it would see from the node and faces the last of them; an
// electromagnet scores the creatures within 20 of the node when they are all enemies (pulled, mode
// 0) or all others, the computer's own creature among them (pushed, mode 1).
void AIShotSearch::ScoreSetDown()
{
    const float* w = GetWeights();
    AIShot& s = m_Trial;
    const PellumMan* man = PellumMan::GetInstance();
    const Pellum* me = Shooter();
    const float at[3] = {s.m_fShooterX, s.m_fShooterY, 0.0f};
    float enemies = 0.0f, others = 0.0f;
    for (uint32_t i = 0; man && i < PellumMan::kMaxPellums; ++i) {
        Pellum* p = man->GetPellum(i);
        if (!InPlay(p)) continue;
        // The computer's own creature is never its enemy here, so near an electromagnet it is
        // counted among the others.
        const bool enemy = p != me && Enemies(me, p);
        if (s.m_nKind == 23) {
            if (enemy && SentryGun::CanSeeFrom(at, p)) {
                s.m_fCreatureScore += w[kSentryGun];
                // Overwritten for each enemy seen, so the facing belongs to the last one in slot
                // order.
                s.m_nFacing = p->GetPosition()[0] > at[0] ? 1 : 0;
            }
            continue;
        }
        const float dx = p->GetPosition()[0] - at[0], dy = p->GetPosition()[1] - at[1];
        const float d2 = dx * dx + dy * dy;
        // Falls off with the square of the distance: 1 on the node, 0.75 at a distance of 10 and
        // nothing from 20 on.
        if (d2 < kMagnetReach2) (enemy ? enemies : others) += 1.0f - d2 / kMagnetReach2;
    }
    if (s.m_nKind != 36) return;
    float value = 0.0f;
    // When enemies and others are both in reach neither line applies and the value stays 0.
    if (enemies > 0.0f && others == 0.0f) s.m_nMagnetMode = 0, value = enemies;
    else if (others > 0.0f && enemies == 0.0f) s.m_nMagnetMode = 1, value = others;
    s.m_fShapeScore += value * w[kElectromagnet];
}

// The first crate the boomerang hit, far from the thrower and from every place it could walk to,
// is one it takes: CrateCollectScore, and a health crate also what it would heal.
void AIShotSearch::ScoreCrateTaken()
{
    AIShot& s = m_Trial;
    for (const AIShotTrial::Hit& hit : m_Record.m_aHits) {
        if (!hit.pEntity || hit.pEntity->GetCollisionType() != kCollideCrate) continue;
        const float* at = hit.pEntity->GetPosition();
        const float dx = at[0] - s.m_fShooterX, dy = at[1] - s.m_fShooterY, dz = at[2];
        // Ends the search for a crate as well: a first crate that is too near is not made up for
        // by a later one.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) <= kCrateCollectDistance ||
            AIPositionEvaluator::GetInstance()->IsNearNode(at[0], at[1]))
            return;
        s.m_fShapeScore += GetWeights()[kCrateCollect];
        const Pellum* me = Shooter();
        const int32_t health = me ? me->GetHealth() : 100;
        // A creature at 35 health gains 65 on top of the collect score; at 100 or more nothing is
        // added.
        if (static_cast<const Crate*>(hit.pEntity)->GetKind() == kCrateHealth && health < 100)
            s.m_fShapeScore += float(100 - health);
        return;
    }
}

// The comparison is strict, so of equal scores the earlier candidate stays. A score of 0 or less
// does not win here, even when nothing has been chosen yet.
void AIShotSearch::Consider()
{
    if (std::isfinite(m_Trial.m_fScore) && m_Trial.m_fScore > 0.0f && m_Trial.m_fScore > m_Best.m_fScore) m_Best = m_Trial;
}

void AIShotSearch::EvaluateByPosition()
{
    AIPositionEvaluator::GetInstance()->ScoreShotPosition(&m_Trial);
    // Skip go is the fallback: while no shot has been chosen it is taken whatever its score, so
    // that a search that found nothing better still ends with something to do.
    if ((std::isfinite(m_Trial.m_fScore) && m_Trial.m_fScore > m_Best.m_fScore) || (m_Best.m_nKind == -1 && m_Trial.m_nKind == 42))
        m_Best = m_Trial;
}

// Angles are kept as if facing right, with the facing apart: a target at 150 degrees becomes 30
// facing left, one at -150 becomes -30. Angle and facing are written even when the kind's limits
// make the result false.
bool AIShotSearch::AimStraight(AIShot* s)
{
    float a = XMath::Atan2(s->m_fTargetY - s->m_fShooterY, s->m_fTargetX - s->m_fShooterX) * kRadians;
    s->m_nFacing = 1;
    if (a > 90.0f) a = 180.0f - a, s->m_nFacing = 0;
    else if (a < -90.0f) a = -180.0f - a, s->m_nFacing = 0;
    s->m_fAngle = a;
    const WeaponInfo* info = g_pWeaponMan ? g_pWeaponMan->GetWeaponInfo(s->m_nKind) : nullptr;
    return !info || (a >= info->m_fMinAimAngle && a <= info->m_fMaxAimAngle);
}

// Keeps the drawn direction and solves for the launch speed whose arc passes through the target.
// For a target 200 to the right at equal height, 45 degrees, gravity -200 and no wind, t2 is 2 and
// the speed 200; limits of 0 and 400 would make that a power of 0.5. The shot is changed only on
// success.
bool AIShotSearch::SolveBallistic(AIShot* s)
{
    const WeaponInfo* info = g_pWeaponMan ? g_pWeaponMan->GetWeaponInfo(s->m_nKind) : nullptr;
    if (!info) return false;
    const float g = info->m_fGravityFactor * Gravity();
    const float w = MatchLink::GetWind() * kWindStrength * info->m_fWindFactor;
    const float dx = s->m_fTargetX - s->m_fShooterX, dy = s->m_fTargetY - s->m_fShooterY;
    float sa, c;
    XMath::SinCos(s->m_fAngle * kDegrees, sa, c);
    if (s->m_nFacing == 0) c = -c;
    // A vertical aim has no finite slope, and k below would divide by nearly zero.
    if (std::fabs(c) < 1.0e-6f) return false;
    const float k = sa / c;
    const float den = g - w * k;
    if (!std::isfinite(den) || std::fabs(den) < 1.0e-6f) return false;
    // From dx = vx*t + w*t*t/2 and dy = k*vx*t + g*t*t/2, with vx eliminated. A result that is not
    // positive means that no arc along this slope meets the target.
    const float t2 = 2.0f * (dy - dx * k) / den;
    if (!std::isfinite(t2) || !(t2 > 0.0f)) return false;
    const float t = std::sqrt(t2);
    const float vx = (dx - w * t2 / 2.0f) / t, vy = k * vx;
    const float speed = std::sqrt(vx * vx + vy * vy);
    const float lo = info->m_fMinShotPower, hi = info->m_fMaxShotPower;
    // Limits that leave no range are refused before the division below, and a speed outside them
    // cannot be fired.
    if (!std::isfinite(speed) || !(hi > lo) || !(speed >= lo && speed <= hi)) return false;
    const float power = (speed - lo) / (hi - lo);
    if (!std::isfinite(power)) return false;
    // The slope alone fits two opposite directions, and the solution may be the other one. Aimed
    // right at 45 degrees at a target 200 to the left and 300 below, gravity -200 gives vx and vy
    // of -200, so the shot becomes -45 degrees facing left.
    if ((vx < 0.0f) != (c < 0.0f)) s->m_nFacing = 1 - s->m_nFacing;
    if ((vy < 0.0f) != (sa < 0.0f) && vy != 0.0f) s->m_fAngle = -s->m_fAngle;
    s->m_fPower = power;
    s->m_fVelocityX = vx, s->m_fVelocityY = vy;
    return true;
}

// Spoils the angle of a chosen shot a little; power, facing and launch velocity stay as they were.
// The kinds listed first keep their exact aim and make no draw.
void AIShotSearch::ApplyAimError(AIShot* s)
{
    const int32_t kind = s->m_nKind;
    if (kind == 2 || kind == 3 || kind == 4 || kind == 7 || kind == 37) return;
    const float* w = GetWeights();
    const float m = w[kMinAimError], big = w[kMaxAimError];
    const float d = s->m_fDistance;
    float error = m;
    // Short direct flights get the larger errors: with limits of 0 and 2, a flight of 250 and a
    // draw of 0.5 the error is 0.75 degrees. Flights beyond 1000 and those that bounced get the
    // minimum only.
    if (!(d > 1000.0f) && s->m_nBounces == 0) error = std::max(m, (1.0f - d / 1000.0f) * (m + Draw() * (big - m)));
    if (Draw() < 0.5f) error = -error;
    const WeaponInfo* info = g_pWeaponMan ? g_pWeaponMan->GetWeaponInfo(kind) : nullptr;
    const float lo = info ? std::max(info->m_fMinAimAngle, -90.0f) : -90.0f;
    const float hi = info ? std::min(info->m_fMaxAimAngle, 90.0f) : 90.0f;
    // The upper limit is raised to the lower one if need be, because std::clamp requires them in
    // order.
    s->m_fAngle = std::clamp(s->m_fAngle + error, lo, std::max(lo, hi));
}

// Returns at the first target in list order with no land between, which need not be the nearest.
// Without a landscape nothing blocks the view. The distance may be null and is written only on
// success.
bool AIShotSearch::FindVisibleTarget(const float* pPoint, float* pDistance) const
{
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    for (int32_t i = 0; i < m_nTargets; ++i) {
        XMath::XVector2f to = {m_aTargets[i].fX, m_aTargets[i].fY};
        if (land && land->RayCast({pPoint[0], pPoint[1]}, to)) continue;
        const float dx = m_aTargets[i].fX - pPoint[0], dy = m_aTargets[i].fY - pPoint[1];
        if (pDistance) *pDistance = std::sqrt(dx * dx + dy * dy);
        return true;
    }
    return false;
}
