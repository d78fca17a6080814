// The fires and flames: the fan an explosion throws and the lifespans of its code, the relight
// of the earliest flame in a full pool, a flame's landing, burn period, knocks, damage and
// charges, what it ignores, the ways it goes out, a blast, the pause and rekindle around
// turns, the petrol bomb's skim and samples, and the flame block's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/rounds/PetrolBombRound.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/AppLink.h"
#include "game/framework/TaskMan.h"
#include "game/world/WaterMan.h"
#include "game/world/audio/SoundBankMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/rounds/LitFlames.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

// A global, because the sample hook is a plain function pointer and its lambda can capture nothing
// of the fixture. SetUp empties it, and tests that judge a later sound empty it again first.
std::vector<std::pair<int32_t, int32_t>> g_Samples;

// The tests light flames from the weapon manager's pool and tick them by hand. Flight, landing,
// burn and going out are read from the flame block, the activity it holds and the samples recorded
// by the hook.
class FlameTest : public WeaponTest {
protected:
    void SetUp() override
    {
        WeaponTest::SetUp();
        g_Samples.clear();
        AppLink::s_pfnPlaySample = [](int32_t bank, int32_t sample) { g_Samples.push_back({bank, sample}); };
    }
    void TearDown() override
    {
        // The hook is static and outlives the fixture, so it is cleared here; otherwise later
        // tests in the same program would go on recording.
        AppLink::s_pfnPlaySample = nullptr;
        WeaponTest::TearDown();
    }
    // The shared clock is set to the same time as the argument, so code that reads either one
    // agrees.
    void Tick(CollidableEntity& e, uint32_t time)
    {
        g_pTaskMan->m_uGameTime = time;
        e.Update(time);
    }
    // Flame 0 lit just above the floor at x, ticked from 1000 until it lands; the landing time.
    uint32_t Land(float x)
    {
        // Lit at rest at 9.5, so it falls only a short way to the fixture's floor. If it never
        // lands, the failure is recorded without stopping the test, and the caller carries on with
        // a landing time of 0.
        Flame& f = *W().GetFlame(0);
        const float at[3] = {x, 9.5f, 0}, still[3] = {0, 0, 0};
        g_pTaskMan->m_uGameTime = 1000;
        f.Ignite(at, still, 5);
        for (uint32_t t = 1020; t < 5000; t += 20) {
            Tick(f, t);
            if (f.GetFlameState() == Flame::eFlameGround) return t;
        }
        ADD_FAILURE() << "the flame did not land";
        return 0;
    }
    // The first recorded play of the sample decides: true only if that one was on the Misc bank,
    // false if the sample was never played.
    bool Played(int32_t sample) const
    {
        for (auto [bank, s] : g_Samples)
            if (s == sample) return bank == SoundBankMan::FindBank("Misc");
        return false;
    }
};

// The test's creatures, out of the collision manager at its end.
struct Creatures {
    // A destructor's body runs before its members are destroyed, so the creatures are removed
    // while their manager is still alive. Tests declare this object first, which makes it the last
    // local to go.
    ~Creatures() { RemoveTestPellums(man); }
    PellumMan man;
};

