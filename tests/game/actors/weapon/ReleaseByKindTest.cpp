// The kinds with a release of their own, fired by a creature in the actor world with the
// match's creature and weapon managers, on a landscape 256 units wide and 128 high with ground
// below y 20: the ferrets dropped at the firing origin, the bunker busters in their plain and
// super forms and the donkey dropped from above the target, the meteor shower started; none
// of them launches the bazooka's rocket. A press while the super bunker buster falls sets it
// off where it is.
#include <gtest/gtest.h>

#include <cstring>

#include "game/actors/weapon/animals/ConcreteDonkeyRound.h"
#include "game/actors/weapon/animals/FerretRound.h"
#include "game/actors/weapon/rounds/BunkerBusterRound.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/TaskMan.h"
#include "tests/game/actors/ActorTest.h"

namespace {

using K = WeaponKind;

constexpr float kGround = 20.0f;
// The landscape's top (128) + 100.
constexpr float kDropStart = 228.0f;

class ReleaseByKindTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        StartArmedAndCurrent(40.0f);
        Park(P(0), 100.0f);
        P(0).SetState(PELLUM_STATE_IDLE);
        P(0).SetFlags(PF_ON_GROUND);
        P(0).m_Rec.m_nFacing.v = 1;
        P(0).m_Rec.m_uNow.v = m_now;
    }
    Pellum& P(uint32_t n) { return *m_world->Pellums().GetPellum(n); }
    Weapon& Held() { return *g_pWeaponMan->m_pWeapon; }
    static void Park(Pellum& p, float x)
    {
        const float at[3] = {x, kGround, 0};
        p.SetPosition(at, true);
        std::memcpy(p.GetState().previous.v.v, at, sizeof at);
    }
    // The creature selects the kind, with two rounds of it and a plain rhythm: one round a
    // shot, one shot a turn, no charging, 100 ms from the press (or the target) to the release.
    void Select(int32_t kind)
    {
        TeamLogic::GetInstance()->m_State.teams[0].anAmmo[kind] = 2;
        WeaponInfo& info = *g_pWeaponMan->GetWeaponInfo(kind);
        info.m_fPowerUpTime = 0;
        info.m_fFireDelay = 0.1f;
        info.m_nRoundsPerShot = info.m_nShotsPerTurn = 1;
        ASSERT_EQ(P(0).SelectWeapon(kind), 1);
        ASSERT_EQ(Held().m_nKind, kind);
    }
    // One tick of the creature (with the pad's fire button) and the held weapon.
    void Tick(bool fire)
    {
        m_now += 20;
        g_pTaskMan->m_uGameTime = m_now;
        PadState& pad = P(0).m_Rec.m_Pad.v;
        const uint32_t buttons = fire ? uint32_t{kPadFire} : 0u;
        pad.uPressed = buttons & ~pad.uHeld;
        pad.uReleased = pad.uHeld & ~buttons;
        pad.uHeld = buttons;
        P(0).Update(m_now);
        Held().Update(m_now);
    }
    // Fire pressed for three ticks and let go, then ticks until the weapon has released (left
    // its firing state) or the limit; the time of the release.
    uint32_t PressAndRelease()
    {
        uint32_t released = 0;
        for (int t = 0; t < 20 && !released; ++t) {
            const bool firing = Held().m_nFireState == kWeaponFiring;
            Tick(t < 3);
            if (firing && Held().m_nFireState != kWeaponFiring) released = m_now;
        }
        return released;
    }
    // No round of the pool in play but those asked for, and never the bazooka's rocket.
    static void ExpectOnlyInPlay(std::initializer_list<const Round*> rounds)
    {
        EXPECT_FALSE(g_pWeaponMan->m_pBazookaRound->IsInPlay()) << "never the bazooka's rocket";
        for (uint32_t i = 0; i < WeaponMan::kPoolSize; ++i) {
            const Round* r = g_pWeaponMan->GetPoolRound(i);
            if (!r) continue;
            bool asked = false;
            for (const Round* a : rounds) asked |= a == r;
            EXPECT_EQ(r->IsInPlay(), asked) << i;
        }
    }
    uint32_t m_now = 1000;
};

