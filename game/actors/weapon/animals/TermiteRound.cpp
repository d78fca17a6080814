/*
 * Finds random paths through solid ground and then digs them, as a state machine that Update
 * steps. Launch starts the sniffing state, in which PlanPaths walks trial paths over the landscape
 * mask with IsRock and keeps the best in m_Termites. Tunnel then replays them one step a tick,
 * carving as it goes, and Finish ends each path at its score. A kept path is stored as start,
 * heading, turns and score, not as points, so PlanPaths and Tunnel must apply turn and step in the
 * same order.
 */
#include "game/actors/weapon/animals/TermiteRound.h"

#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/framework/TaskMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/LandscapeMan.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/app/AppRandom.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/math/XMath.h"

QIM_DEFINE_GUID(CLSID_TermiteRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x28);

QIM_BEGIN_INTERFACE_MAP(TermiteRound)
QIM_CHAIN_ENTRY(DirectFireRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(TermiteRound, DirectFireRound, &CLSID_TermiteRound)

namespace {

constexpr float kPi = 3.1415927f;
// Ten degrees, the step between the nest's directions.
constexpr float kDirectionStep = 0.17453294f;
// A turn per segment lies within a quarter radian either way.
constexpr float kTurnSpread = 0.5f;
constexpr int32_t kPassageSteps = 5;
constexpr float kWakeRadius = 10.0f;
// Everything but the creatures' rope bit: the classes the tunnels wake.
constexpr uint32_t kWakeKinds = 0xFFFE;
// The tunnels are backed up 32 pixels square about the termite.
constexpr int32_t kBackup = 32;

// 0xFF inside the disc of radius 16 pixels about the centre of a 32 x 32 square.
struct TermiteDisc {
    uint8_t aBytes[TermiteRound::kDiscSize * TermiteRound::kDiscSize];
    constexpr TermiteDisc() : aBytes{}
    {
        // The test is strict, so row 0 and column 0 stay clear: at column 0 the distance squared
        // is already 16 * 16 = 256, which is not below 256. The set bytes span 1 to 31 both ways,
        // symmetric about 16.
        constexpr int32_t half = TermiteRound::kDiscSize / 2;
        for (int32_t row = 0; row < TermiteRound::kDiscSize; ++row)
            for (int32_t column = 0; column < TermiteRound::kDiscSize; ++column)
                aBytes[row * TermiteRound::kDiscSize + column] =
                    (column - half) * (column - half) + (row - half) * (row - half) < half * half ? 0xFF : 0;
    }
};
constexpr TermiteDisc g_TermiteDisc;

BaseLandscape* Land() { return g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr; }

// The world point moved onto the corner of its pixel.
void SnapToPixel(const BaseLandscape& land, float& x, float& y)
{
    // The cast cuts towards zero. At 2 pixels a unit, 3.7 becomes pixel 7 and comes back as 3.5.
    x = float(int32_t(x * land.GetPixelsPerUnitX())) * land.GetUnitsPerPixelX();
    y = float(int32_t(y * land.GetPixelsPerUnitY())) * land.GetUnitsPerPixelY();
}

void Carve(float x, float y)
{
    const BaseLandscape* land = Land();
    if (!land || !g_pExplosionMan) return;
    SnapToPixel(*land, x, y);
    g_pExplosionMan->CarveLandscape(x, y, TermiteRound::kTunnelRadius);
}

}  // namespace

// Defined here, where BaseMesh is a complete type; the header only forward-declares it.
TermiteRound::~TermiteRound() = default;

bool TermiteRound::IsRock(float x, float y)
{
    const BaseLandscape* land = Land();
    if (!land) return false;
    constexpr int32_t half = kDiscSize / 2;
    const float column = x * land->GetPixelsPerUnitX(), row = y * land->GetPixelsPerUnitY();
    // Far outside any landscape the disc cannot be placed: no rock.
    constexpr float kFar = 1e7f;
    // Written as a negated "less than" so that a NaN is turned away too; converting such a value
    // to int32_t below would be undefined.
    if (!(std::fabs(column) < kFar && std::fabs(row) < kFar)) return false;
    // World y grows upwards but mask rows count from the top, hence the flip. With a landscape 600
    // pixels high and row 100, the square starts at 600 - 16 - 100 = 484 and the disc's centre
    // falls on 500.
    return land->IsMaskSolid(int32_t(column) - half, land->GetHeightPixels() - half - int32_t(row), kDiscSize, kDiscSize,
                             g_TermiteDisc.aBytes);
}

// Fills pAngles from the front in rising order, so the caller must provide room for kDirections
// entries. The angles are directions in which a path may start, not gaps in the ground.
int32_t TermiteRound::FindOpenings(float* pAngles) const
{
    const float* p = GetPosition();
    int32_t count = 0;
    float a = 0;
    for (int32_t n = 0; n < kDirections; ++n, a += kDirectionStep) {
        float s, c;
        XMath::SinCos(a, s, c);
        if (IsRock(p[0] + kNestReach * c, p[1] + kNestReach * s)) pAngles[count++] = a;
    }
    return count;
}

// Walks the same 36 directions as FindOpenings, with the same running sum, so over unchanged
// ground it is true exactly when that count is above zero.
bool TermiteRound::CanStart(const float* pPoint)
{
    float a = 0;
    for (int32_t n = 0; n < kDirections; ++n, a += kDirectionStep) {
        float s, c;
        XMath::SinCos(a, s, c);
        if (IsRock(pPoint[0] + kNestReach * c, pPoint[1] + kNestReach * s)) return true;
    }
    return false;
}

void TermiteRound::Init()
{
    DirectFireRound::Init();
    UseWeaponInfo(WeaponKind::Termite);
    m_Termites = {};
    for (int32_t k = 0; k < kTermites; ++k) {
        MakeEffect(m_apBurrowEffect[k], "ShotgunHit");
        QimPtr<BaseMesh>& mesh = m_apTermiteMesh[k];
        // A repeated Init takes the old mesh out of the task tree before the pointer is replaced.
        if (mesh && g_pTaskMan) g_pTaskMan->RemoveTask(this, mesh.get());
        mesh = static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh));
        if (!mesh) continue;
        mesh->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, mesh.get());
        mesh->SetMesh("Termite");
    }
    // The three meshes share one model, so the clip numbers of the first serve them all. It is
    // loaded just for the lookup and its instance let go again.
    if (BaseMesh* first = m_apTermiteMesh[0].get()) {
        first->LoadMesh();
        m_nSniffClip = first->FindAnim("Sniff");
        m_nRunClip = first->FindAnim("Run");
        first->ReleaseInstance();
    }
}

