#include <gtest/gtest.h>

#include <bit>

#include "game/match/input/RawInputTranslator.h"
#include "game/world/LandscapeMan.h"
#include "game/match/NetiPhoneTrophies.h"
#include "src/app/AppRandom.h"
#include "src/app/input/InputService.h"
#include "tests/game/input/PadTestTree.h"
#include "tests/game/world/TestLandscape.h"

namespace {

using ReplayManTest = PadTest;


TEST_F(ReplayManTest, TwoRecordingPlayersPlayBackInOneTick)
{
    Match(0)->m_nPadId = 0;
    Match(1)->m_nPadId = 1;
    Match(0)->SetRecording(true);
    Match(1)->SetRecording(true);
    EXPECT_EQ(m_replay->GetState(), ReplayMan::kStopped);
    m_replay->StartRecording();
    for (uint32_t t = 1; t <= 3; ++t) {
        m_players->InjectPadState(0, Pad(0x10 * t, kPadSourceLocal));
        m_players->InjectPadState(1, Pad(0x100 * t, kPadSourceLocal));
        Tick();
    }
    ASSERT_EQ(m_replay->GetEntryCount(), 6u);
    const ReplayMan::Entry* e = m_replay->GetEntries();
    for (uint32_t i = 0; i < 6; i += 2) {
        EXPECT_EQ(e[i].uGroupCount, 2u);
        EXPECT_EQ(e[i].pad.uSource, kPadSourceReplay);
        EXPECT_EQ(e[i + 1].pad.uSource, kPadSourceReplay);
    }
    EXPECT_EQ(e[4].pad.uButtons, 0x30u);
    EXPECT_EQ(e[5].pad.uButtons, 0x300u);

    // Local pads no longer reach the players once the replay owns them.
    m_players->InjectPadState(0, Pad(0, kPadSourceLocal));
    m_players->InjectPadState(1, Pad(0, kPadSourceLocal));
    m_replay->StartReplay();
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(Match(i)->m_uFlags & kPlayerReplay, kPlayerReplay);
    m_players->InjectPadState(0, Pad(0x7, kPadSourceLocal));
    for (uint32_t t = 1; t <= 3; ++t) {
        Tick();
        // Both entries of the tick arrive in this tick, each at the player it came from.
        EXPECT_EQ(Match(0)->GetRawPad().uButtons, 0x10 * t);
        EXPECT_EQ(Match(1)->GetRawPad().uButtons, 0x100 * t);
        EXPECT_EQ(Match(2)->GetRawPad().uButtons, 0u);
        EXPECT_EQ(Match(3)->GetRawPad().uButtons, 0u);
        const bool last = t == 3;
        EXPECT_EQ(m_replay->IsPlaying(), !last);
        EXPECT_EQ(Match(0)->m_uFlags & kPlayerReplay, last ? 0u : kPlayerReplay) << "cleared in the last tick";
    }
}

TEST_F(ReplayManTest, ComputerPadsAreRecordedAsTheZeroPad)
{
    Match(0)->SetControlKind(kPlayerComputer);
    Match(0)->SetRecording(true);
    RawPadState pad = Pad(kPadFire, kPadSourceComputer, 12);
    m_players->InjectPadState(255, pad);
    m_replay->StartRecording();
    Tick();
    ASSERT_EQ(m_replay->GetEntryCount(), 1u);
    const RawPadState& r = m_replay->GetEntries()[0].pad;
    EXPECT_EQ(r.uButtons, 0u);
    EXPECT_EQ(r.aAnalogue[0], 0);
    EXPECT_EQ(r.uSerial, Match(0)->m_uSerial) << "whose pad it stands for";
    EXPECT_EQ(r.uSource, kPadSourceReplay);
}

TEST_F(ReplayManTest, RecordingEndsAt7200Entries)
{
    const RawPadState pad = Pad(1, kPadSourceLocal);
    m_replay->RecordPad(0, pad);
    EXPECT_EQ(m_replay->GetEntryCount(), 0u) << "not while stopped";
    m_replay->StartRecording();
    for (uint32_t t = 0; t < 7200; ++t) m_replay->RecordPad(t, pad);
    EXPECT_EQ(m_replay->GetEntryCount(), 7200u);
    EXPECT_TRUE(m_replay->IsRecording());
    m_replay->RecordPad(7200, pad);
    EXPECT_EQ(m_replay->GetEntryCount(), 7200u);
    EXPECT_EQ(m_replay->GetState(), ReplayMan::kStopped);
    m_replay->StartReplay();
    m_replay->RecordPad(7201, pad);
    EXPECT_EQ(m_replay->GetEntryCount(), 7200u) << "not while playing";
}

TEST_F(ReplayManTest, AGroupCountOfZeroStillAdvances)
{
    Match(0)->SetRecording(true);
    m_replay->StartRecording();
    Tick(3);
    ASSERT_EQ(m_replay->GetEntryCount(), 3u);
    auto* entries = const_cast<ReplayMan::Entry*>(m_replay->GetEntries());
    for (uint32_t i = 0; i < 3; ++i) entries[i].uGroupCount = 0;
    m_replay->StartReplay();
    Tick(2);
    EXPECT_TRUE(m_replay->IsPlaying());
    Tick();
    EXPECT_FALSE(m_replay->IsPlaying());
}

// Network play and the achievements, below the match, see the replay's state through its link:
// a creature hurt while a turn plays back was counted when the turn was played.
TEST_F(ReplayManTest, TheTrophiesCountNoHurtWhileATurnPlaysBack)
{
    NetiPhoneTrophies::ClearRecorded();
    const int hurt = 0;
    auto hurtCount = [&hurt] {
        NetiPhoneTrophies::OnPellumDrowned(1, 0, &hurt);
        return NetiPhoneTrophies::Recorded().uPellumsDrowned;
    };
    Match(0)->SetRecording(true);
    m_replay->StartRecording();
    EXPECT_FALSE(ReplayLink::IsReplayPlaying());
    EXPECT_EQ(hurtCount(), 1u) << "while the turn is recorded";
    Tick(2);
    m_replay->StartReplay();
    EXPECT_TRUE(ReplayLink::IsReplayPlaying());
    EXPECT_EQ(hurtCount(), 1u);
    Tick();
    ASSERT_TRUE(m_replay->IsPlaying());
    EXPECT_EQ(hurtCount(), 1u);
    Tick();
    ASSERT_FALSE(m_replay->IsPlaying()) << "both recorded ticks played";
    EXPECT_FALSE(ReplayLink::IsReplayPlaying());
    EXPECT_EQ(hurtCount(), 2u);
    NetiPhoneTrophies::ClearRecorded();
}

// The landscape flag of a save lets the landscape forget the chunks it stored for undoing.
TEST_F(ReplayManTest, OnlySlot0CapturesWithTheLandscapeFlag)
{
    TestLandscape landscape;
    ASSERT_TRUE(landscape.NewLandscape(128, 128, false));
    LandscapeMan man(&landscape);
    landscape.StoreRegions(0, 0, 1, 1);
    ASSERT_EQ(landscape.GetStoredRegionCount(), 1u);
    EXPECT_EQ(m_replay->CaptureSnapshot(1), S_OK);
    Tick();
    EXPECT_TRUE(m_replay->IsSnapshotComplete(1));
    EXPECT_EQ(landscape.GetStoredRegionCount(), 1u) << "slot 1: the stored chunks stay";
    EXPECT_EQ(m_replay->CaptureSnapshot(0), S_OK);
    EXPECT_FALSE(m_replay->IsSnapshotComplete(0));
    Tick();
    EXPECT_TRUE(m_replay->IsSnapshotComplete(0));
    EXPECT_EQ(landscape.GetStoredRegionCount(), 0u) << "slot 0: the landscape flag";
    EXPECT_EQ(m_replay->CaptureSnapshot(2), E_INVALIDARG);
    EXPECT_EQ(m_replay->GetSnapshot(0).GetLandscapeSize(), (128u / 32) * (128u / 16) * 64);
}

// A turn played from touches, then replayed from its snapshot: the same final state.
TEST_F(ReplayManTest, ReplayRepeatsTheTurnExactly)
{
    QimPtr<BaseTask> translator = CreateTask(CLSID_RawInputTranslator);
    TaskBirthMessage birth(0);
    translator->HandleMessage(&birth);
    auto* input = static_cast<RawInputTranslator*>(translator.get());
    Player* player = Match(0);
    player->m_nPadId = 0;
    m_players->SetRecordingPlayer(player->m_uSerial);

    // The turn logic: starts the recording and takes the snapshot in the tick it is told to.
    bool startTurn = false;
    TestGameTask* turn = AddTask("turn");
    turn->m_onUpdate = [&](TestGameTask*) {
        if (!startTurn) return;
        startTurn = false;
        m_replay->CaptureSnapshot(1);
        m_replay->StartRecording();
    };
    // The match logic: depends on the held buttons, the drag and the logic random generator.
    TestGameTask* logic = AddTask("logic");
    PadState pad{};
    logic->m_onUpdate = [&](TestGameTask* t) {
        ReadGamePad(&pad, kPadReadNormal, player->m_uSerial);
        uint32_t v = static_cast<uint32_t>(t->m_State.nValue) * 31 + pad.uHeld + static_cast<uint8_t>(pad.aAnalogue[0]);
        if (pad.uHeld & kPadTap) v ^= LogicRandomU32();
        t->m_State.nValue = static_cast<int32_t>(v);
    };

    auto touch = [&](uint32_t tick) {
        JoystickButtonMessage button(0, 0, tick % 3 == 0);
        input->HandleMessage(&button);
        JoystickAxisMessage drag(kMsgJoystickAxis, 0, 14, std::bit_cast<uint32_t>(static_cast<float>(tick * 7) - 40.0f));
        input->HandleMessage(&drag);
    };
    Tick(2);
    startTurn = true;
    Tick();
    // The turn takes 40 ticks; the states are compared two ticks later, when the player's
    // current and previous pads are local pads again in both runs (replayed pads carry the
    // replay source).
    constexpr uint32_t kTurnTicks = 40, kCompareTicks = kTurnTicks + 2;
    GameSnapshot played, replayed;
    for (uint32_t t = 1; t <= kCompareTicks; ++t) {
        touch(t);
        if (t == kTurnTicks + 1) m_players->SetRecordingPlayer(255);
        if (t == kCompareTicks) {
            ASSERT_EQ(played.Capture(kSnapshotGroup1, 0), S_OK);
        }
        Tick();
    }
    ASSERT_TRUE(played.IsComplete());
    ASSERT_TRUE(m_replay->IsSnapshotComplete(1));
    EXPECT_EQ(m_replay->GetEntryCount(), kTurnTicks);
    const int32_t finalValue = logic->m_State.nValue;

    // The same touches go on during the replay (the front-end players are in the snapshot
    // too); the replayed player takes only the recorded pads.
    ASSERT_EQ(m_replay->RestoreSnapshot(1), S_OK);
    Tick();
    EXPECT_NE(logic->m_State.nValue, finalValue);
    m_replay->StartReplay();
    for (uint32_t t = 1; t <= kCompareTicks; ++t) {
        touch(t);
        if (t == kCompareTicks) {
            ASSERT_EQ(replayed.Capture(kSnapshotGroup1, 0), S_OK);
        }
        Tick();
        EXPECT_EQ(m_replay->IsPlaying(), t < kTurnTicks);
    }
    ASSERT_TRUE(replayed.IsComplete());
    EXPECT_EQ(logic->m_State.nValue, finalValue);
    uint32_t landscapeA, crcA, landscapeB, crcB;
    played.ComputeCrcs(&landscapeA, &crcA);
    replayed.ComputeCrcs(&landscapeB, &crcB);
    EXPECT_EQ(crcA, crcB);
    EXPECT_EQ(played.GetTaskStateSize(), replayed.GetTaskStateSize());
    EXPECT_EQ(std::memcmp(played.GetTaskStateData(), replayed.GetTaskStateData(), played.GetTaskStateSize()), 0);
}

}  // namespace
