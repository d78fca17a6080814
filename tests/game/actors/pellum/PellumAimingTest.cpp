// The current creature's aiming, fire button and weapon choice: 3 degrees a tick, the touch
// halving the gap, the kamikaze's eighths shown 5 degrees a tick, the weapon's clamp; the fuse
// kept or reset; the rope kept or released; the queued parachute; the targeting state; the
// fire button acting on a change only and never once the turn is spoiled; the firing origin.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/actors/pellum/PellumMan.h"
#include "game/hud/HudMan.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

using K = WeaponKind;
// Bits of the pad's held word, so both can be held at once by OR-ing them; a creature then turns
// neither way.
constexpr uint32_t kAimUp = 1u << 18, kAimDown = 1u << 19;

// Puts one selected creature, standing on the ground, into the weapon tests' world. Each test
// writes the pad or the creature's record directly, calls a method of the creature, then reads
// back the record and often the held weapon too. Both sides keep their own aim, fuse and fire
// state, so a change to one must be checked on the other.
class PellumAimingTest : public WeaponTest {
protected:
    void SetUp() override
    {
        WeaponTest::SetUp();
        m_pellums.emplace();
        m_p = &AddTestPellum(*m_pellums, 0);
        m_pellums->SelectPellum(0);
        // Set by hand because the buttons turn the aim only on the ground; without it the aiming
        // tests would read 0.
        m_p->SetFlags(PF_ON_GROUND);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the creature leaves the manager before the manager is
        // destroyed, and the weapon world goes last. From here on m_p must not be used.
        RemoveTestPellums(*m_pellums);
        m_pellums.reset();
        WeaponTest::TearDown();
    }
    Pellum& P() { return *m_p; }
    Pellum::Record& R() { return m_p->m_Rec; }
    Weapon& H() { return *W().m_pWeapon; }
    // Replaces the whole held word, so Hold(0) releases everything, and a button stays down over
    // later ticks until the next call.
    void Hold(uint32_t buttons) { R().m_Pad.v.uHeld = buttons; }

    // Optional, so that the manager is built after the base SetUp and destroyed before the base
    // TearDown instead of living as long as the fixture.
    std::optional<PellumMan> m_pellums;
    HudMan m_hud;
    Pellum* m_p = nullptr;
};

