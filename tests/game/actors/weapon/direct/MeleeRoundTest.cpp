// The blows: whom the bat and the prod reach (the side the user faces, the height band, the
// collision types), the bat's push along the aim with damage and the prod's sideways push
// without, the prod's immunity for one turn only, the trials' slots, and the fire punch's cone
// without crates that rises with or without a target.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/actors/weapon/direct/MeleeRound.h"
#include "game/ai/AIShotTrial.h"
#include "game/data/GameData.h"
#include "game/match/MiscLogicData.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/Haptics.h"
#include "game/world/audio/Vibration.h"
#include "tests/game/actors/weapon/direct/DirectFireTest.h"

namespace {

// Gives the three weapons one set of figures and counts vibrations. The tests then drive the
// pooled rounds either live, through Swing or Step, or as trials, through SimulateStep and an
// AIShotTrial.
class MeleeRoundTest : public DirectFireTest {
protected:
    void SetUp() override
    {
        DirectFireTest::SetUp();
        for (int32_t kind : {WeaponKind::BaseballBat, WeaponKind::Prod, WeaponKind::FirePunch}) {
            WeaponInfo& info = *W().GetWeaponInfo(kind);
            info.m_fMaxRange = 15;
            info.m_fSpreadAngle = 60;
            // Maximum and minimum are equal for push and for damage, so the expected numbers below
            // hold at whatever distance a target stands. The fraction in 30.7 is deliberate: it
            // tells truncation (30) from rounding (31).
            info.m_Round.m_fMaxPush = info.m_Round.m_fMinPush = 50;
            info.m_Round.m_fMaxDamage = info.m_Round.m_fMinDamage = 30.7f;
        }
        s_vibrations = 0;
        // Reports the vibration as finished at once, so none is left pending when the next blow
        // asks for one. The lambda captures nothing, which is why the count it raises is a static
        // member.
        Haptics::SetVibrator([](Haptics::Done done) {
            ++s_vibrations;
            done();
        });
        Vibration::GetInstance()->SetEnabled(true);
    }
    void TearDown() override
    {
        // The vibrator is set through a static call and would outlive the fixture, so it is taken
        // out again here before the base class tears down.
        Vibration::GetInstance()->SetEnabled(false);
        Haptics::SetVibrator(nullptr);
        DirectFireTest::TearDown();
    }
    BaseballBatRound& Bat() { return Pool<BaseballBatRound>(WeaponMan::kBaseballBat); }
    ProdRound& Prod() { return Pool<ProdRound>(WeaponMan::kProd); }
    FirePunchRound& Punch() { return Pool<FirePunchRound>(WeaponMan::kFirePunch); }
    // The round launched at the user's feet and given its first update: the blow.
    void Swing(Round& r, const Pellum& user)
    {
        Aim(r, user.GetPosition()[0], user.GetPosition()[1], 0);
        Step(r, 1020);
    }

