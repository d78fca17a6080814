// The camera's framing, easing, level limits, drag and pinch, its targets in local and network
// play, the wide view, and its snapshot block. Expected floats were worked out once in single
// precision, operation by operation, by a script.
#include "tests/game/world/CameraTest.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "tests/game/TestTeams.h"
#include "tests/game/actors/TestPellums.h"
#include "game/actors/WeaponMan.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TrackedObjectRegistry.h"
#include "game/match/physics/CollidableEntity.h"
#include "game/world/WaterMan.h"
#include "net/NetworkMan.h"

namespace {

// Turns a bit pattern into the float it encodes, for expected values that must match to the last
// bit. The comparisons here are exact, so a reordered float operation in the camera can fail them.
float F(uint32_t bits) { return std::bit_cast<float>(bits); }

// One named scenario. Its function gets the fixture, to step and to read the eye, and a camera
// newly made for it.
struct CameraCase {
    const char* name;
    std::function<void(CameraTest&, Camera&)> run;
};

}  // namespace

TEST_F(CameraTest, Cases)
{
    const CameraCase cases[] = {
        {"nothing active: the eye eases to the centre and stays there",
         [](CameraTest& t, Camera& c) {
             // The level is 1280 by 640, with 100 units added above: the middle is 1280 / 2 = 640
             // across and (640 + 100) / 2 = 370 up.
             EXPECT_EQ(c.m_vLevelCentre.x, 640.0f);
             EXPECT_EQ(c.m_vLevelCentre.y, 370.0f);
             EXPECT_EQ(t.Eye().z, 160.0f);
             t.Step();
             EXPECT_EQ(c.m_fEase, 0.09f);
             EXPECT_EQ(c.m_fViewDistance, 95.0f);
             EXPECT_EQ(c.m_vCentre.x, 640.0f);
             EXPECT_EQ(c.m_vCentre.y, 370.0f);
             // One float step below 640, left by rounding in single precision. After 40 ticks it
             // has grown to three steps, so the value is matched exactly and not rounded.
             EXPECT_EQ(t.Eye().x, 639.9999389648438f);
             EXPECT_EQ(t.Eye().y, 370.0f);
             // Each tick keeps about 68 percent of the remaining gap to 95: 65 units shrink to
             // 44.4, then to 30.3. After 40 ticks 0.000015 is left.
             EXPECT_EQ(t.Eye().z, F(0x430b5ccc));  // 139.36249
             t.Step();
             EXPECT_EQ(t.Eye().z, F(0x42fa8e06));  // 125.27739
             for (int i = 2; i < 40; ++i) t.Step();
             EXPECT_EQ(t.Eye().x, 639.9998168945312f);
             EXPECT_EQ(t.Eye().y, 370.0f);
             EXPECT_EQ(t.Eye().z, F(0x42be0002));  // 95.000015
             EXPECT_EQ(c.m_vCentre.x, 640.0f);
         }},
        {"something off screen: the ease climbs 0.008 a tick from 0.09 to 0.25 in 20 ticks",
         [](CameraTest& t, Camera& c) {
             c.SetMode(kCameraModeFollow);
             c.m_uFollowFlags = kCameraFollow;
             const float target[3] = {1000.0f, 300.0f, 0.0f};
             c.SetTarget(target);
             // Nineteen ticks give 0.09 + 19 * 0.008 = 0.242. The twentieth reaches 0.25, and the
             // one after it shows that the ease stops there.
             for (int i = 0; i < 19; ++i) t.Step();
             EXPECT_EQ(c.m_fEase, F(0x3e77cedb));  // 0.242
             t.Step();
             EXPECT_EQ(c.m_fEase, 0.25f);
             t.Step();
             EXPECT_EQ(c.m_fEase, 0.25f);
             EXPECT_EQ(c.m_vCentre.x, 1000.0f);
             EXPECT_EQ(c.m_vCentre.y, 300.0f);
         }},
        {"a level narrower than the view: the distance falls to its width, no slack across",
         [](CameraTest& t, Camera& c) {
             // A cavern has no margin at the sides, so a width of 256 puts the centre at 128. With
             // no slack across, the target at x 20 cannot pull the view off that centre.
             t.MakeLevel(256, 640, LANDSCAPE_CAVERN);
             c.ResetToLevel();
             c.SetZoomLevel(2);
             c.SetMode(kCameraModeFollow);
             c.m_uFollowFlags = kCameraFollow;
             const float target[3] = {20.0f, 300.0f, 0.0f};
             c.SetTarget(target);
             for (int i = 0; i < 3; ++i) {
                 t.Step();
                 EXPECT_EQ(c.m_fViewDistance, 128.0f);
                 EXPECT_EQ(c.m_fSlackX, 0.0f);
                 EXPECT_EQ(c.m_vCentre.x, 128.0f);
                 EXPECT_EQ(t.Eye().x, 128.0f);
                 EXPECT_LE(t.Eye().z, 127.5f);
             }
             // The level limits only the distance in use. The distance asked for by the zoom level
             // stays 340.
             EXPECT_EQ(c.m_fTargetDistance, 340.0f);
         }},
        {"a zoom level past the three distances changes nothing",
         [](CameraTest&, Camera& c) {
             c.SetZoomLevel(1);
             // 3 is the first level without a distance. The largest value is included because it
             // would be -1 if the level were compared as signed. Level 1 and its 217.5 must stay
             // in place.
             for (uint32_t level : {3u, 4u, 255u, 0xFFFFFFFFu}) {
                 c.SetZoomLevel(level);
                 EXPECT_EQ(c.m_uZoomLevel, 1u) << level;
                 EXPECT_EQ(c.m_fTargetDistance, 217.5f) << level;
             }
         }},
        {"pinching past the far distance holds it there and raises the limit flag every tick",
         [](CameraTest& t, Camera& c) {
             const RawPadState pinch = Pad(kPadZoom, {{8, 100}});
             // The first tick records the distance the pinch starts from, 95, and already reaches
             // the far limit of 340.
             t.Step(pinch);
             EXPECT_EQ(c.m_bPinching, 1);
             EXPECT_EQ(c.m_fPinchStartDistance, 95.0f);
             EXPECT_EQ(c.m_fTargetDistance, 340.0f);
             EXPECT_FALSE(g_bTouchPinchRestart) << "the first tick of a pinch is no overshoot";
             for (int i = 0; i < 3; ++i) {
                 t.Step(pinch);
                 EXPECT_TRUE(g_bTouchPinchRestart);
                 // Cleared by hand, so the next pass shows that the camera raises the flag again
                 // and that it is not merely left over.
                 g_bTouchPinchRestart = false;
                 EXPECT_EQ(c.m_fTargetDistance, 340.0f);
             }
             // The pinch byte is still 100 but the zoom button is up, which ends the pinch. The
             // byte counts only while the button is held.
             t.Step(Pad(0, {{8, 100}}));
             EXPECT_EQ(c.m_bPinching, 0);
             EXPECT_FALSE(g_bTouchPinchRestart);
             // Within the limits nothing is raised; the creature's state bit 2 holds the zoom.
             t.Step(Pad(kPadZoom, {{8, -40}}));
             // The same byte again does not zoom further: the distance is worked out from the
             // start of the pinch, so -40 takes 340 to 240 and holding it leaves 240.
             t.Step(Pad(kPadZoom, {{8, -40}}));
             EXPECT_EQ(c.m_fTargetDistance, 240.0f);
             EXPECT_FALSE(g_bTouchPinchRestart);
             PellumMan pellums;
             AddTestPellum(pellums, 0).SetState(PELLUM_STATE_TURNING);
             pellums.SelectPellum(0);
             // While the selected creature is turning, the pinch is not merely ignored: the one in
             // progress ends, and the distance stays at 240.
             t.Step(Pad(kPadZoom, {{8, -100}}));
             EXPECT_EQ(c.m_bPinching, 0);
             EXPECT_EQ(c.m_fTargetDistance, 240.0f);
         }},
        {"local play: an unchanged target keeps the pan, a changed one clears it",
         [](CameraTest&, Camera& c) {
             // The two targets differ by only half a unit in y, which is enough to count as a
             // change.
             const float a[3] = {10.0f, 20.0f, 0.0f}, b[3] = {10.0f, 20.5f, 0.0f};
             c.SetTarget(a);
             // Set by hand to stand for an earlier drag. The first call below repeats the target
             // and must leave it alone; the changed target must clear all three components.
             c.m_vPan = {5.0f, 6.0f, 7.0f};
             c.SetTarget(a);
             EXPECT_EQ(c.m_vPan.x, 5.0f);
             EXPECT_EQ(c.m_vPan.z, 7.0f);
             c.SetTarget(b);
             EXPECT_EQ(c.m_vPan.x, 0.0f);
             EXPECT_EQ(c.m_vPan.y, 0.0f);
             EXPECT_EQ(c.m_vPan.z, 0.0f);
             EXPECT_EQ(c.m_vTarget.y, 20.5f);
         }},
        {"network play: a panned camera ignores the targets of another device's turn",
         [](CameraTest&, Camera& c) {
             NetworkMan net;
             net.SetFlagsForTests({kNetworkMatchOpen});
             tNetPlayer remote, local;
             remote.SetForTests(1, {});
             net.SetPlayersForTests({&remote, &local});
             local.SetForTests(2, {kNetPlayerLocal});
             const float a[3] = {10.0f, 20.0f, 0.0f}, b[3] = {30.0f, 40.0f, 0.0f};
             c.SetTarget(a);
             // A turn owned by nobody must behave like a remote one. The cast gives both list
             // entries the same pointer type, which the loop needs to deduce its list.
             for (tNetPlayer* turn : {&remote, static_cast<tNetPlayer*>(nullptr)}) {
                 net.SetTurnForTests(turn ? turn->GetId() : NetworkMan::kNoOwner);
                 c.m_vPan = {5.0f, 0.0f, 0.0f};
                 c.SetTarget(b);
                 EXPECT_EQ(c.m_vTarget.x, 10.0f);
                 EXPECT_EQ(c.m_vPan.x, 5.0f);
                 // A pan in z alone does not count as a panned view, so this target is taken,
                 // whereas the pan in x above blocked it.
                 c.m_vPan = {0.0f, 0.0f, 3.0f};
                 c.SetTarget(b);
                 EXPECT_EQ(c.m_vTarget.x, 30.0f);
                 EXPECT_EQ(c.m_vPan.z, 3.0f) << "no pan is cleared for a remote turn";
                 // Puts the first target back, so the second pass starts from x 10 as the first
                 // did. The pan is then only in z, so the call is accepted.
                 c.SetTarget(a);
             }
             // On this device's own turn the rule of local play holds again: the target is taken
             // even from a panned view, and the pan is cleared.
             net.SetTurnForTests(local.GetId());
             c.m_vPan = {5.0f, 6.0f, 0.0f};
             c.SetTarget(b);
             EXPECT_EQ(c.m_vTarget.x, 30.0f);
             EXPECT_EQ(c.m_vPan.x, 0.0f);
         }},
        {"ResetToLevel: 100 units beside and above a level, 16 above a cavern and none beside",
         [](CameraTest& t, Camera& c) {
             // Half of 1280 plus 100 on each side is 740. Upwards the margin is added once, so the
             // half height is (640 + 100) / 2 = 370.
             EXPECT_EQ(c.m_vLevelHalfSize.x, 740.0f);
             EXPECT_EQ(c.m_vLevelHalfSize.y, 370.0f);
             EXPECT_EQ(c.m_fDistance, 160.0f);
             WaterMan water;  // the sea and lava frame the level no wider than the margin
             // Values a reset treats differently: the pan is cleared, while the distance of 300 is
             // kept and comes back as the eye's z below.
             c.m_fDistance = 300.0f;
             c.m_vPan = {1.0f, 2.0f, 3.0f};
             c.ResetToLevel();
             EXPECT_EQ(c.m_vLevelHalfSize.x, 740.0f);
             EXPECT_EQ(c.m_fDistance, 300.0f);
             EXPECT_EQ(c.m_vPan.z, 0.0f);
             t.MakeLevel(1280, 640, LANDSCAPE_CAVERN);
             c.ResetToLevel();
             EXPECT_EQ(c.m_vLevelHalfSize.x, 640.0f);
             // (640 + 16) / 2 = 328, the margin above a cavern being 16. Across there is none, so
             // the half width is just 640.
             EXPECT_EQ(c.m_vLevelHalfSize.y, 328.0f);
             EXPECT_EQ(c.m_vLevelCentre.x, 640.0f);
             EXPECT_EQ(c.m_vLevelCentre.y, 328.0f);
             EXPECT_EQ(c.m_vCentre.y, 328.0f);
             EXPECT_EQ(t.Eye().x, 640.0f);
             EXPECT_EQ(t.Eye().y, 328.0f);
             EXPECT_EQ(t.Eye().z, 300.0f);
             EXPECT_EQ(c.m_fSlackX, 0.0f);
         }},
        {"dragging: the scales grow with the distance, the level holds the pan",
         [](CameraTest& t, Camera& c) {
             // The pan runs against the drag: 10 to the right at distance 100 gives -10. The same
             // drag at 95 gives a little less. In the second row the level stops the vertical pan
             // at -202.
             const struct {
                 float distance;
                 int8_t dx, dy;
                 float panX, panY;
             } drags[] = {{100.0f, 10, -20, -10.0f, F(0x41555560)},
                          {336.0f, -127, 127, F(0x43a51998), -202.0f},
                          {95.0f, 10, -20, F(0xc11a9380), F(0x414c4b40)}};
             for (const auto& d : drags) {
                 // The distance is written directly, because the rows need values that no zoom
                 // level gives. The centre is put back as well, so that each row starts from the
                 // middle.
                 c.m_fTargetDistance = d.distance;
                 c.m_vCentre = {640.0f, 370.0f};
                 t.Step();
                 EXPECT_EQ(c.m_vPanOrigin.x, 0.0f);
                 t.Step(Pad(kPadPan, {{0, d.dx}, {1, d.dy}}));
                 EXPECT_EQ(c.m_vPan.x, d.panX) << d.distance;
                 EXPECT_EQ(c.m_vPan.y, d.panY) << d.distance;
                 // A drag raises the ease to 0.5, above the 0.25 that following reaches, so the
                 // view keeps closer to the finger.
                 EXPECT_EQ(c.m_fEase, 0.5f);
                 // Releasing a walk or jump button lets the view come back.
                 t.Step(Pad(kPadJump));
                 // This tick, with the button up again, is the release. The pan is checked only
                 // after it.
                 t.Step();
                 EXPECT_EQ(c.m_vPan.x, 0.0f);
                 EXPECT_EQ(c.m_vPan.y, 0.0f);
             }
             // The zoom button: far from nearer than the middle, else near.
             t.Step(Pad(kPadWindBar));
             EXPECT_EQ(c.m_uZoomLevel, 2u);
             EXPECT_EQ(c.m_fTargetDistance, 340.0f);
             // A tick with the button up makes the next one a new press; the zoom changes on the
             // press, not while the button is held.
             t.Step();
             t.Step(Pad(kPadWindBar));
             EXPECT_EQ(c.m_uZoomLevel, 0u);
             EXPECT_EQ(c.m_fTargetDistance, 95.0f);
         }},
        {"the wide view: far while the distant weapons act, a Vorsheen falls or a crate drops",
         [](CameraTest& t, Camera& c) {
             PellumMan pellums;
             Pellum& p = AddTestPellum(pellums, 0);
             pellums.SelectPellum(0);
             WeaponMan weapons;
             weapons.Init();
             CrateMan crates;
             crates.Init();
             // Row 1, slot 5 is the crate that the drop state is pointed at further down.
             const QimPtr<Crate> crate = crates.GetCrate(1, 5);
             // Selecting the near level before each step stops a wide view from an earlier reading
             // from lasting into this one. The returned distance is then due to the present state
             // alone.
             auto distance = [&](int32_t kind) {
                 p.SelectWeapon(kind);
                 c.SetZoomLevel(0);
                 t.Step();
                 return c.m_fViewDistance;
             };
             // The same seven kinds are read twice. Without an activity they stay near and with
             // one they go far, so neither the weapon nor the activity is enough alone; the five
             // other kinds stay near even with an activity.
             for (int32_t kind : {1, 6, 17, 20, 21, 35, 40}) EXPECT_EQ(distance(kind), 95.0f) << "idle " << kind;
             const int32_t activity = t.m_activities->AddActivity("round", 1, nullptr);
             for (int32_t kind : {1, 6, 17, 20, 21, 35, 40}) EXPECT_EQ(distance(kind), 340.0f) << kind;
             for (int32_t kind : {0, 2, 16, 34, 41}) EXPECT_EQ(distance(kind), 95.0f) << kind;
             // Removed so that the far readings below can only come from the falling round or the
             // crates.
             t.m_activities->RemoveActivity(activity);
             const float sky[3] = {100, 300, 0};
             // Kind 34 stayed near above even with an activity, so the far distance here comes
             // from the launched round. It is taken out of play again before the crate readings.
             weapons.GetPoolRound(WeaponMan::kMeteors + 20)->Launch(0, sky, false, false);
             EXPECT_EQ(distance(34), 340.0f);
             EXPECT_EQ(c.m_fTargetDistance, 340.0f) << "the Vorsheen also chooses the far distance";
             weapons.GetPoolRound(WeaponMan::kMeteors + 20)->RemoveFromPlay();
             CrateMan::State& drop = crates.m_State;
             // In these three states the drop alone is enough, whatever the crate's speed.
             for (int32_t state : {1, 2, 3}) {
                 drop.m_nDropAnimState.v = state;
                 EXPECT_EQ(distance(0), 340.0f) << state;
             }
             // In state 4 the speed of the crate named by row and slot decides: at rest the view
             // is near, and at -1 upwards, that is falling, it is far.
             drop.m_nDropAnimState.v = 4;
             drop.m_nDropRow.v = 1, drop.m_nDropSlot.v = 5;
             crate->SetVelocityXY(0.0f, 0.0f);
             EXPECT_EQ(distance(0), 95.0f) << "a closing parachute of a crate at rest";
             crate->SetVelocityXY(0.0f, -1.0f);
             EXPECT_EQ(distance(0), 340.0f);
             // Ends the drop, so that the last two readings depend only on a loose crate.
             drop.m_nDropAnimState.v = 0;
             // Another crate in play falls.
             Crate& falling = *crates.GetCrate(0, 2);
             falling.SetCrateFlags(CF_IN_PLAY);
             falling.Wake();
             falling.SetVelocityXY(0.0f, -3.0f);
             EXPECT_EQ(distance(0), 340.0f);
             falling.SetVelocityXY(0.0f, 0.0f);
             EXPECT_EQ(distance(0), 95.0f);
         }},
    };
    for (const CameraCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Remade for each case because some of them replace the level with a cavern. It comes
        // before MakeCamera so that the camera frames the new level.
        MakeLevel(1280, 640, 0);
        k.run(*this, MakeCamera());
        // The camera given to the case ends here, before the next level is made.
        m_camera = nullptr;
    }
}

