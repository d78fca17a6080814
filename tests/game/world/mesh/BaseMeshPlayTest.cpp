// The mesh entity's clip player: a clip played once ends in its last frame and gives way to the
// idle pose, a loop wraps and reports it once, a held clip stands, and the idle pose is found
// by name ("Breathe", else "Base") or known to be missing.
#include <cmath>

#include "tests/game/world/mesh/BaseMeshTest.h"

namespace {

TEST_F(BaseMeshTest, AClipPlayedOnceEndsInItsLastFrameThenTheIdlePoseShows)
{
    QimPtr<BaseMesh> mesh = NewMesh("Crate");
    EXPECT_EQ(mesh->m_bSuspended, 1);
    mesh->LoadMesh();
    ASSERT_TRUE(mesh->IsLoaded());
    EXPECT_EQ(mesh->m_bSuspended, 0);
    EXPECT_EQ(mesh->m_State.m_nIdleAnim, mesh->FindAnim("Breathe"));
    EXPECT_EQ(Weight(mesh, "Breathe"), 1.0f);
    EXPECT_EQ(mesh->GetTaskFlags(), 6u);

    const int32_t wave = mesh->FindAnim("Wave");
    EXPECT_EQ(mesh->GetAnimLength(wave), 2.0f);
    mesh->PlayAnim(wave, 0, true, 1.0f, 0.0f);
    EXPECT_EQ(mesh->GetCurrentAnim(), wave);
    EXPECT_EQ(mesh->m_State.m_uMode, BaseMesh::kModeReturnToIdle);
    mesh->Update(1000);
    EXPECT_EQ(ClipTime(mesh, "Wave"), 1.0f);
    EXPECT_EQ(Weight(mesh, "Wave"), 1.0f);
    mesh->Update(2000);
    EXPECT_EQ(mesh->GetCurrentAnim(), BaseMesh::kNoAnim) << "ended";
    EXPECT_EQ(ClipTime(mesh, "Wave"), 2.0f) << "in its last frame";
    EXPECT_EQ(Weight(mesh, "Wave"), 1.0f);
    EXPECT_EQ(mesh->m_State.m_fSpeed, 0.0f);
    EXPECT_EQ(mesh->m_State.m_fLength, 0.0f);
    // The next tick takes it away and puts the idle pose back at its start.
    ASSERT_EQ(mesh->GetInstance()->SetAnimClipState(mesh->FindAnim("Breathe"), 0.5f, 0.25f), S_OK);
    mesh->Update(2020);
    EXPECT_EQ(Weight(mesh, "Wave"), 0.0f);
    EXPECT_EQ(Weight(mesh, "Breathe"), 1.0f);
    EXPECT_EQ(ClipTime(mesh, "Breathe"), 0.0f);
    EXPECT_EQ(mesh->m_State.m_uLastUpdate, 2020u);
}

TEST_F(BaseMeshTest, ALoopAdvancedTwoAndAHalfLengthsLandsHalfwayAndReportsOneLoop)
{
    QimPtr<BaseMesh> mesh = NewMesh("Crate");
    mesh->LoadMesh();
    const int32_t spin = mesh->FindAnim("Spin");
    EXPECT_FALSE(mesh->HasAnimLooped());
    mesh->PlayAnim(spin, BaseMesh::kModeLoop, false, 1.0f, 0.0f);
    mesh->Update(2500);
    EXPECT_EQ(mesh->m_State.m_fTime, 0.5f);
    EXPECT_EQ(ClipTime(mesh, "Spin"), 0.5f);
    EXPECT_TRUE(mesh->HasAnimLooped());
    EXPECT_FALSE(mesh->HasAnimLooped()) << "told once";
    // At double speed a quarter second more is half a loop: wraps exactly at the length.
    mesh->m_State.m_fSpeed = 2.0f;
    mesh->Update(2750);
    EXPECT_EQ(mesh->m_State.m_fTime, 0.0f);
    EXPECT_TRUE(mesh->HasAnimLooped());
    EXPECT_EQ(mesh->GetCurrentAnim(), spin) << "a loop never ends by itself";
    // A clock that went back advances nothing.
    mesh->Update(100);
    EXPECT_EQ(mesh->m_State.m_fTime, 0.0f);
    EXPECT_EQ(mesh->m_State.m_uLastUpdate, 100u);
    // Far past every float step a loop starts again instead of spinning for ever.
    mesh->m_State.m_fTime = 1e30f;
    mesh->Update(120);
    EXPECT_TRUE(std::isfinite(mesh->m_State.m_fTime));
    EXPECT_LT(mesh->m_State.m_fTime, 1.0f);
}

TEST_F(BaseMeshTest, HoldingStandsAtTheTimeAndNeverEnds)
{
    QimPtr<BaseMesh> mesh = NewMesh("Crate");
    mesh->LoadMesh();
    mesh->PlayAnim(mesh->FindAnim("Wave"), 0, false, 1.0f, 0.0f);
    mesh->SetAnimTime(true, 3.0f);
    mesh->Update(10000);
    EXPECT_EQ(mesh->GetCurrentAnim(), mesh->FindAnim("Wave"));
    EXPECT_EQ(ClipTime(mesh, "Wave"), 3.0f);
    EXPECT_EQ(mesh->m_State.m_fSpeed, 0.0f);
}

TEST_F(BaseMeshTest, TheTickClockDrivesTheClipWhenAsked)
{
    QimPtr<BaseMesh> mesh = NewMesh("Crate");
    mesh->LoadMesh();
    mesh->m_State.m_bUseTickClock = 1;
    mesh->PlayAnim(mesh->FindAnim("Wave"), 0, false, 1.0f, 0.0f);
    Man().IncPause();  // the game clock stands, the tick clock runs on
    Tick(25);
    mesh->Update(Man().m_uGameTime);
    EXPECT_EQ(Man().m_uGameTime, 0u);
    EXPECT_EQ(mesh->m_State.m_fTime, 0.5f);
    Man().DecPause();
}

TEST_F(BaseMeshTest, TheIdlePoseIsBreatheElseBaseElseNone)
{
    const struct {
        const char* model;
        const char* idle;  // null: none
    } cases[] = {{"Crate", "Breathe"}, {"Marker", "Base"}, {"Rock", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        QimPtr<BaseMesh> mesh = NewMesh(c.model);
        mesh->LoadMesh();
        ASSERT_TRUE(mesh->IsLoaded());
        if (c.idle) {
            EXPECT_EQ(mesh->m_State.m_nIdleAnim, mesh->FindAnim(c.idle));
            EXPECT_EQ(Weight(mesh, c.idle), 1.0f);
        } else {
            EXPECT_EQ(mesh->m_State.m_nIdleAnim, BaseMesh::kNoIdle);
            EXPECT_EQ(mesh->FindAnim("Base"), BaseMesh::kNoAnim);
        }
    }
}

TEST_F(BaseMeshTest, StopAndReplaceTakeTheOldClipAway)
{
    QimPtr<BaseMesh> mesh = NewMesh("Crate");
    mesh->LoadMesh();
    const int32_t wave = mesh->FindAnim("Wave"), spin = mesh->FindAnim("Spin");
    mesh->PlayAnim(wave, 0, false, 1.0f, 0.0f);
    mesh->Update(100);
    mesh->PlayAnim(spin, BaseMesh::kModeLoop, false, 1.0f, 0.25f);
    EXPECT_EQ(mesh->m_State.m_fTime, 0.25f);
    EXPECT_EQ(mesh->m_State.m_fLength, 1.0f);
    mesh->Update(100);
    EXPECT_EQ(Weight(mesh, "Wave"), 0.0f);
    EXPECT_EQ(Weight(mesh, "Spin"), 1.0f);
    EXPECT_EQ(ClipTime(mesh, "Spin"), 0.25f);

    // A clip ended and still waiting to be taken away is taken away by a stop before the next
    // tick (else nothing would ever clear it).
    mesh->PlayAnim(wave, 0, false, 1.0f, 1.5f);
    mesh->Update(600);
    EXPECT_EQ(mesh->GetCurrentAnim(), BaseMesh::kNoAnim);
    EXPECT_EQ(Weight(mesh, "Wave"), 1.0f);
    mesh->StopAnim(true);
    EXPECT_EQ(Weight(mesh, "Wave"), 0.0f);
    EXPECT_EQ(Weight(mesh, "Breathe"), 1.0f);

    // No clip, or one the model lacks, plays nothing.
    for (int32_t clip : {BaseMesh::kNoAnim, 3, 99, -7}) {
        mesh->PlayAnim(clip, 0, false, 1.0f, 0.0f);
        EXPECT_EQ(mesh->GetCurrentAnim(), BaseMesh::kNoAnim) << clip;
    }
    EXPECT_EQ(mesh->GetAnimLength(99), 0.0f);
}

TEST_F(BaseMeshTest, WithoutAModelNothingPlays)
{
    QimPtr<BaseMesh> mesh = NewMesh("Crate");
    mesh->PlayAnim(0, 0, false, 1.0f, 0.0f);
    EXPECT_EQ(mesh->GetCurrentAnim(), BaseMesh::kNoAnim);
    EXPECT_EQ(mesh->FindAnim("Wave"), BaseMesh::kNoAnim);
    EXPECT_EQ(mesh->Update(20), 1u);
    EXPECT_EQ(mesh->GetTextureOverride(), nullptr);
    mesh->SetScale(2.0f);
    EXPECT_EQ(mesh->m_State.m_fScale, 2.0f);
    mesh->LoadMesh();
    EXPECT_EQ(mesh->GetInstance()->GetScale()->y, 2.0f) << "the kept scale goes to the new instance";
    mesh->SetScale(0.5f);
    EXPECT_EQ(mesh->GetInstance()->GetScale()->z, 0.5f);
    EXPECT_EQ(mesh->GetTextureOverride(), nullptr) << "not a cut-out model";
}

}  // namespace
