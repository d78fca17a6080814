// The creature manager's operations on groups of creatures over a landscape 64 units wide and
// 128 high whose ground has its top at y 60, above the water's start at 45, with a block from
// x 40 to 48 up to y 76: the team utilities, the nearest creature and the creatures in range,
// where the pad goes, the two ropes and the countdown label's state.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "game/actors/pellum/NinjaRope.h"
#include "game/framework/AppLink.h"
#include "game/hud/HudMan.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/physics/PhysicsTest.h"

namespace {

class PellumGroupTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        m_landMan.reset();
        Make(128, 256);
        Paint(0, 136, 128, 120, 255);
        Paint(80, 104, 16, 32, 255);
        m_land.FlushCellChanges();
        m_landMan = std::make_unique<LandscapeMan>(&m_land);
    }
    void TearDown() override
    {
        if (m_pellums) RemoveTestPellums(*m_pellums);
        m_pellums.reset();
        AppLink::s_pfnPlaySample = nullptr;
        PhysicsTest::TearDown();
    }
    // In play, idle and resting at (x, y).
    Pellum& Add(int32_t team, float x, float y = 60)
    {
        Pellum& p = AddTestPellum(*m_pellums, team);
        p.SetPositionXY(true, x, y);
        return p;
    }

    std::optional<PellumMan> m_pellums{std::in_place};
};

struct Member {
    int32_t team, health;
    bool active, teleported;
};
// Team 1's creatures in play with health take part; the dead, the inactive and team 0 do not.
const Member kMembers[] = {
    {1, 100, true, true}, {1, 0, true, false}, {1, 100, false, false}, {0, 100, true, false}, {1, 1, true, true},
};

TEST_F(PellumGroupTest, AnEmergencyTeleportSendsTheTeamsLivingCreaturesToSurfacePoints)
{
    std::vector<Pellum*> made;
    for (const Member& m : kMembers) {
        Pellum& p = Add(m.team, 20.0f + 4.0f * float(made.size()), 100.0f);
        p.SetHealth(m.health);
        p.SetActive(m.active);
        p.SetVelocityXY(3, -4);
        p.m_Rec.m_uStateTime.v = 777;
        p.ClearFlags(PF_VISIBLE);
        made.push_back(&p);
    }
    m_pellums->EmergencyTeleportTeam(1);
    for (size_t i = 0; i < made.size(); ++i) {
        Pellum& p = *made[i];
        SCOPED_TRACE(i);
        if (!kMembers[i].teleported) {
            EXPECT_EQ(p.GetStateWord(), PELLUM_STATE_IDLE);
            EXPECT_EQ(p.GetTeleportTarget()[1], 0.0f);
            continue;
        }
        EXPECT_EQ(p.GetStateWord(), PELLUM_STATE_EMERGENCY_TELEPORT);
        EXPECT_EQ(p.GetStateStep(), 1);
        EXPECT_EQ(p.GetPrevState(), PELLUM_STATE_IDLE);
        EXPECT_TRUE(p.GetFlags() & PF_VISIBLE);
        EXPECT_EQ(p.m_Rec.m_uStateTime.v, 0u);
        EXPECT_EQ(p.GetState().gravityScale.v, 0.0f);
        EXPECT_EQ(p.GetState().velocity.v.v[0], 0.0f);
        EXPECT_EQ(p.GetState().velocity.v.v[1], 0.0f);
        EXPECT_FALSE(p.IsResting());
        // On the floor or on the block, 16 units inside either edge.
        const float* t = p.GetTeleportTarget();
        EXPECT_TRUE(t[1] == 60.0f || (t[1] == 76.0f && t[0] >= 40.0f && t[0] <= 48.0f)) << t[0] << " " << t[1];
        EXPECT_GE(t[0], 16.0f);
        EXPECT_LE(t[0], 48.0f);
        EXPECT_EQ(p.GetPosition()[1], 100.0f) << "the sequence moves it later";
    }
}

// A landscape solid to the top has no surface point: the creatures stay where they are.
TEST_F(PellumGroupTest, WithoutAFreeSurfaceTheCreaturesStay)
{
    Paint(0, 0, 128, 256, 255);
    m_land.FlushCellChanges();
    Pellum& p = Add(1, 20, 140);
    m_pellums->EmergencyTeleportTeam(1);
    EXPECT_EQ(p.GetStateWord(), PELLUM_STATE_IDLE);
    EXPECT_EQ(p.GetPosition()[0], 20.0f);
}