// The concrete donkey of a mission the Dodeda Zaziru skipped is watched from afar.
TEST_F(CameraTest, TheSkippedMissionsDonkeyIsWatchedFromAfar)
{
    GameDataMan setup;
    setup.CreateDefaultData();
    float* zoom = setup.GetDebug().afZoomDistances;
    // The same three distances the other tests expect, written into the setup data that exists
    // only in this test.
    zoom[0] = 95.0f, zoom[1] = 217.5f, zoom[2] = 340.0f;
    QimPtr<TurnLogic> turn(static_cast<TurnLogic*>(CreateTaskObject(CLSID_TurnLogic)));
    PellumMan pellums;
    // Kind 16 keeps the near view in the wide-view case, so the weapon cannot cause the far
    // distance here.
    AddTestPellum(pellums, 0).SelectWeapon(16);
    pellums.SelectPellum(0);
    Camera& c = MakeCamera();
    // The flag stays set for all three logic types, so the near result for a plain turn shows that
    // the flag alone is not enough.
    turn->m_State.uFlags = kTurnGoldenDonkeyUsed;
    const struct {
        LogicType type;
        float distance;
    } modes[] = {{kLogicTypeTurn, 95.0f}, {kLogicTypeChallenge, 340.0f}, {kLogicTypeWarZone, 340.0f}};
    for (const auto& m : modes) {
        setup.GetGameData()->SetLogicType(m.type);
        // Back to near for each type: the far view also changes the target distance, as the second
        // check shows, and would otherwise carry over.
        c.SetZoomLevel(0);
        Step();
        EXPECT_EQ(c.m_fViewDistance, m.distance) << m.type;
        EXPECT_EQ(c.m_fTargetDistance, m.distance) << m.type;
    }
    m_camera = nullptr;
}