TEST_F(PellumAimingTest, TheButtonsTurnTheAimThreeDegreesATickOnTheGroundOnly)
{
    const struct {
        uint32_t buttons;
        bool onGround;
        uint32_t state;
        float aim;
    } cases[] = {
        {kAimUp, true, PELLUM_STATE_IDLE, 3.0f},          {kAimDown, true, PELLUM_STATE_IDLE, -3.0f},
        {kAimUp | kAimDown, true, PELLUM_STATE_IDLE, 0.0f}, {kAimUp, false, PELLUM_STATE_IDLE, 0.0f},
        {kAimUp, true, PELLUM_STATE_ON_ROPE, 0.0f},      {kAimUp, true, PELLUM_STATE_JETPACK, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        // Each row starts from 0, so the expected aim is the change made by a single tick; 3
        // degrees is exact in a float and can be compared with EXPECT_EQ.
        R().m_fAimAngle.v = R().m_fAimShown.v = 0;
        R().m_uFlags.v = c.onGround ? R().m_uFlags.v | PF_ON_GROUND : R().m_uFlags.v & ~PF_ON_GROUND;
        P().SetState(c.state);
        Hold(c.buttons);
        P().HandleAimInput();
        EXPECT_EQ(R().m_fAimAngle.v, c.aim);
        EXPECT_EQ(R().m_fAimShown.v, c.aim);
    }
}

TEST_F(PellumAimingTest, ATouchHalvesTheGapEachTickAndTheWeaponsClampWins)
{
    // Touch at the right edge, level with the top of the screen, from the screen's centre:
    // (240, -140), so the aim converges on atan(140 / 240) = 30.256 degrees.
    PadState& pad = R().m_Pad.v;
    pad.uHeld = kPadAim;
    pad.aAnalogue[4] = pad.aAnalogue[5] = 0;
    pad.aAnalogue[9] = 127;
    pad.aAnalogue[10] = 0;
    P().HandleAimInput();
    EXPECT_NEAR(R().m_fAimAngle.v, 15.128f, 0.05f);
    EXPECT_EQ(R().m_bTouchAim.v.v, 1);
    P().HandleAimInput();
    // The second tick covers half of the 15.128 still to go: 15.128 + 7.564 = 22.692.
    EXPECT_NEAR(R().m_fAimAngle.v, 22.692f, 0.05f);
    // After 14 ticks in all the gap is 30.256 / 2^14, about 0.002 degrees, well inside the
    // tolerance.
    for (int i = 0; i < 12; ++i) P().HandleAimInput();
    EXPECT_NEAR(R().m_fAimAngle.v, 30.256f, 0.05f);
    EXPECT_EQ(R().m_fAimShown.v, R().m_fAimAngle.v);
    // Armed with a narrower range, the weapon's clamp is what the creature keeps.
    WeaponInfo& info = *W().GetWeaponInfo(K::Bazooka);
    info.m_fMinAimAngle = -20.0f, info.m_fMaxAimAngle = 25.0f;
    ASSERT_EQ(P().SelectWeapon(K::Bazooka), 1);
    P().UpdateAim();
    // The aim stood near 30.25, above the weapon's maximum of 25, so the clamped value is written
    // back to the creature as well as to the weapon.
    EXPECT_EQ(R().m_fAimAngle.v, 25.0f);
    EXPECT_EQ(H().m_fAimAngle, 25.0f);
    Hold(0);
    P().HandleAimInput();
    EXPECT_EQ(R().m_bTouchAim.v.v, 0);
}

TEST_F(PellumAimingTest, TheKamikazeTurnsInEighthsThatAreShownFiveDegreesATick)
{
    R().m_fAimAngle.v = 30.0f;
    ASSERT_EQ(P().SelectWeapon(K::Kamikaze), 1);
    // 30 / 45 is 0.67, which rounds to one eighth, 45; the negative side mirrors it. Selecting the
    // same kind again snaps too.
    EXPECT_EQ(R().m_fAimAngle.v, 45.0f) << "snapped to the nearest eighth";
    R().m_fAimAngle.v = -30.0f;
    P().SelectWeapon(K::Kamikaze);
    EXPECT_EQ(R().m_fAimAngle.v, -45.0f);
    // Aim and shown aim are made equal, so no turn is under way and the first press is accepted.
    R().m_fAimAngle.v = R().m_fAimPrev.v = 0;
    Hold(kAimUp);
    P().HandleAimInput();
    EXPECT_EQ(R().m_fAimAngle.v, 45.0f);
    // The shown aim catches up in nine ticks of 5 degrees, while the button does nothing.
    for (int tick = 1; tick <= 9; ++tick) {
        P().HandleAimInput();
        EXPECT_EQ(R().m_fAimPrev.v, 5.0f * float(tick));
        EXPECT_EQ(R().m_fAimAngle.v, 45.0f);
    }
    // The ninth tick brought the shown aim to 45, level with the real one, so the button, still
    // held, now takes the next eighth.
    P().HandleAimInput();
    EXPECT_EQ(R().m_fAimAngle.v, 90.0f);
}

TEST_F(PellumAimingTest, TheSameKindKeepsTheFuseAnotherSetsThree)
{
    ASSERT_EQ(P().SelectWeapon(K::Grenade), 1);
    // The fuse is kept twice, in the creature's record and in the weapon manager's state. Both get
    // 5, a value that differs from the default of 3, so a reset would show.
    R().m_nFuseSetting.v = W().m_State.m_nFuseSetting = 5;
    P().SelectWeapon(K::Grenade);
    EXPECT_EQ(R().m_nFuseSetting.v, 5);
    EXPECT_EQ(W().m_State.m_nFuseSetting, 5);
    P().SelectWeapon(K::ClusterBomb);
    EXPECT_EQ(R().m_nFuseSetting.v, 3);
    EXPECT_EQ(W().m_State.m_nFuseSetting, 3);
    EXPECT_EQ(R().m_nPrevWeaponKind.v, K::Grenade);
    EXPECT_EQ(R().m_nLastWeaponKind.v, K::ClusterBomb);
    EXPECT_EQ(H().m_nKind, K::ClusterBomb) << "the held weapon is armed";
    EXPECT_EQ(P().SelectWeapon(-1), 0);
}

TEST_F(PellumAimingTest, TargetingKindsEnterTargetingAndAreNotRemembered)
{
    P().SelectWeapon(K::Bazooka);
    ASSERT_EQ(P().SelectWeapon(K::AirStrike), 1);
    EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_TARGETING);
    EXPECT_EQ(P().GetStateStep(), 0);
    // The remembered kind is still the bazooka, although the air strike was chosen after it.
    EXPECT_EQ(R().m_nLastWeaponKind.v, K::Bazooka);
    // Step 2 tells staying in the state from entering it afresh, which starts at step 0 as above.
    P().SetState(PELLUM_STATE_TARGETING, 2);
    P().SelectWeapon(K::HomingMissile);
    EXPECT_EQ(P().GetStateStep(), 2) << "already targeting: the step stays";
    P().SelectWeapon(K::Grenade);
    EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_IDLE);
}

