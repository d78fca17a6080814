/*
 * Tests saving and restoring the match state: the task tree's state blocks, the random generator,
 * the clock and the landscape mask. The fixture builds a small tree (root with child a and an
 * activity manager, b under a) and a 128 x 128 landscape, and most tests capture, change
 * something, restore and compare. The two halves of a snapshot run at different times: the
 * landscape is handled inside Capture or Restore, the task blocks at the end of the next Tick.
 * That is why Tick follows nearly every request, and why IsComplete and GetResult are checked
 * after it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/framework/ActivityMan.h"
#include "game/match/GameSnapshot.h"
#include "game/match/NetGameSnapshot.h"
#include "game/world/LandscapeMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/GameTestTasks.h"
#include "tests/game/world/TestLandscape.h"
#include "tests/support/DebugCapture.h"

namespace {

class GameSnapshotTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_root = Make("root");
        Man().SetRoot(m_root);
        m_a = Make("a");
        m_b = Make("b");
        m_b->m_uGroups = kTaskGroupReplay;  // replays only
        Man().AddTask(m_root, m_a);
        Man().AddTask(m_a, m_b);
        m_activities = static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan));
        ASSERT_NE(m_activities, nullptr);
        m_activities->Init();
        Man().AddTask(m_root, m_activities);
        ASSERT_TRUE(m_landscape.NewLandscape(128, 128, false));
        m_landscape.FlushCellChanges();
    }

    void TearDown() override
    {
        m_landscape.ReleaseLandscape();
        GameTest::TearDown();
    }

    // Byte i of the mask snapshot holds columns 8 (i mod 4) to 8 (i mod 4) + 7 of pixel row
    // (i mod 64) / 4 of cell i / 64; the 128 x 128 landscape has four cells across.
    void SetMaskByte(uint32_t i, uint8_t value)
    {
        // Byte 5 as an example: cell 0, columns 8 to 15, pixel row 1. Bit 0 is the leftmost pixel,
        // and an opaque colour sets a bit where 0 clears it.
        const int32_t cell = static_cast<int32_t>(i / 64);
        for (int32_t b = 0; b < 8; ++b)
            m_landscape.SetPixelColour(cell % 4 * 32 + static_cast<int32_t>(i % 4) * 8 + b,
                                       cell / 4 * 16 + static_cast<int32_t>(i % 64 / 4),
                                       (value >> b) & 1 ? 0xFF000000u : 0u);
    }
    uint8_t MaskByte(uint32_t i)
    {
        // Reads through a fresh save of the whole mask, so it shows what the landscape holds now
        // and not what a snapshot holds.
        std::vector<uint8_t> bytes(kMaskBytes);
        EXPECT_EQ(m_landscape.SaveMask(bytes.data(), kMaskBytes, false), kMaskBytes);
        return bytes[i];
    }
    // The landscape has 4 x 8 cells of 32 x 16 pixels; at one bit per pixel a cell takes 64 bytes.
    static constexpr uint32_t kMaskBytes = 32 * 64;

    // Changes every part of the state a snapshot covers.
    void Mutate(int32_t value)
    {
        m_a->m_State.nValue = value;
        m_b->m_State.nValue = value * 2;
        // An odd value also suspends a, so Mutate(3) leaves it suspended while Mutate(6) does not.
        m_a->m_bSuspended = static_cast<uint8_t>(value & 1);
        m_activities->AddActivity("x", static_cast<uint32_t>(value), nullptr);
        LogicRandomU32();
        SetMaskByte(5, static_cast<uint8_t>(value));
        Tick();
    }

    TestGameTask* m_root = nullptr;
    TestGameTask* m_a = nullptr;
    TestGameTask* m_b = nullptr;
    ActivityMan* m_activities = nullptr;
    TestLandscape m_landscape;
    // Declared after m_landscape because it is given its address; members are destroyed in
    // reverse, so the landscape outlives it.
    LandscapeMan m_landscapeMan{&m_landscape};
};

TEST_F(GameSnapshotTest, SizeIsTheHeaderPlusEachBlockOfTheGroups)
{
    const uint32_t task = sizeof(TestGameTask::State) + 1;
    EXPECT_EQ(task, 17u);
    EXPECT_EQ(m_activities->GetStateSize(), 661u);
    EXPECT_EQ(Man().GetSnapshotSize(0), 28u);
    // The two blocks are those of root and a; b is left out because it belongs to the replay group
    // alone. Each is 17 bytes, the 16-byte state and one byte more.
    EXPECT_EQ(Man().GetSnapshotSize(kTaskGroupTurn), 28u + task * 2 + 661);
    EXPECT_EQ(Man().GetSnapshotSize(kTaskGroupReplay), 28u + task * 3 + 661);
    // Suspended tasks take part; children take part whatever their parent's groups.
    m_a->m_bSuspended = 1;
    m_a->m_uGroups = 0;
    EXPECT_EQ(Man().GetSnapshotSize(kTaskGroupReplay), 28u + task * 2 + 661);
    // With both bits 0x20 and 0x10 set, the turn group wins. Neither bit gives group 0, whose
    // snapshot has no task blocks.
    EXPECT_EQ(GameSnapshot::GroupOf(0x30), kTaskGroupTurn);
    EXPECT_EQ(GameSnapshot::GroupOf(0x10), kTaskGroupReplay);
    EXPECT_EQ(GameSnapshot::GroupOf(0x04), 0);
}

TEST_F(GameSnapshotTest, CaptureMutateRestoreGivesTheSameBytes)
{
    Man().SetGameTime(12320);
    SeedLogicRandom(99);
    Mutate(3);  // game time 12340
    GameSnapshot first;
    ASSERT_EQ(first.Capture(0x24, 0), S_OK);
    EXPECT_FALSE(first.IsComplete());
    // The size is known at the call although the blocks are not yet written: the buffer is made
    // for the tree as it stands now.
    EXPECT_EQ(first.GetTaskStateSize(), Man().GetSnapshotSize(kTaskGroupTurn));
    EXPECT_EQ(first.GetLandscapeSize(), kMaskBytes) << "the landscape part is taken at once";
    Tick();  // the blocks are saved at the end of the tick, after its tree update
    ASSERT_TRUE(first.IsComplete());
    EXPECT_EQ(first.GetResult(), S_OK);
    EXPECT_EQ(first.GetTime(), 12360u);
    EXPECT_NE(first.m_uTaskStateCrc, 0u);
    EXPECT_TRUE(first.VerifyCrcs());
    // The header: the random position then the game time.
    LogicRandomState random = GetLogicRandomState();
    // 24 bytes of generator state and 4 of game time make up the 28-byte header.
    EXPECT_EQ(std::memcmp(first.GetTaskStateData(), &random, 24), 0);

    Mutate(6);
    Mutate(9);
    GameLog().clear();
    ASSERT_EQ(first.Restore(0x24, 0), S_OK);
    EXPECT_EQ(MaskByte(5), 3) << "the landscape comes back at once";
    Tick();
    ASSERT_TRUE(first.IsComplete());
    EXPECT_EQ(first.GetResult(), S_OK);
    // The hooks bracket the load; b (replays only) is left alone.
    const std::vector<std::string> hooks(GameLog().end() - 4, GameLog().end());
    // All pre hooks run before the first post hook, so a post hook finds the whole tree loaded.
    // Only the last four entries are taken, as the tick itself may log before them.
    EXPECT_EQ(hooks, (std::vector<std::string>{"root.pre", "a.pre", "root.post", "a.post"}));
    EXPECT_EQ(m_a->m_State.nValue, 3);
    // Still 9 * 2 from the last Mutate: b has no block in a turn snapshot, so a restore cannot
    // bring it back.
    EXPECT_EQ(m_b->m_State.nValue, 18);
    EXPECT_EQ(m_activities->GetActivityCount(), 1);
    EXPECT_EQ(Man().m_uGameTime, 12360u);
    EXPECT_EQ(Man().m_uFrameTime, 12360u) << "the frame clock snaps to the restored game time";

    GameSnapshot second;
    ASSERT_EQ(second.Capture(0x24, 0), S_OK);
    // The header holds the game time, so the second capture must end at 12360 as the first did, or
    // the bytes would differ. One tick adds 20.
    Man().SetGameTime(12340);  // the next tick ends at the captured time again
    Tick();
    ASSERT_TRUE(second.IsComplete());
    ASSERT_EQ(second.GetTaskStateSize(), first.GetTaskStateSize());
    EXPECT_EQ(std::memcmp(second.GetTaskStateData(), first.GetTaskStateData(), first.GetTaskStateSize()), 0);
    EXPECT_EQ(second.m_uTaskStateCrc, first.m_uTaskStateCrc);
    EXPECT_EQ(second.m_uLandscapeCrc, first.m_uLandscapeCrc);
}

TEST_F(GameSnapshotTest, ChecksumsAndChunks)
{
    // The well-known check value of the standard CRC-32, so the function can be compared with
    // other implementations.
    EXPECT_EQ(SnapshotCrc32(reinterpret_cast<const uint8_t*>("123456789"), 9), 0xCBF43926u);
    EXPECT_EQ(SnapshotCrc32(nullptr, 0), 0u);
    std::vector<uint8_t> bytes(1000);
    for (uint32_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 3));
    // ResizeTaskStateData refuses more than the tree could fill. The fixture's tree takes 740
    // bytes with both groups; 20 more blocks of 17 raise that to 1080, enough for 1000.
    for (int i = 0; i < 20; ++i) Man().AddTask(m_root, Make("filler"));  // a tree of over 1000 bytes
    GameSnapshot s;
    ASSERT_EQ(s.ResizeTaskStateData(1000), S_OK);
    ASSERT_EQ(s.WriteTaskStateData(0, 1000, bytes.data()), S_OK);
    // Expected checksums from an independent CRC-32 (Python's zlib) of the same bytes.
    const struct {
        uint32_t chunk;
        std::vector<uint32_t> crcs;
    } cases[] = {
        {256, {0x6678607E, 0xED43B93B, 0x222DF418, 0xB90B1960}},  // three whole chunks and 232 bytes
        {250, {0x9ACD3CAB, 0x401DF55A, 0xD5FD5D69, 0x33B5F503}},  // four whole chunks, no fifth
        {0, {0x298A27D5}},                                        // the whole buffer as the remainder
    };
    for (const auto& c : cases) {
        // There is room for one checksum more than any case needs, so the returned count, not the
        // size of the array, must tell how many are valid.
        std::vector<uint32_t> out(5, 0xDEADBEEF);
        EXPECT_EQ(s.ComputeTaskStateChunkCrcs(out.data(), 5, c.chunk), c.crcs.size()) << c.chunk;
        out.resize(c.crcs.size());
        EXPECT_EQ(out, c.crcs) << c.chunk;
    }
    uint32_t small[2];
    EXPECT_EQ(s.ComputeTaskStateChunkCrcs(small, 2, 256), 0u) << "too few entries: nothing written";
    EXPECT_EQ(s.ComputeLandscapeChunkCrcs(small, 2, 256), 0u) << "an empty buffer has no chunks";
    uint32_t landscape = 1, tasks = 1;
    s.ComputeCrcs(&landscape, &tasks);
    EXPECT_EQ(landscape, 0u);
    EXPECT_EQ(tasks, 0x298A27D5u);
    // A stored checksum of 0 means that there is none to compare, so verification passes. Once one
    // is stored, a single changed bit makes it fail.
    EXPECT_TRUE(s.VerifyCrcs()) << "no checksums stored";
    s.m_uTaskStateCrc = tasks;
    EXPECT_TRUE(s.VerifyCrcs());
    s.m_uTaskStateCrc ^= 1;
    EXPECT_FALSE(s.VerifyCrcs());
}

TEST_F(GameSnapshotTest, OutsideBuffersAreBoundedAndCheckedBeforeTheyAreTrusted)
{
    GameSnapshot s;
    EXPECT_EQ(s.GetTime(), 0u);
    ASSERT_EQ(s.ResizeTaskStateData(27), S_OK);
    EXPECT_EQ(s.GetTime(), 0u) << "below 28 bytes there is no time";
    // The upper limit is the tree's size with both groups together, so a size that came from
    // elsewhere cannot ask for more memory than a real snapshot needs.
    const uint32_t largest = Man().GetSnapshotSize(kTaskGroupReplay | kTaskGroupTurn);
    EXPECT_EQ(s.ResizeTaskStateData(largest + 1), E_INVALIDARG);
    EXPECT_EQ(s.GetTaskStateSize(), 27u);
    EXPECT_EQ(s.ResizeLandscapeData(kMaskBytes + 1), E_INVALIDARG);
    const uint8_t bytes[8] = {};
    EXPECT_EQ(s.WriteTaskStateData(20, 8, bytes), E_INVALIDARG) << "past the size";
    // The sum wraps round to 0x10, which is below 27; a check on offset + size alone would let
    // this write through.
    EXPECT_EQ(s.WriteTaskStateData(0xFFFFFFF0u, 0x20, bytes), E_INVALIDARG) << "wrapping";
    // 19 + 8 is exactly 27, the last write that still fits.
    EXPECT_EQ(s.WriteTaskStateData(19, 8, bytes), S_OK);

    // A restore whose size does not fit the tree now is refused before anything changes.
    SetMaskByte(0, 7);
    ASSERT_EQ(s.ResizeLandscapeData(kMaskBytes), S_OK);
    EXPECT_EQ(s.Restore(0x20, 0), E_INVALIDARG);
    EXPECT_EQ(MaskByte(0), 7);

    // A good snapshot of another landscape, made bad in one part: refused at the call, and
    // neither the landscape nor the tree, the clock or the generator changes.
    GameSnapshot good;
    // The snapshot holds 5 and 0x11 while the live state becomes 6 and 7, so the checks below can
    // tell an untouched state from a loaded one.
    m_a->m_State.nValue = 5;
    SetMaskByte(0, 0x11);
    ASSERT_EQ(good.Capture(0x20, 0), S_OK);
    Tick();
    SetMaskByte(0, 7);
    m_a->m_State.nValue = 6;
    const uint32_t activitiesAt = 28 + 17 + 17;  // root, a, then the activity manager's block
    const int32_t count = 33;                     // past the activity table
    const uint32_t taskCount = TestGameTask::kMaxCount + 1;
    // Each case spoils one thing in a copy of the good snapshot. The first two overwrite a count
    // inside a block of the right size, so only the task's own check of its block can notice; the
    // second lies at 28 + 17 + 8 = 53, byte 8 of a's block. The third leaves the blocks alone and
    // shortens the landscape part.
    const struct {
        const char* what;
        uint32_t offset;  // of the bad word in the task states
        const void* pWord;
        uint32_t landscapeSize;
        HRESULT result;
        const char* log;
    } cases[] = {
        {"a count past the activity table", activitiesAt + 640 + 12, &count, kMaskBytes, E_FAIL,
         "bad state block of ActivityMan"},
        {"a test task's count past its own limit", 28 + 17 + 8, &taskCount, kMaskBytes, E_FAIL,
         "bad state block of TestGameTask"},
        {"a landscape part one byte short", 0, nullptr, kMaskBytes - 1, E_INVALIDARG, "a landscape part of 2047 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameSnapshot bad;
        // A new copy for each case, so that the word spoiled in one does not reach the next.
        ASSERT_EQ(bad.CopyFrom(good), S_OK);
        if (c.pWord) {
            ASSERT_EQ(bad.WriteTaskStateData(c.offset, 4, static_cast<const uint8_t*>(c.pWord)), S_OK);
        }
        ASSERT_EQ(bad.ResizeLandscapeData(c.landscapeSize), S_OK);
        const LogicRandomState random = GetLogicRandomState();
        const uint32_t time = Man().m_uGameTime;
        DebugCapture capture;
        GameLog().clear();
        EXPECT_EQ(bad.Restore(0x20, 0), c.result);
        // A refused restore counts as complete, with the error in GetResult; otherwise code
        // polling IsComplete would wait for ever.
        EXPECT_TRUE(bad.IsComplete()) << "a caller waiting for it goes on";
        EXPECT_EQ(bad.GetResult(), c.result);
        EXPECT_NE(capture.Text().find(c.log), std::string::npos) << capture.Text();
        EXPECT_EQ(MaskByte(0), 7) << "the landscape stays";
        EXPECT_FALSE(Man().IsRequestPending());
        Tick();
        EXPECT_EQ(m_a->m_State.nValue, 6);
        EXPECT_EQ(m_activities->GetActivityCount(), 0);
        const LogicRandomState after = GetLogicRandomState();
        EXPECT_EQ(std::memcmp(&random, &after, sizeof(random)), 0);
        // Only the tick has moved the clock. A header loaded by mistake would have set it back to
        // the captured time.
        EXPECT_EQ(Man().m_uGameTime, time + 20);
        for (const std::string& line : GameLog()) EXPECT_EQ(line.find(".pre"), std::string::npos) << "no hook ran";
    }
    // The good one still loads the landscape at the call and the blocks at the end of the tick.
    ASSERT_EQ(good.Restore(0x20, 0), S_OK);
    EXPECT_EQ(MaskByte(0), 0x11);
    EXPECT_EQ(m_a->m_State.nValue, 6);
    Tick();
    EXPECT_EQ(good.GetResult(), S_OK);
    EXPECT_EQ(m_a->m_State.nValue, 5);
}

TEST_F(GameSnapshotTest, ATreeThatChangesSizeBeforeTheRestorePutsTheLandscapeBack)
{
    SetMaskByte(3, 0x22);
    m_a->m_State.nValue = 5;
    GameSnapshot s;
    ASSERT_EQ(s.Capture(0x20, 0), S_OK);
    Tick();
    SetMaskByte(3, 0x44);
    m_a->m_State.nValue = 6;
    // Made but not yet put into the tree, so it does not count in the captured size.
    TestGameTask* late = Make("late");
    m_a->m_onUpdate = [&](TestGameTask* t) {
        // The parent test makes the hook add the task once, however many ticks follow.
        if (!late->GetParent()) Man().AddTask(t, late);
    };
    ASSERT_EQ(s.Restore(0x20, 0), S_OK);
    EXPECT_EQ(MaskByte(3), 0x22) << "loaded at the call";
    Tick();  // the task that came during the tick makes the blocks another size
    ASSERT_TRUE(s.IsComplete());
    // The size check at the call passed, as the tree still matched. The blocks are checked again
    // when they are loaded, now 17 bytes short, and by then the landscape was already replaced, so
    // it has to be put back.
    EXPECT_EQ(s.GetResult(), E_INVALIDARG);
    EXPECT_EQ(MaskByte(3), 0x44) << "the landscape as it was before the call";
    EXPECT_EQ(m_a->m_State.nValue, 6);
}

TEST_F(GameSnapshotTest, RequestsDoNotShareTheirFieldsSilently)
{
    GameSnapshot a, b;
    ASSERT_EQ(a.Capture(0x20, 0), S_OK);
    // The task manager holds one request at a time, captures and restores alike. The refused
    // snapshot is left without a request and never completes by itself; the caller has to ask
    // again.
    EXPECT_EQ(b.Capture(0x20, 0), E_FAIL) << "one request at a time";
    EXPECT_FALSE(b.IsComplete());
    EXPECT_EQ(b.CopyFrom(a), E_FAIL) << "the source is still being written";
    for (uint32_t i = 0; i < a.GetTaskStateSize(); ++i) ASSERT_EQ(a.GetTaskStateData()[i], 0) << "zero-filled";
    // The pending request writes into this buffer at the end of the tick, so it must not be
    // resized until then, even to a smaller size.
    EXPECT_EQ(a.ResizeTaskStateData(28), E_FAIL);
    Tick();
    EXPECT_TRUE(a.IsComplete());
    EXPECT_EQ(b.CopyFrom(a), S_OK);
    ASSERT_EQ(b.Restore(0x20, 0), S_OK);
    EXPECT_EQ(a.Capture(0x20, 0), E_FAIL) << "a restore is pending";
    // Freeing a snapshot withdraws its request, so nothing reads the freed buffer.
    b.Free();
    EXPECT_FALSE(Man().IsRequestPending());
    Tick();
    EXPECT_FALSE(b.IsComplete());
    // No task-state buffer: nothing changes, not even the landscape.
    GameSnapshot empty;
    ASSERT_EQ(empty.ResizeLandscapeData(64), S_OK);
    SetMaskByte(0, 9);
    // S_FALSE and not an error: without task states there is nothing to restore, and the 64
    // landscape bytes alone are not used.
    EXPECT_EQ(empty.Restore(0x20, 0), S_FALSE);
    EXPECT_EQ(MaskByte(0), 9);
    // A group-0 snapshot holds the header only.
    GameSnapshot header;
    ASSERT_EQ(header.Capture(0x04, 0), S_OK);
    Tick();
    EXPECT_EQ(header.GetTaskStateSize(), 28u);
}

TEST_F(GameSnapshotTest, ATreeThatChangesDuringTheTickIsSavedAtItsNewSize)
{
    TestGameTask* late = Make("late");
    m_a->m_onUpdate = [&](TestGameTask* s) {
        if (!late->GetParent()) Man().AddTask(s, late);
    };
    GameSnapshot s;
    ASSERT_EQ(s.Capture(0x20, 0), S_OK);
    const uint32_t before = s.GetTaskStateSize();
    Tick();
    ASSERT_TRUE(s.IsComplete());
    EXPECT_EQ(s.GetResult(), S_OK);
    // The new task's 17-byte block is included, because a GameSnapshot lets its buffer grow when
    // the blocks are saved.
    EXPECT_EQ(s.GetTaskStateSize(), before + 17);
    EXPECT_EQ(s.GetTaskStateSize(), Man().GetSnapshotSize(kTaskGroupTurn));
    // Without a way to grow its buffer, a request is refused rather than written past.
    m_a->m_onUpdate = nullptr;
    std::vector<uint8_t> buffer(Man().GetSnapshotSize(kTaskGroupTurn));
    // Starts as S_OK so that the final value proves the callback ran. The buffer and this variable
    // must both live until the tick that answers the request.
    HRESULT result = S_OK;
    ASSERT_EQ(Man().RequestSnapshot(kTaskGroupTurn, buffer.data(), static_cast<uint32_t>(buffer.size()),
                                    [](void* p, HRESULT hr) { *static_cast<HRESULT*>(p) = hr; }, &result),
              S_OK);
    // Here the tree shrinks and the buffer would be large enough, yet the request is refused: the
    // size has to match exactly.
    Man().RemoveTask(m_a, late);
    Tick();
    EXPECT_EQ(result, E_INVALIDARG);
}

TEST_F(GameSnapshotTest, CompareReportsTheRandomRecordsAndTheTimes)
{
    GameSnapshot a, b;
    ASSERT_EQ(a.Capture(0x20, 0), S_OK);
    Tick();
    // Moves the generator on, so the two snapshots hold different random records as well as
    // different times.
    LogicRandomU32();
    ASSERT_EQ(b.Capture(0x20, 0), S_OK);
    Tick();
    DebugCapture capture;
    b.CompareTaskStates(a);
    EXPECT_NE(capture.Text().find("SnapA m_nBank"), std::string::npos);
    EXPECT_NE(capture.Text().find("SnapB m_nBank"), std::string::npos);
    // The times are 20 for a and 40 for b. The argument's time comes first, so the difference is
    // 20 - 40 = -20.
    EXPECT_NE(capture.Text().find("- -20 diff"), std::string::npos) << capture.Text();
}

// The resyncher's view of the match snapshot: group 2 with both checksums, and a refusal it
// must not retry (a block its task refuses, an empty buffer) told apart from a busy service.
TEST_F(GameSnapshotTest, TheNetworkViewCapturesRestoresAndRefusesOnlyABusyServiceForAWhile)
{
    using Block = tNetSnapshot::Block;
    m_a->m_State.nValue = 5;
    SetMaskByte(3, 0x5A);
    NetGameSnapshot local, working;
    // An empty GameSnapshot answers S_FALSE to a restore; this view makes it an error that a
    // caller should not try again.
    EXPECT_EQ(working.Restore(), E_INVALIDARG) << "nothing to restore is no reason to wait";
    ASSERT_EQ(local.Capture(), S_OK);
    EXPECT_FALSE(local.IsComplete());
    EXPECT_EQ(working.CopyFrom(local), E_FAIL) << "the capture is pending";
    Tick();
    ASSERT_EQ(working.Resize(Block::kTaskState, 28), S_OK);
    EXPECT_EQ(working.Restore(), E_INVALIDARG) << "does not fit the tree";
    ASSERT_TRUE(local.IsComplete());
    EXPECT_EQ(local.GetResult(), S_OK);
    EXPECT_EQ(local.GetSize(Block::kTaskState), Man().GetSnapshotSize(kTaskGroupTurn)) << "group 2 only";
    EXPECT_EQ(local.GetSize(Block::kLandscape), kMaskBytes);
    EXPECT_EQ(local.GetData(Block::kLandscape)[3], 0x5A);
    EXPECT_EQ(local.GetCrc(Block::kLandscape), SnapshotCrc32(local.GetData(Block::kLandscape), kMaskBytes));
    EXPECT_EQ(local.GetCrc(Block::kTaskState),
              SnapshotCrc32(local.GetData(Block::kTaskState), local.GetSize(Block::kTaskState)));
    EXPECT_EQ(local.GetTime(), local.Get().GetTime());
    uint32_t crcs[8] = {};
    // Three chunks of 548 take 1644 bytes and the fourth has the remaining 404. Room for eight
    // shows that the count follows the data.
    EXPECT_EQ(local.ComputeChunkCrcs(Block::kLandscape, crcs, 8, 548), 4u) << "2,048 bytes in 548-byte chunks";
    EXPECT_EQ(crcs[3], SnapshotCrc32(local.GetData(Block::kLandscape) + 3 * 548, 2048 - 3 * 548));

    ASSERT_EQ(working.CopyFrom(local), S_OK);
    EXPECT_TRUE(working.IsComplete());
    EXPECT_EQ(working.GetCrc(Block::kTaskState), local.GetCrc(Block::kTaskState));
    ASSERT_EQ(working.GetSize(Block::kTaskState), local.GetSize(Block::kTaskState));
    EXPECT_EQ(std::memcmp(working.GetData(Block::kTaskState), local.GetData(Block::kTaskState),
                          local.GetSize(Block::kTaskState)),
              0);

    // Busy: worth another try, and nothing completes meanwhile.
    m_a->m_State.nValue = 6;
    SetMaskByte(3, 0);
    NetGameSnapshot other;
    ASSERT_EQ(other.Capture(), S_OK);
    // E_FAIL is the answer that means try again later; the same call succeeds two lines below,
    // once the other capture is done.
    EXPECT_EQ(working.Restore(), E_FAIL);
    // The copy was complete before this call. Had the flag stayed set, a caller could take the old
    // completion for a finished restore.
    EXPECT_FALSE(working.IsComplete());
    Tick();
    ASSERT_EQ(working.Restore(), S_OK);
    EXPECT_EQ(MaskByte(3), 0x5A);
    Tick();
    ASSERT_TRUE(working.IsComplete());
    EXPECT_EQ(working.GetResult(), S_OK);
    EXPECT_EQ(m_a->m_State.nValue, 5);
    DebugCapture capture;
    other.CompareTaskStates(working);
    EXPECT_NE(capture.Text().find("t1 20, t2 40 - -20 diff"), std::string::npos) << capture.Text();

    // A block its task refuses is refused for good, changing nothing.
    const uint32_t taskCount = TestGameTask::kMaxCount + 1;
    // Raises a's count past its limit while the block keeps its size, so the size check passes and
    // the task itself must refuse.
    ASSERT_EQ(working.Write(Block::kTaskState, 28 + 17 + 8, 4, reinterpret_cast<const uint8_t*>(&taskCount)), S_OK);
    m_a->m_State.nValue = 7;
    // A GameSnapshot reports such a block with E_FAIL, which here would mean busy, so the view has
    // to return another code. GetResult is only required to be some failure.
    EXPECT_EQ(working.Restore(), E_INVALIDARG);
    EXPECT_TRUE(working.IsComplete());
    EXPECT_TRUE(QIM_FAILED(working.GetResult()));
    Tick();
    EXPECT_EQ(m_a->m_State.nValue, 7);
}

}  // namespace