// Owners whose tracked ids no longer name an entity are left out of the box.
TEST_F(CameraTest, OnlyResolvedActivityOwnersAreFramed)
{
    // The registry is shared by the whole program. Emptying it first keeps ids from earlier tests
    // out, so that 399 names nothing.
    TrackedObjectRegistry::Reset();
    Camera& c = MakeCamera();
    c.SetMode(kCameraModeFollow);
    QimPtr<CollidableEntity> a(static_cast<CollidableEntity*>(CreateTaskObject(CLSID_CollidableEntity)));
    QimPtr<CollidableEntity> b(static_cast<CollidableEntity*>(CreateTaskObject(CLSID_CollidableEntity)));
    a->SetPositionXY(false, 500.0f, 300.0f);
    b->SetPositionXY(false, 700.0f, 400.0f);
    const int32_t idA = a->GetTrackedId(), idB = b->GetTrackedId(), unknown = 399;
    m_activities->AddActivity("a", 3, &idA);
    m_activities->AddActivity("b", 5, &idB);
    // Names the first entity again, so it adds no new point to the box, and the next activity's id
    // resolves to nothing. The box spans the two entities: (500 + 700) / 2 = 600 and (300 + 400) /
    // 2 = 350.
    m_activities->AddActivity("low", 2, &idA);
    m_activities->AddActivity("nobody", 4, &unknown);
    Step();
    EXPECT_EQ(c.m_vCentre.x, 600.0f);
    EXPECT_EQ(c.m_vCentre.y, 350.0f);
    b = nullptr;  // its entry is cleared, the activity stays
    Step();
    EXPECT_EQ(c.m_vCentre.x, 500.0f);
    EXPECT_EQ(c.m_vCentre.y, 300.0f);
    // A person's turn with the follow bit shows only the point followed.
    c.m_uFollowFlags = kCameraFollow;
    const float target[3] = {800.0f, 200.0f, 0.0f};
    c.SetTarget(target);
    Step();
    EXPECT_EQ(c.m_vCentre.x, 800.0f);
    EXPECT_EQ(c.m_vCentre.y, 200.0f);
    PellumMan pellums;
    AddTestPellum(pellums, 0);
    pellums.SelectPellum(0);
    TeamLogic teams;
    SetTestTeams(teams, {{0}});
    // With the selected creature's team played by the computer, the activities are framed together
    // with the point followed: (500 + 800) / 2 = 650 and (300 + 200) / 2 = 250.
    teams.m_State.teams[0].bComputer = 1;
    Step();
    EXPECT_EQ(c.m_vCentre.x, 650.0f);
    EXPECT_EQ(c.m_vCentre.y, 250.0f);
    m_camera = nullptr;
}