TEST_F(ReleaseByKindTest, AFiredFerretIsDroppedAtTheFiringOriginFacingTheCreaturesWay)
{
    Select(K::Ferret);
    const uint32_t pressed = m_now + 20;
    const uint32_t released = PressAndRelease();
    // 100 ms after the press.
    EXPECT_EQ(released, pressed + 100);
    FerretRound& ferret = *static_cast<FerretRound*>(g_pWeaponMan->GetPoolRound(WeaponMan::kFerrets));
    ASSERT_TRUE(ferret.IsInPlay());
    ExpectOnlyInPlay({&ferret});
    EXPECT_EQ(g_pWeaponMan->GetActiveRound(), &ferret);
    // Where the creature stands, falling, running the way it faces (right: step 0).
    const FerretRound::Block& b = ferret.GetBlock();
    EXPECT_EQ(b.m_vLaunchPos[0], 100.0f);
    EXPECT_EQ(b.m_vLaunchPos[1], Held().m_vFireOrigin[1]);
    EXPECT_NEAR(b.m_vLaunchPos[1], kGround, 0.1f);
    EXPECT_EQ(b.m_eFerretState, eFerretFalling);
    EXPECT_EQ(b.m_nDirection, 1);
    EXPECT_EQ(b.m_nStepDir, 0);
    EXPECT_EQ(ferret.GetVelocity()[0], 0.0f);
    EXPECT_EQ(ferret.GetVelocity()[1], 0.0f);
    EXPECT_EQ(Held().m_nLiveRounds, 1);
    EXPECT_TRUE(Held().m_bHasFired);
    EXPECT_EQ(Held().m_nFireState, kWeaponLastShotDone);
    EXPECT_EQ(TeamLogic::GetInstance()->m_State.teams[0].anAmmo[K::Ferret], 1);
    // The shot ends once the ferret has left play.
    Tick(false);
    EXPECT_EQ(Held().m_nFireState, kWeaponLastShotDone);
    ferret.RemoveFromPlay();
    Tick(false);
    EXPECT_EQ(Held().m_nFireState, kWeaponUnarmed);
}

TEST_F(ReleaseByKindTest, WithEveryFerretInPlayTheShotDropsNoneAndStillEnds)
{
    Select(K::Ferret);
    const float away[3] = {200.0f, kGround, 0.0f};
    for (uint32_t n = 0; n < WeaponMan::kMaxFerrets; ++n) g_pWeaponMan->GetPoolRound(WeaponMan::kFerrets + n)->Launch(m_now, away, false, false);
    ASSERT_EQ(g_pWeaponMan->GetFreeFerretRound(), nullptr);
    ASSERT_NE(PressAndRelease(), 0u);
    EXPECT_FALSE(g_pWeaponMan->m_pBazookaRound->IsInPlay());
    for (uint32_t n = 0; n < WeaponMan::kMaxFerrets; ++n)
        EXPECT_EQ(g_pWeaponMan->GetPoolRound(WeaponMan::kFerrets + n)->GetPosition()[0], 200.0f) << "none moved";
    EXPECT_EQ(Held().m_nLiveRounds, 0);
    Tick(false);
    EXPECT_EQ(Held().m_nFireState, kWeaponUnarmed) << "no round of the shot to wait for";
}

struct DropCase {
    int32_t kind;
    uint32_t entry;
    bool super;
};
const DropCase kDropCases[] = {
    {K::BunkerBuster, WeaponMan::kBunkerBuster, false},
    {K::SuperBunkerBuster, WeaponMan::kBunkerBuster, true},
    {K::ConcreteDonkey, WeaponMan::kConcreteDonkey, false},
};