// With no room anywhere the placement gives up its searches after a budget and spreads the
// creatures along the top, at 1/32, 3/32 ... of the width.
TEST_F(PellumGroupTest, PlacementWithoutRoomEndsAlongTheTop)
{
    Paint(0, 0, 128, 256, 255);
    m_land.FlushCellChanges();
    m_store->CreateDefaultData();
    m_store->GetGameData()->SetNumPellums(3);
    m_pellums->Init();
    ASSERT_EQ(m_pellums->GetNumPellums(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        const Pellum* p = m_pellums->GetPellum(i);
        EXPECT_EQ(p->GetPosition()[0], 64.0f * (float(i) + 0.5f) / 16.0f) << i;
        EXPECT_EQ(p->GetPosition()[1], 128.0f) << i;
        EXPECT_TRUE(p->IsActive()) << i;
    }
}

// A restored block names a weapon and a utility kind: -1 or a kind of the 49.
TEST_F(PellumGroupTest, ABlockWithAKindOutOfRangeIsRefused)
{
    Pellum& p = Add(0, 10);
    std::vector<uint8_t> good(p.GetStateSize());
    p.SaveState(good.data());
    struct Case {
        uint32_t offset;
        int32_t kind;
        bool taken;
    } cases[] = {{320, 48, true}, {320, 49, false}, {320, -2, false}, {344, -1, true}, {344, 49, false}, {332, 12, true}};
    for (const Case& c : cases) {
        std::vector<uint8_t> block = good;
        std::memcpy(block.data() + c.offset, &c.kind, 4);
        EXPECT_EQ(p.CheckState(block.data()), c.taken) << c.offset << " " << c.kind;
    }
    std::vector<uint8_t> after(p.GetStateSize());
    p.SaveState(after.data());
    EXPECT_EQ(after, good) << "a check changes nothing";
}

std::vector<int32_t> s_samples;

TEST_F(PellumGroupTest, InvisibilitySoundsOnceAndHidesTheTeamsLivingCreatures)
{
    std::vector<Pellum*> made;
    for (const Member& m : kMembers) {
        Pellum& p = Add(m.team, 20.0f + 4.0f * float(made.size()));
        p.SetHealth(m.health);
        p.SetActive(m.active);
        made.push_back(&p);
    }
    HudMan hud;
    for (uint32_t n = 0; n < made.size(); ++n) hud.ShowCreatureElement(kHudCreatureLabel, n);
    const uint32_t labels = hud.GetLabelMask();
    s_samples.clear();
    AppLink::s_pfnPlaySample = [](int32_t, int32_t sample) { s_samples.push_back(sample); };
    m_pellums->MakeTeamInvisible(1);
    EXPECT_EQ(s_samples, std::vector<int32_t>{122}) << "\"Invis_In\", once for the team";
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ((made[i]->GetFlags2() & PF2_INVISIBLE) != 0, kMembers[i].teleported) << i;
    EXPECT_EQ(hud.GetLabelMask(), labels) << "no network match: the labels stay";
    // Invisible here only for other devices: drawn on this one.
    made[0]->Update(20);
    EXPECT_EQ(made[0]->m_bShownHere, 1);
}

// The nearest creature in play by squared distance in x, y and z; a later one only replaces
// the best when strictly nearer.
TEST_F(PellumGroupTest, TheNearestCreatureInPlay)
{
    const float origin[3] = {0, 0, 0};
    EXPECT_EQ(m_pellums->FindNearestPellum(origin), nullptr) << "none at all";
    Pellum& a = Add(0, 10);
    Pellum& b = Add(0, 30);
    Add(1, 30);  // as near as b, later: b stays
    Pellum& off = Add(1, 21);
    off.SetActive(false);
    struct Case {
        float x, y, z;
        const Pellum* nearest;
    } cases[] = {
        {0, 60, 0, &a}, {19.9f, 60, 0, &a}, {20.1f, 60, 0, &b}, {21, 60, 0, &b}, {30, 60, 0, &b}, {10, 60, 40, &a},
    };
    for (const Case& c : cases) {
        const float p[3] = {c.x, c.y, c.z};
        EXPECT_EQ(m_pellums->FindNearestPellum(p), c.nearest) << c.x << " " << c.z;
    }
}

// Every creature in play but the excepted one within the radius (on it included), in slot order.
TEST_F(PellumGroupTest, TheCreaturesInRange)
{
    Pellum& a = Add(0, 10);
    Pellum& b = Add(0, 13, 64);  // 5 from a
    Pellum& c = Add(1, 16);      // 6 from a
    Pellum& off = Add(1, 11);
    off.SetActive(false);
    const float at[3] = {10, 60, 0};
    struct Case {
        float radius;
        const Pellum* except;
        std::vector<const Pellum*> found;
    } cases[] = {
        {5.0f, nullptr, {&a, &b}},  {4.99f, nullptr, {&a}},  {6.0f, nullptr, {&a, &b, &c}},
        {6.0f, &a, {&b, &c}},       {0.0f, &a, {}},
    };
    for (const Case& k : cases) {
        int32_t count = -1;
        Pellum** list = m_pellums->FindPellumsInRange(at, &count, k.except, k.radius);
        ASSERT_EQ(count, int32_t(k.found.size())) << k.radius;
        EXPECT_EQ(list == nullptr, k.found.empty());
        for (int32_t i = 0; i < count; ++i) EXPECT_EQ(list[i], k.found[size_t(i)]) << k.radius << " " << i;
    }
}

// The pad goes to the selected creature alone: never to another one, never to the phantom,
// even while it stands in for the selected one. Without a player manager a read clears the
// held buttons; the creature's own read also zeroes the stamp.
TEST_F(PellumGroupTest, ThePadReachesOnlyTheSelectedCreature)
{
    m_pellums->Init();
    Pellum& first = Add(0, 10);
    Pellum& second = Add(1, 20);
    Pellum* phantom = m_pellums->GetPhantom();
    ASSERT_TRUE(phantom);
    auto mark = [](Pellum& p) {
        p.m_Rec.m_Pad.v.uHeld = kPadFire;
        p.m_Rec.m_Pad.v.uStamp = 7;
    };
    for (int32_t selected : {-1, 0, 1}) {
        for (Pellum* p : {&first, &second, phantom}) mark(*p);
        m_pellums->SelectPellum(selected);
        for (Pellum* p : {&first, &second, phantom}) mark(*p);
        m_pellums->SetPhantomOriginal(selected >= 0 ? m_pellums->GetPellum(uint32_t(selected)) : nullptr);
        phantom->Wake();
        m_pellums->HandleInput(100, kPadReadNormal, 0);
        phantom->Sleep();
        for (int32_t i = 0; i < 2; ++i) {
            const PadState& pad = m_pellums->GetPellum(uint32_t(i))->GetPad();
            EXPECT_EQ(pad.uHeld, i == selected ? 0u : kPadFire) << selected << " " << i;
            EXPECT_EQ(pad.uStamp, i == selected ? 0u : 7u) << selected << " " << i;
        }
        EXPECT_EQ(phantom->GetPad().uHeld, kPadFire) << selected;
        EXPECT_EQ(phantom->GetPad().uStamp, 7u) << selected;
    }
    m_pellums->SetPhantomOriginal(nullptr);
}

// The creatures' rope is the one in use until the simulation rope is woken; the simulation
// rope is marked before its Init and starts asleep.
TEST_F(PellumGroupTest, TheSimulationRopeIsInUseOnlyWhileAwake)
{
    m_pellums->Init();
    NinjaRope* game = m_pellums->GetGameRope();
    NinjaRope* simulation = m_pellums->GetSimulationRope();
    ASSERT_TRUE(game && simulation);
    EXPECT_FALSE(game->IsSimulation());
    EXPECT_TRUE(simulation->IsSimulation());
    EXPECT_EQ(simulation->m_bSuspended, 1);
    EXPECT_EQ(game->m_bSuspended, 0);
    EXPECT_EQ(game->GetRopeState(), NINJAROPE_IDLE);
    EXPECT_EQ(m_pellums->GetNinjaRope(), game);
    m_pellums->UseSimulationRope();
    EXPECT_EQ(m_pellums->GetNinjaRope(), simulation);
    EXPECT_EQ(game->m_bSuspended, 1);
    m_pellums->UseGameRope();
    EXPECT_EQ(m_pellums->GetNinjaRope(), game);
    EXPECT_EQ(simulation->m_bSuspended, 1);
}

// The countdown's state block members: shown, value and point are saved with the manager.
TEST_F(PellumGroupTest, TheCountdownIsSavedWithTheManager)
{
    m_pellums->Init();
    EXPECT_FALSE(m_pellums->IsCountdownShown());
    const float at[3] = {12.5f, 40.25f, 0};
    m_pellums->SetCountdownPosition(at);
    m_pellums->SetCountdownValue(73);
    m_pellums->ShowCountdown();
    m_pellums->Update(20);  // without a font there is no label: nothing is drawn, nothing fails
    std::vector<uint8_t> block(m_pellums->GetStateSize());
    ASSERT_EQ(m_pellums->SaveState(block.data()), 117u);
    // Guard, value, guard: the shown byte at 52, the value at 64, the point at 76.
    uint32_t value = 0;
    float point[3];
    std::memcpy(&value, block.data() + 64, 4);
    std::memcpy(point, block.data() + 76, 12);
    EXPECT_EQ(block[52], 1);
    EXPECT_EQ(value, 73u);
    EXPECT_EQ(point[0], 12.5f);
    EXPECT_EQ(point[1], 40.25f);
    m_pellums->HideCountdown();
    EXPECT_FALSE(m_pellums->IsCountdownShown());
}

}  // namespace