// An owner id that names a second record of an entity (as a gas cloud's far corner) frames
// that record's point, not the entity's position.
TEST_F(CameraTest, ASecondRecordOfAnEntityFramesItsOwnPoint)
{
    TrackedObjectRegistry::Reset();
    Camera& c = MakeCamera();
    c.SetMode(kCameraModeFollow);
    QimPtr<CollidableEntity> a(static_cast<CollidableEntity*>(CreateTaskObject(CLSID_CollidableEntity)));
    a->SetPositionXY(false, 500.0f, 300.0f);
    const float corner[3] = {700.0f, 420.0f, 0.0f};
    // Two ids now lead to the same entity. Their middle is (600, 360); had both used the entity's
    // position, the centre would have been (500, 300).
    const int32_t own = a->GetTrackedId(), far = TrackedObjectRegistry::Register(a.get(), corner);
    m_activities->AddActivity("near", 3, &own);
    m_activities->AddActivity("far", 3, &far);
    Step();
    EXPECT_EQ(c.m_vCentre.x, 600.0f);
    EXPECT_EQ(c.m_vCentre.y, 360.0f);
    m_camera = nullptr;
}

namespace {

// The word a new camera holds where nothing has been set, byte by byte as the block stores it.
#define GUARD 0x0C, 0xE1, 0x1E, 0xC0
#define ZERO 0x00, 0x00, 0x00, 0x00

// Also checks that SaveState reports exactly the size GetStateSize announced, since that size is
// all the room the buffer has.
std::vector<uint8_t> Block(Camera& c)
{
    std::vector<uint8_t> b(c.GetStateSize());
    EXPECT_EQ(c.SaveState(b.data()), b.size());
    return b;
}

}  // namespace