TEST_F(PellumAimingTest, OnTheRopeTheBazookaKeepsItTheParachuteIsQueuedOthersReleaseIt)
{
    // Sets up a creature on the rope without firing one. The grenade is there so that a change of
    // weapon kind shows.
    auto hang = [this] {
        P().SetHeldModel(K::Rope);
        P().SetState(PELLUM_STATE_ON_ROPE);
        R().m_nWeaponKind.v = K::Grenade;
    };
    hang();
    ASSERT_EQ(P().SelectWeapon(K::Bazooka), 1);
    EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_ON_ROPE);
    EXPECT_EQ(P().GetUtilityKind(), K::Rope);
    EXPECT_EQ(R().m_nWeaponKind.v, K::Bazooka);
    // The bazooka becomes the weapon in use, but the rope is what is remembered.
    EXPECT_EQ(R().m_nLastWeaponKind.v, K::Rope);

    ASSERT_EQ(P().SelectWeapon(K::Parachute), 1);
    EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_ON_ROPE);
    EXPECT_EQ(P().GetUtilityKind(), K::Rope);
    EXPECT_EQ(R().m_nLastWeaponKind.v, K::Parachute);
    // Queued means remembered only: the last kind is the parachute, no weapon is chosen, and the
    // rope stays in hand.
    EXPECT_EQ(R().m_nWeaponKind.v, -1);

    // The uzi cannot be chosen on the rope at all; a kind the rope cannot keep ends it.
    EXPECT_EQ(P().SelectWeapon(K::Uzi), 0);
    // Called directly, since SelectWeapon has just refused the uzi and left the rope alone. It
    // returns 1 when the utility ended, 0 when it is kept.
    EXPECT_EQ(P().EndUtility(K::Uzi), 1);
    EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_ROPE_FALLING);
    EXPECT_EQ(P().GetUtilityKind(), -1);
    hang();
    EXPECT_EQ(P().EndUtility(K::Bazooka), 0);
    EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_ON_ROPE);
}

TEST_F(PellumAimingTest, FireActsOnAChangeOnlyAndNeverOnceSpoiled)
{
    ASSERT_EQ(P().SelectWeapon(K::Bazooka), 1);
    // The result is 1 when a press or a release reached the weapon. A press from idle also enters
    // the using state, while one made in a jump leaves the state as it was; a button already held
    // gives 0.
    const struct {
        bool padFire, wasHeld, spoiled;
        uint32_t state;
        int32_t result;
        uint32_t stateAfter;
        bool weaponHeld;
    } cases[] = {
        {true, false, false, PELLUM_STATE_IDLE, 1, PELLUM_STATE_USING_WEAPON, true},
        {true, true, false, PELLUM_STATE_IDLE, 0, PELLUM_STATE_IDLE, true},
        {false, false, false, PELLUM_STATE_IDLE, 0, PELLUM_STATE_IDLE, false},
        {true, false, true, PELLUM_STATE_IDLE, 0, PELLUM_STATE_IDLE, false},
        {true, false, false, PELLUM_STATE_JUMPING, 1, PELLUM_STATE_JUMPING, true},
        {false, true, false, PELLUM_STATE_USING_WEAPON, 1, PELLUM_STATE_USING_WEAPON, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.padFire << c.wasHeld << c.spoiled << c.state);
        H().m_bFireHeld = c.wasHeld;
        P().SetState(c.state);
        // The rows share one creature, so flags left by the row before are cleared first. The held
        // state is then set on both sides, creature and weapon, as they must agree.
        R().m_uFlags.v &= ~(PF_FIRE_HELD | PF_TURN_SPOILED | PF_INPUT_USED);
        if (c.wasHeld) R().m_uFlags.v |= PF_FIRE_HELD;
        if (c.spoiled) R().m_uFlags.v |= PF_TURN_SPOILED;
        Hold(c.padFire ? uint32_t{kPadFire} : 0u);
        EXPECT_EQ(P().HandleFireButton(), c.result);
        EXPECT_EQ(P().GetStateWord(), c.stateAfter);
        EXPECT_EQ(H().m_bFireHeld, c.weaponHeld);
        // A fresh press counts as input even when the turn is spoiled and nothing is fired (fourth
        // row); a release does not.
        EXPECT_EQ((R().m_uFlags.v & PF_INPUT_USED) != 0, c.padFire && !c.wasHeld);
    }
}

