// The earthquake: a jolt on every update from the first after its launch until the first at or
// past the end 5000 ms on, the camera zoomed out and framing what moves meanwhile and put back
// afterwards, the two activities that hold the turn, the trial that leaves the camera alone;
// and the jolt itself, which throws resting crates in play, mines in play and barrels even when
// six creatures already fly, and leaves sleeping or out-of-play ones where they are.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "game/actors/crates/Barrel.h"
#include "game/actors/crates/Crate.h"
#include "game/actors/weapon/rounds/EarthquakeRound.h"
#include "game/actors/weapon/rounds/MineRound.h"
#include "game/framework/TaskMan.h"
#include "game/world/Camera.h"
#include "game/world/background/BaseBackground.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

// The fixture adds a camera, creatures and crates to the weapon world. Some tests step the pooled
// quake round through its life, and one calls the background's jolt directly to see which bodies
// it throws.
class EarthquakeRoundTest : public WeaponTest {
protected:
    // What this fixture added is taken down before the weapon world beneath it: creatures leave
    // while their manager still exists, and crates are shut down before their pointers are
    // dropped.
    void TearDown() override
    {
        RemoveTestPellums(*m_pellums);
        m_pellums.reset();
        for (auto& c : m_crates) c->Shutdown();
        m_crates.clear();
        m_camera.reset();
        WeaponTest::TearDown();
    }
    EarthquakeRound& Q() { return static_cast<EarthquakeRound&>(*W().GetPoolRound(WeaponMan::kEarthquake)); }
    void Launch(uint32_t t)
    {
        const float at[3] = {30, 30, 0};
        g_pTaskMan->m_uGameTime = t;
        Q().Launch(t, at, false, false);
    }
    // Barrels are made here too, through the Crate type. Sleep comes last, after the placing and
    // resting calls. The returned reference stays good when the vector grows, because the vector
    // holds pointers and not the crates themselves.
    Crate& AddCrate(const GUID& clsid, float x, bool inPlay, bool asleep)
    {
        QimPtr<Crate> c(static_cast<Crate*>(CreateTaskObject(clsid)));
        c->Init();
        c->Wake();
        if (inPlay) c->SetCrateFlags(CF_IN_PLAY);
        c->PlaceAt(true, x, 9);
        c->SetResting(true);
        if (asleep) c->Sleep();
        m_crates.push_back(c);
        return *c;
    }
    static float Speed(CollidableEntity& e) { return std::hypot(e.GetVelocity()[0], e.GetVelocity()[1]); }

    // Built in place with the fixture object, so the camera and the creature manager exist before
    // SetUp runs.
    std::optional<Camera> m_camera{std::in_place};
    std::optional<PellumMan> m_pellums{std::in_place};
    std::vector<QimPtr<Crate>> m_crates;
};

TEST_F(EarthquakeRoundTest, ItJoltsEveryTickForFiveSecondsWithTheCameraZoomedOut)
{
    Camera& camera = *m_camera;
    ASSERT_EQ(Camera::GetInstance(), &camera);
    camera.SetZoomLevel(1);
    // The follow flag is set beforehand so that both its clearing at launch and its return at the
    // end can be seen.
    camera.m_uFollowFlags |= kCameraFollow;
    Launch(1000);
    EXPECT_EQ(Q().GetQuakeState().m_uEndTime, 6000u);
    EXPECT_EQ(camera.m_uZoomLevel, 2u);
    EXPECT_EQ(camera.m_uFollowFlags & kCameraFollow, 0u);
    EXPECT_EQ(m_activities->GetActivityCount(), 1) << "the round's own";
    uint32_t t = 1000;
    while (Q().IsInPlay() && t < 8000) {
        Step(Q(), t += 20);
        // The step that ends the quake releases both activities, so the count of two holds only
        // while the round is in play. The second one is absent straight after the launch and
        // present from the first step.
        if (Q().IsInPlay()) {
            EXPECT_EQ(m_activities->GetActivityCount(), 2) << t;
        }
    }
    // One jolt (and one shake request) on each update from 1020 to 6000.
    EXPECT_EQ(t, 6000u);
    // From 1020 to 6000 in steps of 20: (6000 - 1020) / 20 + 1 = 250.
    EXPECT_EQ(camera.m_uShakeRequests, 250u);
    EXPECT_EQ(camera.m_fShakeRequest, 3.0f);
    EXPECT_EQ(camera.m_uZoomLevel, 1u) << "the zoom of the launch";
    EXPECT_EQ(camera.m_uFollowFlags & kCameraFollow, kCameraFollow);
    EXPECT_EQ(m_activities->GetActivityCount(), 0);
    EXPECT_EQ(Q().GetQuakeState().m_nQuakeActivity, -1);
    Step(Q(), 6020);
    EXPECT_EQ(camera.m_uShakeRequests, 250u) << "nothing once out of play";
}