TEST_F(CameraTest, TheBlockIs237BytesInTheFieldOrder)
{
    QimPtr<Camera> made(static_cast<Camera*>(CreateTaskObject(CLSID_Camera)));
    EXPECT_EQ(made->GetStateSize(), 237u);
    EXPECT_EQ(made->m_uGroups, kTaskGroupReplay) << "followed by replays only";
    std::vector<uint8_t> expected = {GUARD, GUARD, GUARD,  // target
                                     GUARD, GUARD, GUARD,  // centre, distance
                                     GUARD, GUARD, GUARD, GUARD, GUARD, GUARD,  // pan, origin
                                     GUARD, GUARD,                              // slack
                                     ZERO,  ZERO,  GUARD,                       // zoom level, mode, shake
                                     GUARD, GUARD,                              // distances
                                     0x00,  0xFA,  0xFA,  0xFA, GUARD};         // pinch
    // The words up to here take 84 bytes. 37 reserved words add 148 and the last five bytes make
    // 237. A new field must take its room from the reserved words to keep the size.
    for (int i = 0; i < 37; ++i) expected.insert(expected.end(), {GUARD});
    expected.insert(expected.end(), {ZERO, 0x00});  // follow flags, suspended
    EXPECT_EQ(Block(*made), expected);
    // Built without CreateTaskObject, so the constructor itself must set the same bytes.
    Camera plain;
    EXPECT_EQ(Block(plain), expected) << "made without the factory";

    Camera& c = MakeCamera();
    std::vector<uint8_t> started = expected;
    // Covers the first 36 bytes: target, centre, distance and pan. The pan origin that follows
    // keeps its unset words, because starting the camera does not write it.
    const uint8_t init[] = {ZERO, ZERO, ZERO, 0x00, 0x00, 0x20, 0x44, 0x00, 0x00, 0xB9, 0x43, 0x00, 0x00, 0x20, 0x43,
                            ZERO, ZERO, ZERO};
    std::memcpy(&started[0], init, sizeof(init));
    std::memset(&started[48], 0, 8);   // slack
    std::memset(&started[64], 0, 4);   // shake
    const uint8_t near[] = {0x00, 0x00, 0xBE, 0x42};
    // Only the first of the two distance words changes on starting; the second is still unset.
    std::memcpy(&started[68], near, 4);
    EXPECT_EQ(Block(c), started);
    m_camera = nullptr;
}

