// The replay's overlay model: made hidden with the manager, shown in its corner from the first
// playback step, gone in the tick the recorded pads run out or whenever the replay is stopped;
// a bundle without the model leaves the playback as it is.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/game/input/PadTestTree.h"
#include "tests/game/world/mesh/BaseMeshTest.h"
#include "tests/support/DebugCapture.h"

namespace {

class ReplayOverlay : public PadTreeTest<BaseMeshTest> {
protected:
    // A replay manager in place of the fixture's, made as the bundles are now.
    void RemakeReplay()
    {
        Man().RemoveTask(m_root, m_replay.get());
        m_replay = static_cast<ReplayMan*>(CreateTaskObject(CLSID_ReplayMan));
        ASSERT_TRUE(m_replay);
        m_replay->Init();
        Man().AddTask(m_root, m_replay.get());
    }
    // Ticks of one recorded pad each.
    void Record(uint32_t ticks)
    {
        m_replay->StartRecording();
        for (uint32_t t = 0; t < ticks; ++t) {
            RawPadState pad;
            pad.uButtons = t + 1;
            pad.uSerial = Match(0)->m_uSerial;
            m_replay->RecordPad(t, pad);
        }
    }
    bool ReplayFlag() { return (Match(0)->m_uFlags & kPlayerReplay) != 0; }
};

TEST_F(ReplayOverlay, ShownWhileThePadsPlayAndGoneInTheTickTheyRunOut)
{
    BaseMesh* overlay = m_replay->GetOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetParent(), m_replay.get()) << "a child of the manager";
    EXPECT_STREQ(overlay->GetName(), "Replay");
    EXPECT_FALSE(overlay->IsLoaded()) << "hidden until a replay plays";
    EXPECT_EQ(overlay->m_State.m_fScale, 40.0f);
    EXPECT_EQ(overlay->m_uGroups, kTaskGroupReplay) << "outside the turn snapshots";
    EXPECT_EQ(m_replay->GetOverlayAnim(), 0);

    Record(3);
    m_replay->StartReplay();
    EXPECT_FALSE(overlay->IsLoaded()) << "from the first playback step";
    Tick();
    ASSERT_TRUE(overlay->IsLoaded());
    const XMath::XVector3f* at = overlay->GetInstance()->GetPosition();
    EXPECT_EQ((std::array<float, 3>{at->x, at->y, at->z}), (std::array<float, 3>{40, 230, 0}));
    const XMath::XVector3f* turn = overlay->GetInstance()->GetRotation();
    EXPECT_EQ((std::array<float, 3>{turn->x, turn->y, turn->z}), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(overlay->GetInstance()->GetScale()->x, 40.0f);
    EXPECT_EQ(overlay->GetCurrentAnim(), m_replay->GetOverlayAnim());
    EXPECT_EQ(overlay->m_State.m_fSpeed, 1.5f);
    EXPECT_EQ(overlay->m_State.m_uMode & BaseMesh::kModeLoop, BaseMesh::kModeLoop);
    Tick();
    EXPECT_TRUE(overlay->IsLoaded());
    EXPECT_TRUE(ReplayFlag());
    Tick();  // the last group
    EXPECT_FALSE(m_replay->IsPlaying());
    EXPECT_FALSE(overlay->IsLoaded()) << "gone in the same tick";
    EXPECT_FALSE(ReplayFlag());
    EXPECT_EQ(Match(0)->GetRawPad().uButtons, 3u);

    // Stopped halfway: gone at once; played again: back again.
    m_replay->StartReplay();
    Tick();
    ASSERT_TRUE(overlay->IsLoaded());
    m_replay->StopReplay();
    EXPECT_FALSE(overlay->IsLoaded());
    EXPECT_FALSE(ReplayFlag());
    m_replay->StartReplay();
    Tick();
    EXPECT_TRUE(overlay->IsLoaded());
}

TEST_F(ReplayOverlay, WithoutTheModelThePlaybackIsTheSame)
{
    ASSERT_EQ(m_grm->UnloadBundle("meshes"), S_OK);
    DebugCapture log;
    RemakeReplay();
    const std::string text = log.Text();
    EXPECT_NE(text.find("BaseMesh::LoadMesh no model \"Replay\""), std::string::npos) << text;
    log.Clear();
    ASSERT_NE(m_replay->GetOverlay(), nullptr);
    EXPECT_EQ(m_replay->GetOverlayAnim(), -1);
    Record(2);
    m_replay->StartReplay();
    Tick();
    EXPECT_TRUE(m_replay->IsPlaying());
    EXPECT_TRUE(ReplayFlag());
    EXPECT_EQ(Match(0)->GetRawPad().uButtons, 1u);
    Tick();
    EXPECT_FALSE(m_replay->IsPlaying());
    EXPECT_FALSE(ReplayFlag());
    EXPECT_EQ(Match(0)->GetRawPad().uButtons, 2u);
    EXPECT_FALSE(m_replay->GetOverlay()->IsLoaded());
    EXPECT_TRUE(log.Pieces().empty()) << "the model is not asked for again: " << log.Text();
}

}  // namespace