TEST_F(FlameTest, FiresFanOutEvenlyWithTheLifespansOfTheirCode)
{
    // The listed angles split the span from -60 to 60 into count + 1 parts: five fires lie 20
    // degrees apart from -40, three lie 30 apart from -30, and one goes straight up. An empty list
    // leaves the angles unchecked. Code 3 gives each fire three turns, while codes above 100 mix
    // shorter and longer lives.
    const struct {
        int32_t count;
        uint8_t code;
        std::vector<float> degrees;  // from the vertical, positive to the left
        std::vector<uint32_t> turns;
    } cases[] = {
        {1, 3, {0}, {3}},
        {5, 3, {-40, -20, 0, 20, 40}, {3, 3, 3, 3, 3}},
        {6, 105, {}, {2, 5, 5, 2, 5, 5}},
        {2, 101, {}, {1, 1}},
        {2, 102, {}, {1, 2}},
        {3, 3, {-30, 0, 30}, {3, 3, 3}},
    };
    const float at[3] = {30, 40, 0}, base[3] = {0, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code) * 100 + c.count);
        // The fires of the case before are put out, so that the list of lit flames holds this
        // case's alone.
        for (Flame* f : LitFlames(W())) f->Extinguish();
        SeedLogicRandom(5);
        W().LightFires(c.count, at, base, c.code);
        const std::vector<Flame*> lit = LitFlames(W());
        ASSERT_EQ(lit.size(), size_t(c.count));
        // Each fire draws its speed, then its size.
        SeedLogicRandom(5);
        // The generator was reseeded with the same 5, so this loop replays the draws of
        // LightFires. Its order must match: speed, then size, fire by fire. Two draws of 0.5 would
        // give a speed of 10 and a size of 8 x 0.85 = 6.8.
        for (size_t i = 0; i < lit.size(); ++i) {
            const float speed = 11.0f - 2.0f * LogicRandomFloat();
            const float size = 8.0f * (0.7f + 0.3f * LogicRandomFloat());
            const float* v = lit[i]->GetVelocity();
            // The match's sine and cosine are within 1e-3 of a unit vector.
            EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1]), speed, speed * 1e-3f);
            EXPECT_EQ(lit[i]->GetState().unusedScale.v.v[1], size);
            // The block stores the turn on which the flame ends, not the turns left. With the
            // counter at 0 the two are the same number.
            EXPECT_EQ(lit[i]->GetFlameBlock().m_uLastTurn, c.turns[i]) << "no turn logic: counter 0";
            EXPECT_EQ(lit[i]->GetFlameState(), Flame::eFlameFlying);
            EXPECT_NE(lit[i]->GetActivityId(), -1);
            if (!c.degrees.empty()) {
                // Negating x makes angles to the left positive, as in the table, and 57.29578
                // turns radians into degrees.
                EXPECT_NEAR(std::atan2(-v[0], v[1]) * 57.29578f, c.degrees[i], 0.05f);
            }
        }
    }
    W().LightFires(0, at, base, 3);
    // The three are those left burning by the last case, so a count of 0 neither lights a fire nor
    // puts one out.
    EXPECT_EQ(LitFlames(W()).size(), 3u) << "no fires for a count of 0";
}

TEST_F(FlameTest, AFullPoolRelightsTheFlameLitEarliest)
{
    const float base[3] = {0, 0, 0};
    // Flame n is lit at 100 + 20n and at x = n, so slot order and age agree until flame 0 is lit
    // again below.
    for (uint32_t n = 0; n < WeaponMan::kMaxFlames; ++n) {
        g_pTaskMan->m_uGameTime = 100 + 20 * n;
        const float at[3] = {float(n), 40, 0};
        W().LightFires(1, at, base, 3);
    }
    // Flame 0 goes out and is lit last: flame 1 is now the earliest.
    W().GetFlame(0)->Extinguish();
    g_pTaskMan->m_uGameTime = 5000;
    const float late[3] = {50, 40, 0};
    // One slot is free, so this fire takes it and no burning flame is lost. The next call finds
    // the pool full and has to pick the oldest lit time, which is now 120 in slot 1.
    W().LightFires(1, late, base, 3);
    EXPECT_EQ(W().GetFlame(0)->GetLitTime(), 5000u);
    g_pTaskMan->m_uGameTime = 6000;
    const float again[3] = {55, 45, 0};
    W().LightFires(1, again, base, 3);
    EXPECT_EQ(LitFlames(W()).size(), WeaponMan::kMaxFlames);
    EXPECT_EQ(W().GetFlame(1)->GetLitTime(), 6000u);
    EXPECT_EQ(W().GetFlame(1)->GetPosition()[0], 55.0f);
    // Still 100 + 2 x 20, so the next oldest flame was left untouched.
    EXPECT_EQ(W().GetFlame(2)->GetLitTime(), 140u);
}