TEST_F(CameraTest, TheBlockSurvivesARoundTrip)
{
    Camera& c = MakeCamera();
    c.SetMode(kCameraModeFollow);
    c.m_uFollowFlags = kCameraFollow;
    const float target[3] = {900.0f, 250.0f, 1.0f};
    c.SetTarget(target);
    // A pinch and then a drag during it move the saved fields away from their starting values, so
    // a field lost in the round trip would show.
    Step(Pad(kPadZoom, {{8, 30}}));
    Step(Pad(kPadPan | kPadZoom, {{0, 12}, {8, 30}}));
    const std::vector<uint8_t> saved = Block(c);
    EXPECT_TRUE(c.CheckState(saved.data()));

    Camera& other = MakeCamera();
    // The second camera must differ before loading, or equal blocks afterwards would prove
    // nothing.
    ASSERT_NE(Block(other), saved);
    EXPECT_TRUE(other.CheckState(saved.data()));
    EXPECT_EQ(other.LoadState(saved.data()), 237u);
    EXPECT_EQ(Block(other), saved);
    EXPECT_EQ(other.m_vTarget.x, 900.0f);
    EXPECT_EQ(other.m_uMode, kCameraModeFollow);
    EXPECT_EQ(other.m_bPinching, 1);
    m_camera = nullptr;
}

