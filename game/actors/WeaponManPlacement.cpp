// The weapon manager's match-start placement: mines, sentry guns and magnets laid on random
// surface points, every draw from the logic generator so that each device lays the same.
#include "game/actors/WeaponMan.h"
#include "game/actors/weapon/rounds/MineRound.h"
#include "game/data/SchemeData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TaskMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/LandscapeMan.h"
#include "src/app/AppRandom.h"

namespace {

// Each count is a limit handed to one landscape search. Magnets may also repeat the search, so one
// magnet can ask for up to 10 x 100 tries.
constexpr uint32_t kMineTries = 1000, kGunTries = 100, kMagnetTries = 100, kMagnetAttempts = 10;
constexpr float kMineClearance = 15.0f, kGunClearance = 20.0f, kMagnetClearance = 2.0f;
constexpr float kGunRaise = 6.0f, kAboveRecord = 0.5f, kMagnetMineGap = 1.1f;
constexpr float kDudChance = 0.95f;

uint32_t GameTime() { return g_pTaskMan ? g_pTaskMan->m_uGameTime : 0; }

// A random surface point clear by the radius, or false.
bool FindPoint(uint32_t tries, float clearance, XMath::XVector3f& at)
{
    if (!g_pLandscapeMan) return false;
    bool found = false;
    at = g_pLandscapeMan->FindRandomSurfacePoint(true, tries, &found, 0, 0, clearance);
    // The point is overwritten even when the search fails, so callers must not use it after false.
    return found && at.x >= 0 && at.y >= 0;
}

// The point raised above the ground by the member's record radius and a little more.
void RaiseByRecord(CollidableEntity& member, XMath::XVector3f& at)
{
    const CollisionRecord* record = member.GetCollisionRecord();
    // A radius of 4 lifts the point by 4.5; a member with no record is lifted by 0.5 only.
    at.y += (record ? record->fRadius : 0.0f) + kAboveRecord;
}

}  // namespace

void WeaponMan::PlaceMines(uint32_t n)
{
    const SchemeData* scheme = g_pGameDataMan ? g_pGameDataMan->GetCurrentScheme() : nullptr;
    for (uint32_t i = 0; i < n; ++i) {
        XMath::XVector3f at;
        // Searching before taking a mine means a failed search costs no pool member; that mine is
        // skipped, not retried.
        if (!FindPoint(kMineTries, kMineClearance, at)) continue;
        MineRound* mine = static_cast<MineRound*>(TakeMine());
        if (!mine) continue;
        RaiseByRecord(*mine, at);
        const float point[3] = {at.x, at.y, at.z};
        mine->Launch(GameTime(), point, false, false);
        // The draw is made only when the scheme has duds, so the scheme changes how many numbers
        // are used up. Moving or adding a draw shifts every later placement.
        const bool dud = scheme && scheme->m_bDudMines && LogicRandomFloat() >= kDudChance;
        mine->MarkLaid(dud);
    }
}

void WeaponMan::PlaceSentryGuns(uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        XMath::XVector3f at;
        if (!FindPoint(kGunTries, kGunClearance, at)) continue;
        // Drawn before the gun is taken, so the generator advances the same whether or not one is
        // available.
        const bool facingRight = LogicRandomFloat() >= 0.5f;
        const float point[3] = {at.x, at.y + kGunRaise, at.z};
        SentryGun* gun = TakeSentryGun();
        if (!gun) continue;
        // The game clock, which every device of the match shares.
        gun->Deploy(GameTime(), point, facingRight);
        gun->SetTeam(-1, false);
        gun->SetHealth(m_nSentryHealth);
    }
}

// Mines must already be laid, since the gap is checked only against those present now.
void WeaponMan::PlaceMagnets(uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        XMath::XVector3f at;
        bool clear = false;
        for (uint32_t attempt = 0; attempt < kMagnetAttempts && !clear; ++attempt) {
            // A failed search uses up an attempt and leaves the point unaccepted.
            if (!FindPoint(kMagnetTries, kMagnetClearance, at)) continue;
            const float centre[3] = {at.x, at.y, at.z};
            int32_t mines = 0;
            if (g_pCollisionMan)
                g_pCollisionMan->FindEntitiesInSphere(centre, nullptr, &mines, ~kCollideMine,
                                                      kMagnetMineGap * m_fMagnetRange);
            // With a magnet range of 80, one mine within 88 rejects the point. Without a collision
            // manager the count stays 0 and the first point found is accepted.
            clear = mines == 0;
        }
        if (!clear) continue;
        // Neither the take nor the launch has a mode argument, so the drawn mode goes through the
        // player's setting. Nothing may leave the loop body before it is put back below.
        const int32_t mode = m_State.m_nMagnetMode;
        m_State.m_nMagnetMode = LogicRandomFloat() < 0.5f ? ElectromagnetRound::eRepel : ElectromagnetRound::eAttract;
        ElectromagnetRound* magnet = TakeElectromagnet();
        if (magnet) {
            RaiseByRecord(*magnet, at);
            const float point[3] = {at.x, at.y, at.z};
            magnet->Launch(GameTime(), point, false, false);
            magnet->SetHealth(m_nMagnetHealth);
        }
        m_State.m_nMagnetMode = mode;
    }
}