TEST_F(FlameTest, ACreatureInAGroundFlameIsKnockedEveryCheckAndHurtOnceASecondThriceAtMost)
{
    Creatures creatures;
    const uint32_t landed = Land(20);
    Flame& f = *W().GetFlame(0);
    EXPECT_TRUE(Played(96)) << "the ignition on the Misc bank";
    EXPECT_EQ(f.GetFlameBlock().m_uBurnEndTime, landed + Flame::kBurnTime);
    Pellum& a = AddTestPellum(creatures.man, 0);
    Pellum& b = AddTestPellum(creatures.man, 1);
    a.SetPositionXY(true, 21, 10);
    b.SetPositionXY(true, 19, 10);
    uint32_t knocks = 0;
    std::vector<uint32_t> damages;
    int32_t last = 0;
    uint32_t t = landed;
    while (f.IsInPlay() && t < landed + 5000) {
        t += 20;
        // Speed and place are put back before every tick. The creatures so stay inside the flame
        // despite the knocks, and an upward speed after the tick can only come from that tick's
        // check.
        a.SetVelocityXY(0, 0), b.SetVelocityXY(0, 0);
        a.SetPositionXY(true, 21, 10), b.SetPositionXY(true, 19, 10);
        // A still flame and a still creature: by its facing, which the knock turns.
        const float away = a.GetFacing() == 1 ? -17.0f : 17.0f;
        // The facing had to be read before this call, because the knock turns the creature and the
        // expected side would flip.
        Tick(f, t);
        const float* v = a.GetVelocity();
        if (v[1] != 0) {
            ++knocks;
            EXPECT_EQ(v[0], away);
            EXPECT_EQ(v[1], 47.0f);
        }
        if (a.GetPendingDamage() != last) {
            damages.push_back(t - landed);
            last = a.GetPendingDamage();
        }
    }
    EXPECT_FALSE(f.IsInPlay());
    // Checks at 20, 220, ..., 2020 after landing; damage at 20, 1020 and 2020, then out.
    EXPECT_EQ(knocks, 11u);
    // Eleven checks fall 200 ms apart from 20 to 2020, but harm needs a full second since the
    // last, so only the first, sixth and eleventh hurt.
    EXPECT_EQ(damages, (std::vector<uint32_t>{20, 1020, 2020}));
    EXPECT_EQ(a.GetPendingDamage(), 9);
    // Three charges of 3 damage make 9 for each creature. If every creature hurt used up a charge
    // of its own, the flame would be out before both could reach 9.
    EXPECT_EQ(b.GetPendingDamage(), 9) << "two creatures, one charge a check";
}

TEST_F(FlameTest, TheKnockGoesTheWayTheFlameOrTheCreatureMoves)
{
    Creatures creatures;
    // The flame's motion decides first, then the creature's, and with both still the facing does:
    // facing 1 is pushed to -17 and facing 0 to 17, which is backwards.
    const struct {
        float flameVx, creatureVx;
        int32_t facing;
        float pushX;
    } cases[] = {
        {-5, 5, 0, -17}, {5, -5, 1, 17}, {0, -5, 0, -17}, {0, 5, 1, 17}, {0, 0, 1, -17}, {0, 0, 0, 17},
    };
    Land(20);
    Flame& f = *W().GetFlame(0);
    Pellum& a = AddTestPellum(creatures.man, 0);
    uint32_t t = f.GetFlameBlock().m_uNextCheckTime;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pushX * 1000 + c.flameVx * 10 + c.creatureVx);
        // Pausing stills the flame and ends its burn, so no downhill speed is left to hide the
        // case's own. The tick is then made at the next check time, since between checks nothing
        // is knocked.
        f.Pause();
        t = f.GetFlameBlock().m_uNextCheckTime;
        // Still in the air by a hair, so that the step keeps its velocity.
        f.SetVelocityXY(c.flameVx, 0);
        a.m_Rec.m_nFacing.v = c.facing;
        // Each case starts from an idle creature, so that the knock before it does not carry over.
        a.SetState(PELLUM_STATE_IDLE);
        a.SetVelocityXY(c.creatureVx, 0);
        // The creature always stands one unit to the right of the flame, yet half the cases push
        // it left, so its side plays no part.
        a.SetPositionXY(true, f.GetPosition()[0] + 1, f.GetPosition()[1]);
        f.GetState().flags.v |= kBodyResting;
        Tick(f, t);
        EXPECT_EQ(a.GetVelocity()[0], c.pushX);
    }
}