// The target set, the round falls 100 ms later from 100 above the landscape's top straight
// above it, at rest; the bunker buster in the form of the kind fired, whatever it was before.
TEST_F(ReleaseByKindTest, TheDropsFallFromAboveTheTargetInTheFormOfTheKindFired)
{
    for (const DropCase& c : kDropCases) {
        SCOPED_TRACE(c.kind);
        Round& round = *g_pWeaponMan->GetPoolRound(c.entry);
        // The other form first, so that the release must choose.
        if (c.entry == WeaponMan::kBunkerBuster) static_cast<BunkerBusterRound&>(round).SetSuper(!c.super);
        Select(c.kind);
        const float target[3] = {150.0f, kGround, 0.0f};
        g_pWeaponMan->SetTarget(target);
        const uint32_t set = m_now + 20;
        const uint32_t released = PressAndRelease();
        EXPECT_EQ(released, set + 100);
        ASSERT_TRUE(round.IsInPlay());
        ExpectOnlyInPlay({&round});
        EXPECT_EQ(round.GetPosition()[0], 150.0f);
        EXPECT_EQ(round.GetPosition()[1], kDropStart);
        EXPECT_EQ(round.GetVelocity()[0], 0.0f);
        EXPECT_EQ(round.GetVelocity()[1], 0.0f);
        EXPECT_EQ(round.GetKind(), c.kind);
        if (c.entry == WeaponMan::kBunkerBuster) {
            EXPECT_EQ(static_cast<BunkerBusterRound&>(round).GetBusterState().m_bSuper, c.super ? 1 : 0);
        }
        EXPECT_EQ(Held().m_nLiveRounds, 1);
        EXPECT_FALSE(g_pWeaponMan->IsTargetSet());
        round.RemoveFromPlay();
        Tick(false);
        EXPECT_EQ(Held().m_nFireState, kWeaponUnarmed);
        P(0).ResetTurnState();
        P(0).SetState(PELLUM_STATE_IDLE);
        P(0).SetFlags(PF_ON_GROUND);
    }
}

// The second press: the super bomb stops where it is and starts its blasts there; the plain
// one takes no notice.
TEST_F(ReleaseByKindTest, APressWhileTheSuperBunkerBusterFallsSetsItOffWhereItIs)
{
    for (const DropCase& c : {kDropCases[0], kDropCases[1]}) {
        SCOPED_TRACE(c.kind);
        Select(c.kind);
        const float target[3] = {150.0f, kGround, 0.0f};
        g_pWeaponMan->SetTarget(target);
        ASSERT_NE(PressAndRelease(), 0u);
        BunkerBusterRound& bomb = *static_cast<BunkerBusterRound*>(g_pWeaponMan->GetPoolRound(WeaponMan::kBunkerBuster));
        ASSERT_TRUE(bomb.IsInPlay());
        ASSERT_EQ(g_pWeaponMan->GetActiveRound(), &bomb);
        Held().SetFireHeld(true);
        const BunkerBusterRound::State& b = bomb.GetBusterState();
        if (c.super) {
            EXPECT_EQ(b.m_eBusterState, BunkerBusterRound::eBusterBlasting);
            EXPECT_EQ(b.m_nBlastStep, 0);
            EXPECT_EQ(b.m_vAnchor[0], 150.0f);
            EXPECT_EQ(b.m_vAnchor[1], kDropStart);
        } else {
            EXPECT_EQ(b.m_eBusterState, BunkerBusterRound::eBusterFalling);
        }
        EXPECT_TRUE(bomb.IsInPlay());
        Held().SetFireHeld(false);
        bomb.RemoveFromPlay();
        Tick(false);
        P(0).ResetTurnState();
        P(0).SetState(PELLUM_STATE_IDLE);
        P(0).SetFlags(PF_ON_GROUND);
    }
}

TEST_F(ReleaseByKindTest, FiringTheMeteorsStartsTheShowerAndLaunchesNoRound)
{
    Select(K::Vorsheen);
    const uint32_t pressed = m_now + 20;
    EXPECT_EQ(PressAndRelease(), pressed + 100);
    ExpectOnlyInPlay({});
    // 20 meteors, the first 2 s after the release.
    EXPECT_EQ(g_pWeaponMan->m_State.m_nMeteorsLeft, 20);
    EXPECT_EQ(g_pWeaponMan->m_State.m_uNextMeteorTime, pressed + 100 + 2000);
    EXPECT_EQ(Held().m_nLiveRounds, 0);
    EXPECT_EQ(TeamLogic::GetInstance()->m_State.teams[0].anAmmo[K::Vorsheen], 1);
}

}  // namespace
