// The creature's clip table and the timings it takes from clip lengths, on the mesh tests'
// "frimbo": take-off = "JumpStart" / 0.9375, turn-around = "Turn" / 20, jetpack turn and recovery
// the lengths of "TurnJetpack" and "Recover"; the victory dances the manager finds.
#include <gtest/gtest.h>

#include "game/actors/pellum/PellumMan.h"
#include "tests/game/world/mesh/BaseMeshTest.h"

namespace {

using PellumClipsTest = BaseMeshTest;

TEST_F(PellumClipsTest, TimingsComeFromTheBodysClipLengths)
{
    QimPtr<Pellum> p(static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum)));
    p->Init();
    ASSERT_TRUE(p->GetBodyMesh()->IsLoaded());
    // The bundle keeps a model's clips by name.
    EXPECT_EQ(p->GetAnim(Pellum::kAnimJump), 0);
    EXPECT_EQ(p->GetAnim(Pellum::kAnimJumpStart), 1);
    EXPECT_EQ(p->GetAnim(Pellum::kAnimWalk), 5);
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
    for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(pellums.GetVictoryAnim(k), k == 2 ? 6 : -1) << k;
}

}  // namespace