TEST_F(PellumAimingTest, TheFiringOriginIsRaisedForTheShoulderAndTheThrowingKinds)
{
    P().SetPositionXY(true, 10.0f, 20.0f);
    // The origin rises 2.5, from 20 to 22.5, either through the info flag (bazooka) or through the
    // kind itself (grenade, holy hand grenade, petrol bomb). The kamikaze stays at 20 in spite of
    // the flag.
    const struct {
        int32_t kind;
        bool raisedFlag;
        float y;
    } cases[] = {
        {K::Bazooka, true, 22.5f}, {K::Kamikaze, true, 20.0f},     {K::Grenade, false, 22.5f},
        {K::Shotgun, false, 20.0f}, {K::HolyHandGrenade, false, 22.5f}, {K::PetrolBomb, false, 22.5f},
        {K::Dynamite, false, 20.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        WeaponInfo& info = *W().GetWeaponInfo(c.kind);
        // Overwrites all the info flags, so that each row depends on the table alone.
        info.m_uInfoFlags = c.raisedFlag ? WIF_RAISED_MUZZLE : 0;
        H().SetWeaponKind(c.kind);
        R().m_nFacing.v = 1;
        P().UpdateAim();
        EXPECT_EQ(H().m_vFireOrigin[0], 10.0f);
        EXPECT_EQ(H().m_vFireOrigin[1], c.y);
        EXPECT_EQ(H().m_nFacing, 1);
    }
}

TEST_F(PellumAimingTest, TheManagerArmsOnlyBetweenShotsAndReportsTheAimAndPower)
{
    P().SelectWeapon(K::Grenade);
    // Weapon 20, creature 70 and its shown aim 65 all differ, so each getter's result tells which
    // value it read.
    H().m_fAimAngle = 20.0f;
    H().m_fPower = 0.25f;
    R().m_fAimAngle.v = 70.0f;
    R().m_fAimShown.v = 65.0f;
    EXPECT_EQ(W().GetAimAngle(), 20.0f);
    EXPECT_EQ(W().GetPellumAimAngle(), 65.0f);
    EXPECT_EQ(W().GetPower(), 0.25f);
    P().SetHeldModel(K::Rope);
    EXPECT_EQ(W().GetAimAngle(), 70.0f) << "on the rope its own aim";
    // A shot under way keeps its kind; a fired shotgun is not armed again.
    H().SetState(kWeaponPoweringUp);
    W().SelectWeaponKind(K::Bazooka);
    EXPECT_EQ(H().m_nKind, K::Grenade);
    H().SetState(kWeaponReady);
    W().SelectWeaponKind(K::Shotgun);
    ASSERT_EQ(H().m_nKind, K::Shotgun);
    // With the same kind chosen again, a shotgun that has fired keeps its remaining shot; another
    // kind still replaces it.
    H().m_bHasFired = true;
    H().m_nShotsLeft = 1;
    W().SelectWeaponKind(K::Shotgun);
    EXPECT_EQ(H().m_nShotsLeft, 1) << "not re-armed";
    W().SelectWeaponKind(K::Bazooka);
    EXPECT_EQ(H().m_nKind, K::Bazooka);
}

}  // namespace