// Every slot starts at the nest with no path, so nothing unset is ever read.
void TermiteRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    DirectFireRound::Launch(time, pPosition, ignoreFirer, subround);
    State& t = m_Termites;
    t = {};
    t.m_nState = eSniffing;
    const float* p = GetPosition();
    for (int32_t k = 0; k < kTermites; ++k) {
        for (int32_t c = 0; c < 3; ++c) t.m_avPos[k][c] = p[c];
        BaseMesh* mesh = m_apTermiteMesh[k].get();
        if (!mesh || IsSimulated()) continue;
        // Loaded at each launch because Finish releases the instance at the end of a path. A
        // simulated launch skips this, and the later steps check for a missing instance.
        mesh->LoadMesh();
        if (XMeshInstance* instance = mesh->GetInstance()) {
            const XMath::XVector3f at{p[0], p[1], p[2]}, scale{kModelScale, kModelScale, kModelScale};
            instance->SetPosition(&at, 0);
            instance->SetScale(&scale, 0);
        }
    }
    PlayClips(m_nSniffClip);
}

void TermiteRound::PlayClips(int32_t clip)
{
    for (const QimPtr<BaseMesh>& mesh : m_apTermiteMesh)
        if (mesh && mesh->IsLoaded()) mesh->PlayAnim(clip, BaseMesh::kModeLoop, false, 1.0f, 0);
}

// Does not call DirectFireRound::Update, which would move the round to the held weapon's firing
// origin. The round's position is the nest, and PlanPaths and OpenPassages count on it staying
// put. A round set to eDone by PlanPaths leaves play through the default case on the next update.
uint32_t TermiteRound::Update(uint32_t now)
{
    if (!IsInPlay()) return 20;
    switch (m_Termites.m_nState) {
    case eSniffing: PlanPaths(); break;
    case eTunnelling: Tunnel(); break;
    case eFinishing:
        if (now > GetRoundState().m_uFuseTime.v) {
            m_Termites.m_nState = eDone;
            RemoveFromPlay();
        }
        break;
    default: RemoveFromPlay(); break;
    }
    return 20;
}

