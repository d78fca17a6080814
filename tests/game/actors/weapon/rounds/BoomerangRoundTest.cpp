// The boomerang: sticking in with the shape of its roll, queued for the turn's end, and the
// creatures near it cut free, the one recall by the held weapon's press, the return that the
// thrower catches for one more boomerang, the return speed held at 200, the knock of resting
// creatures near its path, the contacts it flies through and those that end the return, and
// its snapshot block.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/rounds/BoomerangRound.h"
#include "game/actors/weapon/Weapon.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/shapes/ShapeSet.h"
#include "game/hud/HudMan.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/animals/AnimalTest.h"

namespace {

class BoomerangRoundTest : public AnimalTest {
protected:
    void SetUp() override
    {
        AnimalTest::SetUp();
        m_teams.m_State.teamCount.uValue = 1;
        m_teams.m_State.teams[0].anAmmo[WeaponKind::Boomerang] = 0;
        m_pellums.emplace();
        Pellum& thrower = AddTestPellum(*m_pellums, 0);
        thrower.SetPositionXY(true, 6, kFeet);
        m_pellums->SelectPellum(0);
        LoadShapes([](uint32_t n) { return 2 * (n + 1); }, 4);
    }
    void TearDown() override
    {
        RemoveTestPellums(*m_pellums);
        m_pellums.reset();
        AnimalTest::TearDown();
    }
    // Sixteen solid shapes, shape n width(n) pixels wide and the given height.
    template <class Width>
    void LoadShapes(Width width, uint32_t height)
    {
        std::vector<LandscapeShape> shapes(BoomerangRound::kShapes);
        for (uint32_t n = 0; n < shapes.size(); ++n) {
            LandscapeShape& s = shapes[n];
            s.uWidth = width(n), s.uHeight = height;
            const uint32_t size = s.uWidth * s.uHeight;
            s.pMask = std::make_unique<uint8_t[]>(size);
            s.pColours = std::make_unique<uint8_t[]>(3 * size);
            for (uint32_t i = 0; i < size; ++i) s.pMask[i] = 1, s.pColours[3 * i] = 200;
        }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ShapeSet::Write(0, shapes, &bytes));
        m_store->GetBoomerangShapes().Read(bytes.data(), bytes.size(), true);
        ASSERT_EQ(m_store->GetBoomerangShapes().GetCount(), BoomerangRound::kShapes);
    }
    BoomerangRound& B() { return static_cast<BoomerangRound&>(*W().GetPoolRound(WeaponMan::kBoomerang)); }
    // Thrown weightless from (x, y) at (vx, vy).
    BoomerangRound& Throw(float x, float y, float vx, float vy)
    {
        const float at[3] = {x, y, 0}, v[3] = {vx, vy, 0};
        B().Launch(1000, at, false, false);
        B().SetVelocity(v);
        B().GetState().gravityScale.v = 0;
        B().GetState().drag.v = 0;
        return B();
    }
    bool Solid(float x, float y) { return (m_land.Pixel(int32_t(2 * x), 127 - int32_t(2 * y)) >> 24) != 0; }
    Pellum& Thrower() { return *m_pellums->GetPellum(0); }
    int32_t Ammo() const { return m_teams.GetAmmo(0, WeaponKind::Boomerang); }

    TeamLogic m_teams;
    HudMan m_hud;
    std::optional<PellumMan> m_pellums;
};