TEST_F(EarthquakeRoundTest, ATrialQuakeLeavesTheCameraAlone)
{
    Camera& camera = *m_camera;
    camera.SetZoomLevel(0);
    camera.m_uFollowFlags |= kCameraFollow;
    // The mark has to be there before the launch, since an ordinary quake changes the zoom and the
    // follow flag in the launch itself.
    Q().SetRoundFlags(RF_SIMULATED);
    Launch(1000);
    for (uint32_t t = 1020; t <= 6000; t += 20) Step(Q(), t);
    EXPECT_FALSE(Q().IsInPlay());
    EXPECT_EQ(camera.m_uZoomLevel, 0u);
    EXPECT_EQ(camera.m_uFollowFlags & kCameraFollow, kCameraFollow);
    EXPECT_EQ(camera.m_uShakeRequests, 0u);
}

TEST_F(EarthquakeRoundTest, WithSixCreaturesFlyingTheJoltStillThrowsCratesMinesAndBarrels)
{
    std::vector<Pellum*> flying;
    // Not resting is what makes these six count as flying. They stand at x 5, 7 and so on to 15,
    // among the crates' columns but well above them at y 30.
    for (int i = 0; i < 6; ++i) {
        Pellum& p = AddTestPellum(*m_pellums, 0);
        p.SetPositionXY(true, 5.0f + 2 * i, 30);
        p.SetResting(false);
        flying.push_back(&p);
    }
    Crate& crate = AddCrate(CLSID_Crate, 10, true, false);
    // The parked crate differs from the one before it only in lacking the in-play flag and in its
    // place. The first barrel lacks that flag too and is still thrown, so for a barrel only being
    // awake decides.
    Crate& parked = AddCrate(CLSID_Crate, 14, false, false);
    Crate& barrel = AddCrate(CLSID_Barrel, 18, false, false);
    Crate& sleeping = AddCrate(CLSID_Barrel, 22, false, true);
    Round& mine = *W().TakeMine();
    const float at[3] = {26, 9, 0};
    mine.Launch(1000, at, false, false);
    mine.SetResting(true);
    // A mine that was never launched. It is set resting so that a jolt which wrongly reached it
    // would show.
    Round& spare = *W().GetMine(1);
    spare.SetResting(true);
    QimPtr<BaseBackground> bg(static_cast<BaseBackground*>(CreateTaskObject(CLSID_BaseBackground)));
    // A fixed seed makes the directions of the throw the same on each run.
    SeedLogicRandom(5);
    bg->ApplyEarthquakeJolt(65.0f);
    for (Pellum* p : flying) EXPECT_EQ(p->GetStateWord(), uint32_t(PELLUM_STATE_IDLE)) << "none blasted";
    // The speed may be off by 0.1 because a thousandth of 65 is 0.065. The direction is left open
    // apart from never pointing down.
    for (CollidableEntity* e : {static_cast<CollidableEntity*>(&crate), static_cast<CollidableEntity*>(&barrel),
                                static_cast<CollidableEntity*>(&mine)}) {
        EXPECT_FALSE(e->IsResting());
        // The logic's fast sine and cosine are good to about a thousandth.
        EXPECT_NEAR(Speed(*e), 65.0f, 0.1f);
        EXPECT_GE(e->GetVelocity()[1], 0.0f) << "within 90 degrees of straight up";
    }
    for (CollidableEntity* e : {static_cast<CollidableEntity*>(&parked), static_cast<CollidableEntity*>(&sleeping),
                                static_cast<CollidableEntity*>(&spare)}) {
        EXPECT_TRUE(e->IsResting());
        EXPECT_EQ(Speed(*e), 0.0f);
    }
}

TEST_F(EarthquakeRoundTest, ARestoreRefusesAnUnknownMarkOrPad)
{
    Launch(1000);
    std::vector<uint8_t> block(Q().GetStateSize());
    ASSERT_EQ(Q().SaveState(block.data()), block.size());
    EXPECT_TRUE(Q().CheckState(block.data()));
    // Each byte is spoiled alone in a fresh copy. The value 2 is neither of the two a yes-or-no
    // mark can hold, nor the zero of a pad.
    for (size_t offset : {size_t(0), size_t(1), size_t(3)}) {
        std::vector<uint8_t> bad = block;
        bad[offset] = 2;
        EXPECT_FALSE(Q().CheckState(bad.data())) << offset;
    }
    std::vector<uint8_t> bad = block;
    // Little-endian bytes FE FF FF FF read as -2. The value -1 is legitimate, as it stands for no
    // activity once a quake is over, so the test goes one lower.
    bad[8] = 0xFE, bad[9] = bad[10] = bad[11] = 0xFF;  // activity -2
    EXPECT_FALSE(Q().CheckState(bad.data()));
}

}  // namespace