    // Tests with several cases set it back to 0 at the start of each, since it otherwise adds up
    // within a test.
    static int s_vibrations;
};

int MeleeRoundTest::s_vibrations = 0;

// Each case puts one body at an offset (dx, dy) from the user at (20, 30). The band is measured to
// the body's position, not its edge: at 7.01 above, a body of radius 0.3 reaches down to 6.71 and
// is still missed. At dx 0 the sides differ: it counts as in front when facing right and as behind
// when facing left.
TEST_F(MeleeRoundTest, TheBatAndTheProdReachTheirTypesOnTheFacedSideWithinTheirBands)
{
    const struct {
        const char* what;
        bool prod;
        int32_t facing;
        float dx, dy;
        uint32_t type;
        bool hit;
    } cases[] = {
        {"bat: 7 above", false, 1, 3, 7, kCollideBarrel, true},
        {"bat: 7.01 above", false, 1, 3, 7.01f, kCollideBarrel, false},
        {"bat: 7 below", false, 1, 3, -7, kCollideBarrel, true},
        {"bat: level x facing right is in front", false, 1, 0, 1, kCollideBarrel, true},
        {"bat: level x facing left is behind", false, 0, 0, 1, kCollideBarrel, false},
        {"bat: facing left, to the left", false, 0, -3, 1, kCollideBarrel, true},
        {"bat: facing right, behind", false, 1, -3, 1, kCollideBarrel, false},
        {"bat: a mine", false, 1, 3, 1, kCollideMine, true},
        {"bat: a sentry gun", false, 1, 3, 1, kCollideSentryGun, true},
        {"bat: a totem", false, 1, 3, 1, kCollideTotem, true},
        {"bat: no crate", false, 1, 3, 1, kCollideCrate, false},
        {"bat: no gravestone", false, 1, 3, 1, kCollideGravestone, false},
        {"bat: no live round", false, 1, 3, 1, kCollideRound, false},
        {"prod: 5 above", true, 1, 3, 5, kCollideMine, true},
        {"prod: 5.01 above", true, 1, 3, 5.01f, kCollideMine, false},
        {"prod: a live round", true, 1, 3, 1, kCollideRound, true},
        {"prod: no barrel", true, 1, 3, 1, kCollideBarrel, false},
        {"prod: facing left, level x", true, 0, 0, 1, kCollideRound, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pellum& user = Shooter(20, 30, c.facing);
        RecordingBody* body = Target(c.type, 20 + c.dx, 30 + c.dy, 0.3f);
        if (c.prod)
            Swing(Prod(), user);
        else
            Swing(Bat(), user);
        // Either component counts as a push, since a blow may move a body along one axis alone.
        const bool moved = body->GetVelocity()[0] != 0 || body->GetVelocity()[1] != 0;
        EXPECT_EQ(moved, c.hit);
        // The bat's 30.7 arrives as 30, the fraction dropped. The prod leaves no damage even where
        // it hits.
        EXPECT_EQ(body->GetPendingDamage(), c.hit && !c.prod ? 30 : 0);
        // The bat stays in play after its blow, so it has to be taken out before the next case
        // launches it again.
        Bat().RemoveFromPlay();
        // The body stays in the world after its case. Without collision it can't be found by the
        // blows that follow.
        body->SetCollisionEnabled(false);
    }
}

// The bat's push of 50 is split by the aim: at 30 degrees 43.3 along x and 25 up, with x mirrored
// when facing left. The prod ignores the aim and gives 50 sideways and 10 up at both 30 and -45
// degrees.
TEST_F(MeleeRoundTest, TheBatKnocksAlongTheAimAndHurtsTheProdPushesSidewaysAndALittleUpOnly)
{
    const struct {
        bool prod;
        int32_t facing;
        float aim;
        float vx, vy;
        int32_t damage, vibrations;
    } cases[] = {
        {false, 1, 30, 50 * 0.8660254f, 50 * 0.5f, 30, 1},
        {false, 0, 30, -50 * 0.8660254f, 50 * 0.5f, 30, 1},
        {false, 1, -45, 50 * 0.70710678f, -50 * 0.70710678f, 30, 1},
        {true, 1, 30, 50, 10, 0, 0},
        {true, 0, -45, -50, 10, 0, 0},
    };
    for (const auto& c : cases) {
        // Packs the case into one number: the prod facing right at 30 degrees shows as 1130.
        SCOPED_TRACE(c.aim + 1000 * c.prod + 100 * c.facing);
        s_vibrations = 0;
        Pellum& user = Shooter(20, 30, c.facing, c.aim);
        Pellum& victim = Creature(c.facing ? 23 : 17, 30);
        if (c.prod)
            Swing(Prod(), user);
        else
            Swing(Bat(), user);
        EXPECT_EQ(victim.GetStateWord(), PELLUM_STATE_BLASTED);
        // The match's sine resolves 65536 steps a turn: within 0.05 of 50.
        EXPECT_NEAR(victim.GetVelocity()[0], c.vx, 0.05f);
        EXPECT_NEAR(victim.GetVelocity()[1], c.vy, 0.05f);
        EXPECT_EQ(victim.GetPendingDamage(), c.damage);
        EXPECT_EQ(s_vibrations, c.vibrations);
        Bat().RemoveFromPlay();
        victim.SetCollisionEnabled(false);
    }
}

TEST_F(MeleeRoundTest, TheBatStaysInPlayForASecondTheProdForOneUpdate)
{
    Pellum& user = Shooter(20, 30, 1);
    BaseballBatRound& bat = Bat();
    Swing(bat, user);
    EXPECT_TRUE(bat.GetBat().m_bStruck);
    // The second does not run from the blow at 1020 but ends at 2000, and the end is inclusive:
    // the update at 1980 keeps the bat, the one at 2000 removes it and clears the end time.
    EXPECT_EQ(bat.GetBat().m_uEndTime, 2000u);
    Step(bat, 1980);
    EXPECT_TRUE(bat.IsInPlay());
    Step(bat, 2000);
    EXPECT_FALSE(bat.IsInPlay());
    EXPECT_EQ(bat.GetBat().m_uEndTime, 0u);
    ProdRound& prod = Prod();
    Swing(prod, user);
    EXPECT_TRUE(prod.HasStruck());
    EXPECT_FALSE(prod.IsInPlay());
}

TEST_F(MeleeRoundTest, TheProdsUserIsSparedSlidesInItsTurnOnlyAndSlidesInTheNext)
{
    Pellum& user = Shooter(20, 30, 1);
    // Stands 20 away, beyond the range of 15, so the prod doesn't touch it. It is needed as a
    // second creature to pass the turn to.
    Creature(40, 30);
    Swing(Prod(), user);
    user.StartSlide(20);
    EXPECT_NE(user.GetStateWord(), PELLUM_STATE_SLIDING) << "spared in the turn of the prod";
    // The next turn: another creature's, then this one's again.
    m_pellums->SelectPellum(1);
    // Selecting the user again begins its new turn, and with that the immunity is gone.
    m_pellums->SelectPellum(0);
    user.StartSlide(20);
    EXPECT_EQ(user.GetStateWord(), PELLUM_STATE_SLIDING);
    EXPECT_EQ(user.GetWalkSpeed(), 20.0f);
}

// A trial writes what a blow would do into the record instead of doing it. The bat's slots follow
// the positions in the search list, so a rejected entity leaves its slot empty and later ones do
// not move up.
TEST_F(MeleeRoundTest, TrialsRecordTheBatInTheListsFirstFiveSlotsAndTheProdInSlotZero)
{
    Pellum& user = Shooter(20, 30, 1);
    // The third mine stands 9 above the user: about 9.5 away, so the search of radius 15 finds it,
    // but outside both height bands.
    for (int32_t k = 0; k < 7; ++k) Target(kCollideMine, 21 + float(k), 30 + (k == 2 ? 9.0f : 0.0f), 0.3f);
    const float centre[3] = {20, 30, 0};
    int32_t count = 0;
    CollidableEntity** found = Coll().FindEntitiesInSphere(centre, &Bat(), &count, 0, 15);
    // Copied, so that the expectations don't depend on the returned array staying unchanged while
    // the rounds run.
    const std::vector<CollidableEntity*> list(found, found + count);
    ASSERT_EQ(count, 8);  // the user too
    // Needs no test of side or type: the mines all stand to the right, where the user faces, and
    // both weapons take mines. The bat's band of 7 serves for the prod's 5 too, as the mines are
    // either level or 9 above.
    auto accepted = [&](const CollidableEntity* e) {
        return e != &user && std::fabs(const_cast<CollidableEntity*>(e)->GetPosition()[1] - 30) <= 7;
    };
    AIShotTrial trial;
    BaseballBatRound& bat = Bat();
    bat.SetRoundFlags(RF_SIMULATED);
    Aim(bat, 20, 30, 0);
    bat.SetSimulationRecord(&trial);
    bat.SimulateStep(1020);
    for (uint32_t s = 0; s < AIShotTrial::kHitSlots; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(trial.m_aHits[s].pEntity, accepted(list[s]) ? list[s] : nullptr);
        if (trial.m_aHits[s].pEntity) {
            EXPECT_NEAR(trial.m_aHits[s].vPush.x, 50, 1e-3f);
            // The record keeps the damage as a fraction, unlike the whole number a live blow
            // leaves pending.
            EXPECT_EQ(trial.m_aHits[s].fDamage, 30.7f);
        }
    }
    // Nothing in the world may move in a trial.
    for (CollidableEntity* e : list) EXPECT_EQ(e->GetVelocity()[0], 0.0f);
    bat.RemoveFromPlay();
    // The prod writes every accepted one into slot 0: the last remains.
    AIShotTrial prodTrial;
    ProdRound& prod = Prod();
    prod.SetRoundFlags(RF_SIMULATED);
    Aim(prod, 20, 30, 0);
    prod.SetSimulationRecord(&prodTrial);
    // True means the trial is over, which for the prod is after its first step.
    EXPECT_TRUE(prod.SimulateStep(1020));
    CollidableEntity* last = nullptr;
    for (CollidableEntity* e : list)
        if (accepted(e)) last = e;
    EXPECT_EQ(prodTrial.m_aHits[0].pEntity, last);
    EXPECT_EQ(prodTrial.m_aHits[0].fDamage, 0.0f);
    EXPECT_NEAR(prodTrial.m_aHits[0].vPush.y, 10, 1e-4f);
    EXPECT_EQ(prodTrial.m_aHits[1].pEntity, nullptr);
}

// The count rises when the damage reaches the victim's health: 31 against 31 counts, 31 against 32
// leaves 1 and does not. The same deadly punch in a turn match is not counted.
TEST_F(MeleeRoundTest, InSurvivalAHumansPunchThatTakesAllOfAVictimsHealthIsCounted)
{
    m_store->CreateDefaultData();
    QimPtr<MiscLogicData> misc(static_cast<MiscLogicData*>(CreateTaskObject(CLSID_MiscLogicData)));
    misc->Init();
    ASSERT_EQ(m_store->GetMiscLogicData(), misc.get());
    Shooter(20, 30, 1);
    FirePunchRound& r = Punch();
    // The punch deals 31 (30.7 rounded) to a creature 6 ahead.
    const struct {
        LogicType type;
        int32_t health;
        uint32_t counted;
    } cases[] = {{kLogicTypeSurvival, 31, 1}, {kLogicTypeSurvival, 32, 0}, {kLogicTypeTurn, 31, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health + 100 * c.type);
        m_store->GetGameData()->SetLogicType(c.type);
        Pellum& victim = Creature(26, 27.5f);
        victim.SetHealth(c.health);
        // The counter runs on from case to case, so the difference is compared.
        const uint32_t before = misc->Word(MiscLogicData::kPunchersChanceCount);
        Aim(r, 20, 30, 3.1415927f);
        // Finding and hitting are called directly instead of through an update, so the user
        // doesn't start its rise between cases. Exactly one target also shows that the earlier
        // victims are out of the search.
        ASSERT_EQ(r.FindTargets(0), 1u);
        r.ApplyHits(0);
        EXPECT_EQ(victim.GetPendingDamage(), 31);
        EXPECT_EQ(misc->Word(MiscLogicData::kPunchersChanceCount) - before, c.counted);
        victim.SetCollisionEnabled(false);
    }
    r.RemoveFromPlay();
}

class FirePunchTest : public MeleeRoundTest {
protected:
    // gtest constructs the fixture before it calls SetUp, so the sound list is already filled when
    // the base classes set up.
    FirePunchTest() { m_Sounds = {"firepunchimpact"}; }
};

// The crate case doubles as the punch without a target: no damage, sound or vibration, yet the
// user rises just as it does after hitting the barrel.
TEST_F(FirePunchTest, TheFirePunchHitsTheConeButNoCrateAndRisesEvenWithoutATarget)
{
    FirePunchRound& r = Punch();
    const struct {
        uint32_t type;
        bool hit;
    } cases[] = {{kCollideCrate, false}, {kCollideBarrel, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        s_vibrations = 0;
        Pellum& user = Shooter(20, 30, 1);
        RecordingBody* body = Target(c.type, 26, 30, 0.3f);
        Aim(r, 20, 30, 3.1415927f);
        Step(r, 1020);
        EXPECT_EQ(body->GetPendingDamage(), c.hit ? 31 : 0);
        EXPECT_EQ(r.GetImpactSound()->IsPlaying(), c.hit);
        EXPECT_EQ(s_vibrations, c.hit ? 1 : 0);
        EXPECT_EQ(user.GetStateWord(), PELLUM_STATE_FIRE_PUNCH) << "the rise starts";
        EXPECT_TRUE(r.IsInPlay()) << "until the rise ends";
        // Stands in for the end of the rise, which never comes here because the user is not
        // updated.
        r.Stop();
        EXPECT_FALSE(r.IsInPlay());
        // Silenced so that a later IsPlaying can't report this case's sound.
        r.GetImpactSound()->Stop();
        body->SetCollisionEnabled(false);
    }
    // A trial punch leaves at once and hands over to no rise.
    Pellum& user = Shooter(20, 30, 1);
    AIShotTrial trial;
    r.SetRoundFlags(RF_SIMULATED);
    Aim(r, 20, 30, 3.1415927f);
    r.SetSimulationRecord(&trial);
    // The live punch above stays in play after its first update, while the trial is finished by
    // its first step.
    EXPECT_TRUE(r.SimulateStep(1020));
    EXPECT_NE(user.GetStateWord(), PELLUM_STATE_FIRE_PUNCH);
}

}  // namespace
