// The creature's clip table and the timings it takes from clip lengths, on the mesh tests'
// "frimbo": take-off = "JumpStart" / 0.9375, turn-around = "Turn" / 20, jetpack turn and recovery
// the lengths of "TurnJetpack" and "Recover"; the victory dances the manager finds; the look's
// resting clip and the walk's clip and speed on level ground and in shallow water.
#include <gtest/gtest.h>

#include "game/actors/pellum/PellumMan.h"
#include "game/world/WaterMan.h"
#include "tests/game/world/mesh/BaseMeshTest.h"

namespace {

using PellumClipsTest = BaseMeshTest;

TEST_F(PellumClipsTest, TimingsComeFromTheBodysClipLengths)
{
    QimPtr<Pellum> p(static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum)));
    p->Init();
    ASSERT_TRUE(p->GetBodyMesh()->IsLoaded());
    // The bundle keeps a model's clips by name.
    EXPECT_EQ(p->GetAnim(Pellum::kAnimJump), 1);
    EXPECT_EQ(p->GetAnim(Pellum::kAnimJumpStart), 2);
    EXPECT_EQ(p->GetAnim(Pellum::kAnimWalk), 6);
    EXPECT_EQ(p->GetAnim(Pellum::kAnimBase), -1) << "a clip the model lacks";
    EXPECT_EQ(p->GetTakeOffTime(), 800u) << "750 ms at speed 0.9375";
    EXPECT_EQ(p->GetTurnTime(), 25u) << "500 ms at speed 20";
    EXPECT_EQ(p->GetJetTurnTime(), 400u);
    EXPECT_EQ(p->GetRecoveryTime(), 600u);
    p->Shutdown();
}

TEST_F(PellumClipsTest, TheVictoryDancesTheModelHasAreFound)
{
    PellumMan pellums;
    pellums.Init();
    // "Win3" is the model's last clip by name.
    for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(pellums.GetVictoryAnim(k), k == 2 ? 8 : -1) << k;
}

// A look phase of exactly 0.5 falls between the looks up and back: the creature breathes. On
// level ground the walk takes "Walk" at 5 / 200 + 1; within 4 units of the water "WalkShallow".
TEST_F(PellumClipsTest, TheLooksRestingClipAndTheWalkClipOnLevelGroundAndInTheShallows)
{
    QimPtr<Pellum> p(static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum)));
    p->Init();
    ASSERT_TRUE(p->GetBodyMesh()->IsLoaded());
    p->m_Rec.m_fLookPhase.v = 0.5f;
    // The bundle numbers the model's clips by name: "Breathe" 0, "Walk" 6, "WalkShallow" 7.
    EXPECT_EQ(p->ChooseIdleClip(Pellum::kIdleLook), 0);
    p->SetPositionXY(true, 0, 100);
    p->m_Rec.m_fGroundSlope.v = p->m_Rec.m_fWalkSlope.v = 0;
    p->PlayWalkClip();
    EXPECT_EQ(p->m_Rec.m_nMoveClip.v, 6);
    EXPECT_FLOAT_EQ(p->GetBodyMesh()->m_State.m_fSpeed, 1.025f);
    QimPtr<WaterMan> water(static_cast<WaterMan*>(CreateTaskObject(CLSID_WaterMan)));
    ASSERT_TRUE(water);
    for (const auto& [y, shallow] : {std::pair{WaterMan::GetLevel() + 4.0f, true}, {WaterMan::GetLevel() + 4.5f, false}}) {
        SCOPED_TRACE(y);
        p->SetPositionXY(true, 0, y);
        p->PlayWalkClip();
        EXPECT_EQ(p->m_Rec.m_nMoveClip.v, shallow ? 7 : 6);
    }
    water = nullptr;
    p->Shutdown();
}

}  // namespace