void TermiteRound::PlanPaths()
{
    State& t = m_Termites;
    float openings[kDirections];
    const int32_t count = FindOpenings(openings);
    if (count == 0) {
        t.m_nState = eDone;
        return;
    }
    const float* p = GetPosition();
    // Clearing the scores each tick means the kept paths come from this tick's trials alone.
    for (int32_t& score : t.m_anScore) score = 0;
    for (int32_t trial = 0; trial < kTrialPaths; ++trial) {
        const float a0 = openings[LogicRandomU32("TermiteStart") % uint32_t(count)];
        float s, c;
        XMath::SinCos(a0, s, c);
        const float start[3] = {p[0] + kNestReach * c, p[1] + kNestReach * s, p[2]};
        float turns[kSegments] = {};
        float x = start[0], y = start[1], a = a0;
        int32_t score = 0;
        bool going = true;
        // A turn is drawn once for a segment but added at each of its four steps, so a draw of 0.1
        // bends the path by 0.4 radians. The first step out of rock ends the trial and is not
        // counted: leaving on the seventh step gives a score of 6, and the turns not drawn stay 0.
        for (int32_t i = 0; i < kSegments && going; ++i) {
            const float turn = (LogicRandomFloat("TermiteTurn") - 0.5f) * kTurnSpread;
            turns[i] = turn;
            for (int32_t j = 0; j < kSegmentSteps && going; ++j) {
                a += turn;
                XMath::SinCos(a, s, c);
                x += c, y += s;
                if (IsRock(x, y))
                    ++score;
                else
                    going = false;
            }
        }
        // The scores are kept in falling order, and on a tie the earlier path stays ahead. With
        // 40, 25, 10 kept, a trial of 30 gets place 1 and leaves 40, 30, 25. A trial of score 0 is
        // never stored, as even an empty slot holds 0.
        int32_t place = 0;
        while (place < kTermites && t.m_anScore[place] >= score) ++place;
        if (place == kTermites) continue;
        // Moves from the bottom up so that no slot is overwritten before it is copied. All four
        // arrays must shift together, since one index describes one path.
        for (int32_t k = kTermites - 1; k > place; --k) {
            t.m_anScore[k] = t.m_anScore[k - 1];
            t.m_afHeading[k] = t.m_afHeading[k - 1];
            for (int32_t n = 0; n < 3; ++n) t.m_avPos[k][n] = t.m_avPos[k - 1][n];
            for (int32_t n = 0; n < kSegments; ++n) t.m_afTurns[k][n] = t.m_afTurns[k - 1][n];
        }
        t.m_anScore[place] = score;
        t.m_afHeading[place] = a0;
        for (int32_t n = 0; n < 3; ++n) t.m_avPos[place][n] = start[n];
        for (int32_t n = 0; n < kSegments; ++n) t.m_afTurns[place][n] = turns[n];
    }
    if (++t.m_nStep < kSniffTicks) return;
    t.m_nState = eTunnelling;
    // The counter changes its meaning here, from sniffing ticks to the step along the paths, and
    // has to restart at 0 to index the turns.
    t.m_nStep = 0;
    PlayClips(m_nRunClip);
}

// The first step opens a passage from the nest to each termite's start.
void TermiteRound::OpenPassages()
{
    const float* p = GetPosition();
    for (int32_t k = 0; k < kTermites; ++k) {
        const float* s = m_Termites.m_avPos[k];
        // Goes from the start towards the nest: n = 0 carves at the start itself, n = 4 at a fifth
        // of the way out from the nest. Over the 10 units of kNestReach the centres lie 2 apart,
        // so circles of radius 4.48 overlap and the last one covers the nest.
        for (int32_t n = 0; n < kPassageSteps; ++n) {
            const float near = float(n) / float(kPassageSteps), far = float(kPassageSteps - n) / float(kPassageSteps);
            Carve(near * p[0] + far * s[0], near * p[1] + far * s[1]);
        }
    }
}