TEST_F(FlameTest, ThingsInTheFlameTakeThreeDamageAndGravesMinesDonkeysAndFlamesNone)
{
    const struct {
        uint32_t type;
        int32_t damage;
    } cases[] = {{kCollideRound, 3},     {kCollideCrate, 3},  {kCollideBarrel, 3},   {kCollideSentryGun, 3},
                 {kCollideGravestone, 0}, {kCollideMine, 0}, {kCollideDonkey, 0}, {kCollideFlame, 0}};
    const uint32_t landed = Land(20);
    Flame& f = *W().GetFlame(0);
    std::vector<RecordingBody*> bodies;
    // The bodies share one spot and are touched in the same check, so only their type can make the
    // damage differ. That all four damaged ones get 3 also shows that one check serves everything
    // in the flame.
    for (const auto& c : cases) bodies.push_back(Body(c.type, 0, 21, 10));
    Tick(f, landed + 20);
    for (size_t i = 0; i < bodies.size(); ++i) EXPECT_EQ(bodies[i]->GetPendingDamage(), cases[i].damage) << cases[i].type;
}

TEST_F(FlameTest, TheBurnRunsDownhillAndCutsEvery200MsUntilItsEnd)
{
    const uint32_t landed = Land(20);
    Flame& f = *W().GetFlame(0);
    const int32_t activity = f.GetActivityId();
    EXPECT_NE(activity, -1);
    std::vector<uint32_t> cuts;
    // The loop runs 100 ms past the burn's end, so a cut made after it would lengthen the list and
    // fail the comparison.
    for (uint32_t t = landed + 20; t <= landed + Flame::kBurnTime + 100; t += 20) {
        // The cuts are found through the random generator: its draw count before the tick is
        // compared with the count after it.
        const uint32_t draws = GetLogicRandom().GetCount();
        Tick(f, t);
        // Two draws a cut; the touch check draws nothing here.
        if (GetLogicRandom().GetCount() == draws + 2) cuts.push_back(t - landed);
        // On the tick at the burn time itself the burn is already over, so the activity and the
        // downhill speed are asked for only before it.
        if (t < landed + Flame::kBurnTime) {
            EXPECT_NE(f.GetActivityId(), -1) << "the burn holds the turn at " << t - landed;
            EXPECT_EQ(f.GetVelocity()[1], -15.0f) << "downhill with the ground below";
        }
    }
    std::vector<uint32_t> every200;
    for (uint32_t k = 20; k < Flame::kBurnTime; k += 200) every200.push_back(k);
    EXPECT_EQ(cuts, every200);
    EXPECT_EQ(f.GetActivityId(), -1) << "the burn is over";
    EXPECT_EQ(f.GetFlameBlock().m_uBurnEndTime, 0u);
}