TEST_F(CameraTest, ARestoreRefusesNonFiniteOrFarValuesAndUnknownLevelsOrModes)
{
    Camera& c = MakeCamera();
    Step();
    const std::vector<uint8_t> good = Block(c);
    ASSERT_TRUE(c.CheckState(good.data()));
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // One word to overwrite at a byte offset, and whether CheckState should still accept the
    // block.
    struct Corruption {
        size_t offset;
        uint32_t word;
        bool taken;
    };
    std::vector<Corruption> corruptions;
    // Every float member, from the target to the pinch start.
    for (size_t offset : {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 64, 68, 72, 80}) {
        corruptions.push_back({offset, std::bit_cast<uint32_t>(nan), false});
        corruptions.push_back({offset, std::bit_cast<uint32_t>(-inf), false});
        corruptions.push_back({offset, std::bit_cast<uint32_t>(-1.0e30f), false});
        // The lower limit itself, -2^23, is accepted, while 8388610, two above 2^23, is refused.
        // Large finite values are thus refused as well as infinities.
        corruptions.push_back({offset, std::bit_cast<uint32_t>(-8388608.0f), true});
        corruptions.push_back({offset, std::bit_cast<uint32_t>(8388610.0f), false});
    }
    for (size_t offset : {56, 60}) {  // zoom level, mode
        // 2 is the highest level and mode accepted and 3 the first refused. All bits set would
        // slip through a signed comparison with the upper limit alone.
        corruptions.push_back({offset, 2, true});
        corruptions.push_back({offset, 3, false});
        corruptions.push_back({offset, 0xFFFFFFFFu, false});
    }
    corruptions.push_back({84, std::bit_cast<uint32_t>(nan), true});  // reserved words are read by nothing
    for (const Corruption& k : corruptions) {
        // Each try starts from the good block, so the verdict depends on the one changed word.
        std::vector<uint8_t> bad = good;
        std::memcpy(&bad[k.offset], &k.word, 4);
        EXPECT_EQ(c.CheckState(bad.data()), k.taken) << k.offset << " " << k.word;
    }
    m_camera = nullptr;
}