void TermiteRound::Tunnel()
{
    State& t = m_Termites;
    if (t.m_nStep == 0) OpenPassages();
    bool moved = false;
    for (int32_t k = 0; k < kTermites; ++k) {
        // The step only grows, so equality with the score holds once for each termite and Finish
        // runs once. A termite moves only while its score is above the step, so even a score of
        // 100 reads turns no further than 99 / 4 = 24, the last segment.
        if (t.m_anScore[k] == t.m_nStep) Finish(k);
        if (t.m_anScore[k] <= t.m_nStep) continue;
        moved = true;
        float& heading = t.m_afHeading[k];
        // Turn first, then step, just as in the trial; the other order would lead the termite off
        // the points that were tested as rock.
        heading += t.m_afTurns[k][t.m_nStep / kSegmentSteps];
        float s, c;
        XMath::SinCos(heading, s, c);
        float* at = t.m_avPos[k];
        at[0] += c, at[1] += s;
        if (BaseMesh* mesh = m_apTermiteMesh[k].get(); mesh && mesh->GetInstance()) {
            // A round's orientation angle a faces (-cos a, -sin a), as GetFacing has it, so half a
            // turn is added to face along the heading.
            const XMath::XVector3f where{at[0], at[1], at[2]}, turn{0, 0, heading + kPi};
            mesh->GetInstance()->SetPosition(&where, 0);
            mesh->GetInstance()->SetRotation(&turn, 0);
        }
        if (BaseLandscape* land = Land()) {
            const int32_t column = int32_t(at[0] * land->GetPixelsPerUnitX());
            const int32_t row = land->GetHeightPixels() - int32_t(at[1] * land->GetPixelsPerUnitY());
            // Stored ahead of Carve, so that the copy is taken before this step's bite.
            land->StoreRegions(column - kBackup / 2, row - kBackup / 2, kBackup, kBackup);
        }
        Carve(at[0], at[1]);
        // Woken after the carving, when the ground they may rest on is already gone.
        if (g_pCollisionMan) g_pCollisionMan->WakeObjectsNear(kWakeKinds, at, this, false, kWakeRadius);
    }
    ++t.m_nStep;
    // The tick on which no termite moved is the end: the fuse time is set once, and Update waits
    // for it in eFinishing.
    if (moved) return;
    t.m_nState = eFinishing;
    GetRoundState().m_uFuseTime.v = (g_pTaskMan ? g_pTaskMan->m_uGameTime : 0) + kFinishTime;
}

// The termite at the end of its path bursts out of sight.
void TermiteRound::Finish(int32_t k)
{
    BaseMesh* mesh = m_apTermiteMesh[k].get();
    if (BaseParticleEffect* burrow = m_apBurrowEffect[k].get()) {
        // An effect still running from before is stopped first, then started afresh where the path
        // ended.
        if (burrow->IsAlive()) burrow->Stop(1, true);
        const float* at = m_Termites.m_avPos[k];
        burrow->SetPosition(at[0], at[1], at[2]);
        burrow->Start(1, true);
    }
    if (g_pExplosionMan && !IsSimulated()) g_pExplosionMan->PlayExplosionSound();
    if (mesh) mesh->ReleaseInstance();
}

// A known state, scores and the step within a path's 100 steps, and finite angles and places.
bool TermiteRound::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    if (s.m_nState < eSniffing || s.m_nState > eDone || s.m_nStep < 0 || s.m_nStep > kMaxSteps) return false;
    constexpr float kFar = 1e6f, kMaxAngle = 1e4f;
    for (int32_t k = 0; k < kTermites; ++k) {
        if (s.m_anScore[k] < 0 || s.m_anScore[k] > kMaxSteps) return false;
        // The finite test is needed beside the limit, because a NaN compares false with everything
        // and would pass the second test.
        if (!std::isfinite(s.m_afHeading[k]) || std::fabs(s.m_afHeading[k]) > kMaxAngle) return false;
        for (float turn : s.m_afTurns[k])
            if (!std::isfinite(turn) || std::fabs(turn) > kMaxAngle) return false;
        for (float c : s.m_avPos[k])
            if (!std::isfinite(c) || std::fabs(c) > kFar) return false;
    }
    // DirectFireRound adds no block of its own to the snapshot, so Round's data follows directly
    // after State.
    return Round::CheckState(pBuffer + sizeof(State));
}

void TermiteRound::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    Round::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}