TEST_F(BoomerangRoundTest, ItSticksInWithTheShapeOfItsRollInSixteenths)
{
    // Shape n is 2(n + 1) pixels wide and 4 high, centred on (20, 30): columns from 40 - n,
    // rows from 128 - 60 - 2. The roll picks n in steps of pi / 8, and a roll a hair below
    // zero, a whole turn in floats, takes the last shape rather than one past it.
    const struct {
        float angle;
        int32_t shape;
    } cases[] = {{0.0f, 0}, {0.4f, 1}, {3.2f, 8}, {6.2f, 15}, {-0.01f, 15}, {-1e-7f, 15}, {NAN, 0}};
    QimPtr<TurnLogic> turn(static_cast<TurnLogic*>(CreateTaskObject(CLSID_TurnLogic)));
    ASSERT_EQ(TurnLogic::GetInstance(), turn.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        m_land.m_Drawn.clear();
        turn->m_State.uStampCount = 0;
        const float v[3] = {0, -20, 0};
        BoomerangRound& b = Throw(20, 30, 0, -20);
        b.GetOrientation()[2] = c.angle;
        b.OnCollide(nullptr, v);
        EXPECT_FALSE(b.IsInPlay());
        EXPECT_EQ(b.GetBoomerangState().m_eBoomerangState, BoomerangRound::eBoomerangIdle);
        ASSERT_EQ(m_land.m_Drawn.size(), 1u);
        const LandscapeRect& r = m_land.m_Drawn[0];
        EXPECT_EQ(r.nLeft, 40 - c.shape);
        EXPECT_EQ(r.nRight - r.nLeft, 2 * (c.shape + 1));
        EXPECT_EQ(r.nTop, 66);
        EXPECT_EQ(r.nBottom, 70);
        // Queued to be stamped again at the turn's end.
        ASSERT_EQ(turn->m_State.uStampCount, 1u);
        EXPECT_EQ(turn->m_State.stampKind.entries[0].value, kStampBoomerang);
        EXPECT_EQ(turn->m_State.stampShape.entries[0].value, c.shape);
        EXPECT_EQ(turn->m_State.stampX.entries[0].value, 20.0f);
        EXPECT_EQ(turn->m_State.stampY.entries[0].value, 30.0f);
    }
    EXPECT_EQ(Ammo(), 0) << "no boomerang comes back";
}

TEST_F(BoomerangRoundTest, CreaturesNearWhereItSticksAreCutFree)
{
    // Ground all round the point; a creature 3 from it is cut free, one 12 away is not.
    Fill(0, 40, 128, 40);
    Pellum& near = AddTestPellum(*m_pellums, 0);
    near.SetPositionXY(true, 23, 30);
    Pellum& far = AddTestPellum(*m_pellums, 0);
    far.SetPositionXY(true, 32, 30);
    const CollisionRecord& rec = *near.GetCollisionRecord();
    const float r = 1.5f * std::fmax(rec.fHalfWidth, rec.fHalfHeight);
    const float v[3] = {0, -20, 0};
    Throw(20, 30, 0, -20).OnCollide(nullptr, v);
    EXPECT_FALSE(Solid(rec.vCentre[0], rec.vCentre[1])) << "cut free";
    EXPECT_FALSE(Solid(rec.vCentre[0] + r - 0.6f, rec.vCentre[1]));
    EXPECT_TRUE(Solid(rec.vCentre[0] + r + 0.6f, rec.vCentre[1])) << "beyond the cut";
    EXPECT_TRUE(Solid(far.GetCollisionRecord()->vCentre[0], far.GetCollisionRecord()->vCentre[1]));
}