TEST_F(FlameTest, AFlameGoesOutAtTheEndOfItsLifespanOrInTheWater)
{
    const float at[3] = {20, 30, 0}, still[3] = {0, 0, 0};
    Flame& f = *W().GetFlame(3);
    // No turn logic: a lifespan of 0 never runs out.
    f.Ignite(at, still, 0);
    Tick(f, 20);
    EXPECT_TRUE(f.IsInPlay());
    {
        // Kept in a scope of its own so that the turn logic is gone before the water cases. Lit on
        // turn 7 for one turn, the flame lasts through 7 and goes out when the count reads 8.
        TurnLogic turn;
        turn.m_State.uTurnCount = 7;
        f.Ignite(at, still, 1);
        Tick(f, 40);
        EXPECT_TRUE(f.IsInPlay());
        turn.m_State.uTurnCount = 8;
        Tick(f, 60);
        EXPECT_FALSE(f.IsInPlay()) << "out at the next turn";
        EXPECT_EQ(f.GetActivityId(), -1);
        // A flame that is out is parked far to the left of the land.
        EXPECT_EQ(f.GetPosition()[0], -999.0f);
    }
    // Water at 45: a flame below 50 hisses out; one above burns on.
    WaterMan water;
    // The two heights lie on either side of the limit, 5 above the water.
    for (auto [y, out] : {std::pair{49.9f, true}, std::pair{50.5f, false}}) {
        SCOPED_TRACE(y);
        g_Samples.clear();
        const float over[3] = {20, y, 0};
        f.Ignite(over, still, 3);
        // Without gravity the flame stays at the height given, so the tick's fall cannot carry the
        // upper one across the limit.
        f.GetState().gravityScale.v = 0;
        Tick(f, 80);
        EXPECT_EQ(f.IsInPlay(), !out);
        EXPECT_EQ(Played(93), out);
    }
    f.Extinguish();
    Tick(f, 100);
    EXPECT_TRUE(f.m_bSuspended) << "out of play it puts itself to sleep";
}

TEST_F(FlameTest, ABlastLiftsAGroundFlameIntoFlightAtRestAndOnlyAGroundFlame)
{
    Land(20);
    Flame& f = *W().GetFlame(0);
    const float push[3] = {10, 12, 0};
    // Everything not set stays zero, so the blast carries a push and no damage. Equal radii and
    // equal strengths make the push the same at any distance within 30.
    ExplosionParams e{};
    e.fPushRadius = e.fFullPushRadius = 30;
    e.fMaxPush = e.fMinPush = 100;
    // The centre lies 5 to the left, so an ordinary body would be thrown right. The zero speed
    // below therefore shows that the push is dropped and only the change to flight is kept.
    e.fX = f.GetPosition()[0] - 5;
    e.fY = f.GetPosition()[1];
    e.nEffectFlag = 1;
    m_explosions->Explode(e, nullptr);
    EXPECT_EQ(f.GetFlameState(), Flame::eFlameFlying);
    EXPECT_EQ(f.GetVelocity()[0], 0.0f);
    EXPECT_EQ(f.GetVelocity()[1], 0.0f);
    EXPECT_EQ(f.GetState().gravityScale.v, 0.25f);
    EXPECT_EQ(f.GetFlameBlock().m_uBurnEndTime, 0u);
    EXPECT_NE(f.GetActivityId(), -1);
    EXPECT_FALSE(f.IsResting());
    // A flying flame takes no push at all.
    f.AddVelocity(push);
    // The push of 10 would show here if a flying flame took it.
    EXPECT_EQ(f.GetVelocity()[0], 0.0f);
}

TEST_F(FlameTest, GroundFlamesPauseBeforeATurnAndRekindleAfterIt)
{
    const uint32_t landed = Land(20);
    Flame& ground = *W().GetFlame(0);
    Flame& flying = *W().GetFlame(1);
    const float at[3] = {30, 40, 0}, up[3] = {0, 5, 0};
    flying.Ignite(at, up, 3);
    EXPECT_TRUE(W().IsAnyFlameOnGround()) << "the fire loop plays";
    W().PauseGroundFlames();
    EXPECT_EQ(ground.GetFlameBlock().m_uBurnEndTime, 0u);
    EXPECT_EQ(ground.GetFlameBlock().m_uNextCutTime, 0u);
    EXPECT_EQ(ground.GetActivityId(), -1);
    EXPECT_EQ(ground.GetVelocity()[1], 0.0f);
    EXPECT_NE(flying.GetActivityId(), -1) << "a flying flame is left alone";
    EXPECT_EQ(flying.GetVelocity()[1], 5.0f);
    // Only the clock moves on; nothing is ticked. The new burn is counted in full from this time
    // rather than resumed, and its first cut is due at once.
    g_pTaskMan->m_uGameTime = landed + 9000;
    W().RekindleGroundFlames();
    EXPECT_EQ(ground.GetFlameBlock().m_uBurnEndTime, landed + 9000 + Flame::kBurnTime);
    EXPECT_EQ(ground.GetFlameBlock().m_uNextCutTime, landed + 9000);
    EXPECT_NE(ground.GetActivityId(), -1);
    ground.Extinguish();
    // The second flame is still alight in the air, which does not count as fire on the ground.
    EXPECT_FALSE(W().IsAnyFlameOnGround());
}