TEST_F(BoomerangRoundTest, OnePressCallsItBackAndTheThrowerCatchesItForOneMore)
{
    // A boomerang not out takes no press.
    B().OnSecondPress();
    EXPECT_EQ(B().GetBoomerangState().m_bRecalled, 0);
    // Infinite stays infinite; a full count stays at nine.
    const struct {
        int32_t before, after;
    } cases[] = {{2, 3}, {-1, -1}, {9, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        m_teams.m_State.teams[0].anAmmo[WeaponKind::Boomerang] = c.before;
        m_hud.m_LastMessage.clear();
        BoomerangRound& b = Throw(10, 20, 50, 0);
        uint32_t t = Run(b, 1020, 10);
        Weapon& held = *W().m_pWeapon;
        held.SetFireHeld(false);
        held.SetFireHeld(true);
        EXPECT_EQ(b.GetBoomerangState().m_eBoomerangState, BoomerangRound::eBoomerangReturning);
        EXPECT_EQ(b.GetState().gravityScale.v, 0.0f);
        // Once a throw.
        b.GetState().gravityScale.v = 0.5f;
        b.OnSecondPress();
        EXPECT_EQ(b.GetState().gravityScale.v, 0.5f);
        b.GetState().gravityScale.v = 0;
        held.SetFireHeld(false);
        while (b.IsInPlay() && t < 9000) Step(b, t += 20);
        EXPECT_FALSE(b.IsInPlay());
        EXPECT_EQ(Ammo(), c.after);
        EXPECT_EQ(m_hud.m_LastMessage, "Com.Boomerang.Caught");
        EXPECT_TRUE(m_land.m_Drawn.empty()) << "caught, not stuck in";
    }
}

TEST_F(BoomerangRoundTest, AReturningBoomerangIsHeldAtTwoHundred)
{
    // Far from the thrower, at 300 to the right: held to 200 the same way, this tick's pull
    // dropped.
    BoomerangRound& b = Throw(40, 50, 300, 0);
    b.OnSecondPress();
    Step(b, 1020);
    EXPECT_NEAR(b.GetVelocity()[0], 200.0f, 1e-3f);
    EXPECT_EQ(b.GetVelocity()[1], 0.0f);
    // Below the speed limit the pull is 10 towards the thrower's centre: from (x, 50) to (6,
    // 10.5) with the lead moving the target by a quarter of the motion first.
    BoomerangRound& slow = Throw(46, 50.5f, 0, 40);
    slow.OnSecondPress();
    Step(slow, 1020);
    const float* p = slow.GetPosition();
    // The target lies at (6, kFeet + 2.5 - 10) relative to the position after the move.
    const float tx = 6 - p[0], ty = kFeet + 2.5f - 10 - p[1];
    const float d = std::sqrt(tx * tx + ty * ty);
    EXPECT_NEAR(slow.GetVelocity()[0], 10 * tx / d, 1e-4f);
    EXPECT_NEAR(slow.GetVelocity()[1], 40 + 10 * ty / d, 1e-4f);
}

TEST_F(BoomerangRoundTest, ItKnocksRestingCreaturesNearItAsideButNeverTheThrower)
{
    Pellum& resting = AddTestPellum(*m_pellums, 0);
    Pellum& moving = AddTestPellum(*m_pellums, 0);
    for (Pellum* p : {&resting, &moving, &Thrower()}) p->GetState().gravityScale.v = 0;
    resting.SetPositionXY(true, 30, 20);
    resting.SetResting(true);
    moving.SetPositionXY(true, 24, 26);
    moving.SetResting(false);
    Thrower().SetPositionXY(true, 20, 20);
    Thrower().SetResting(true);
    Step(Throw(24, 20, 0, 0), 1020);
    // Straight away from the boomerang, 10 long; no damage.
    EXPECT_NEAR(resting.GetVelocity()[0], 10.0f, 1e-4f);
    EXPECT_NEAR(resting.GetVelocity()[1], 0.0f, 1e-4f);
    EXPECT_EQ(resting.GetPendingDamage(), 0);
    EXPECT_EQ(moving.GetVelocity()[1], 0.0f);
    EXPECT_EQ(Thrower().GetVelocity()[0], 0.0f);
}

TEST_F(BoomerangRoundTest, ItFliesThroughCreaturesButAnObjectEndsTheReturn)
{
    const struct {
        uint32_t type;
        bool endsReturn;
    } cases[] = {{kCollideCreature, false}, {kCollideRound, false}, {kCollideBarrel, true}, {kCollideMine, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        BoomerangRound& b = Throw(30, 40, -20, 0);
        b.OnSecondPress();
        b.SetVelocityXY(0, 0);
        const float before[3] = {-20, 5, 0};
        b.OnCollide(Body(c.type, 0, 30, 40), before);
        EXPECT_TRUE(b.IsInPlay());
        EXPECT_EQ(b.GetBoomerangState().m_eBoomerangState,
                  c.endsReturn ? BoomerangRound::eBoomerangOut : BoomerangRound::eBoomerangReturning);
        if (c.endsReturn) {
            EXPECT_EQ(b.GetState().gravityScale.v, b.GetWeaponInfo()->m_fGravityFactor);
        } else {
            EXPECT_EQ(b.GetVelocity()[0], -20.0f) << "on through it";
            EXPECT_EQ(b.GetVelocity()[1], 5.0f);
        }
        b.Finish();
    }
}

TEST_F(BoomerangRoundTest, ItsBlockRoundTripsAndHostileBlocksAreRefused)
{
    BoomerangRound& b = Throw(30, 40, 20, 0);
    b.OnSecondPress();
    const std::vector<uint8_t> saved = Saved(b);
    ASSERT_EQ(saved.size(), b.GetStateSize());
    EXPECT_TRUE(b.CheckState(saved.data()));
    b.Finish();
    b.LoadState(saved.data());
    EXPECT_EQ(b.GetBoomerangState().m_eBoomerangState, BoomerangRound::eBoomerangReturning);
    EXPECT_EQ(b.GetBoomerangState().m_bRecalled, 1);
    // The state word, the yes-or-no byte and a pad byte.
    for (const auto& [at, value] : {std::pair{0, 3}, {0, 0xFF}, {4, 2}, {6, 1}}) {
        std::vector<uint8_t> bad = saved;
        bad[at] = uint8_t(value);
        if (at == 0 && value == 0xFF) bad[1] = bad[2] = bad[3] = 0xFF;
        EXPECT_FALSE(b.CheckState(bad.data())) << at << " " << value;
    }
    b.Finish();
}

}  // namespace