TEST_F(FlameTest, APetrolBombSkimsWhenFlatAndSinksWhenSteepWithItsSamplesOnTheMiscBank)
{
    PetrolBombRound& bomb = static_cast<PetrolBombRound&>(*W().GetPoolRound(WeaponMan::kPetrolBomb));
    EXPECT_EQ(bomb.GetKind(), WeaponKind::PetrolBomb);
    // With a fall of 20, a sideways speed of 31 skims and one of exactly 30 sinks, so the limit
    // itself does not skim. Left and right behave alike. A skim turns the vertical speed round and
    // keeps the horizontal.
    const struct {
        float vx, vy, outY;
    } cases[] = {{31, -20, 20}, {-31, -20, 20}, {30, -20, -20}, {5, -40, -40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vx);
        const float at[3] = {20, 30, 0};
        bomb.Launch(1000, at, false, false);
        bomb.SetVelocityXY(c.vx, c.vy);
        bomb.OnEnterWater();
        EXPECT_EQ(bomb.GetVelocity()[0], c.vx);
        EXPECT_EQ(bomb.GetVelocity()[1], c.outY);
        bomb.RemoveFromPlay();
    }
    g_Samples.clear();
    const float at[3] = {20, 30, 0};
    bomb.Launch(1000, at, false, false);
    // Neither a body nor a speed is passed, so the burst must not depend on either.
    bomb.OnCollide(nullptr, nullptr);
    EXPECT_TRUE(Played(97));
    EXPECT_FALSE(bomb.IsInPlay()) << "it bursts on contact";
    EXPECT_EQ(LitFlames(W()).size(), 6u);
}

TEST_F(FlameTest, TheFlameBlockIsRawAndRefusesWhatNoFlameHolds)
{
    Flame& f = *W().GetFlame(2);
    // The flame's own 44 bytes come first in the block, and the offsets spoiled below all lie
    // within them.
    EXPECT_EQ(f.GetStateSize(), 44u + 284u + 1u);
    const float at[3] = {20, 30, 0}, v[3] = {1, 2, 0};
    f.Ignite(at, v, 4);
    std::vector<uint8_t> good(f.GetStateSize());
    f.SaveState(good.data());
    ASSERT_TRUE(f.CheckState(good.data()));
    // Numbers are stored low byte first, so four FF bytes read as -1 and FE FF FF FF as -2. Offset
    // 0 is the flame's state, tried both just above its range and below zero.
    const struct {
        size_t offset;
        std::vector<uint8_t> bytes;
    } bad[] = {
        {0, {3, 0, 0, 0}},     {0, {0xFF, 0xFF, 0xFF, 0xFF}}, {32, {4, 0, 0, 0}}, {36, {2}}, {37, {1}},
        {40, {2, 0, 0, 0}},    {12, {0xFE, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.offset);
        std::vector<uint8_t> block = good;
        std::memcpy(block.data() + b.offset, b.bytes.data(), b.bytes.size());
        EXPECT_FALSE(f.CheckState(block.data()));
    }
    // Round trip.
    Flame& g = *W().GetFlame(3);
    // Loaded into another slot than the one saved. Equal bytes on saving again show that the block
    // depends on nothing in the slot it came from.
    g.LoadState(good.data());
    std::vector<uint8_t> again(good.size());
    g.SaveState(again.data());
    EXPECT_EQ(again, good);
}

}  // namespace
