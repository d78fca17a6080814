// Restored blocks come from peers and files: which the turn and team logic take, and that a
// refused one changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "game/match/GameSnapshot.h"
#include "game/world/LandscapeMan.h"
#include "game/world/landscape/iPhoneLandscape.h"
#include "tests/game/logic/TestShapeSets.h"
#include "tests/game/logic/TurnStateFuzzInput.h"
#include "tests/game/logic/TurnTestMatch.h"

namespace {

using TurnRestoreTest = TurnTest;

// Every case starts again from the block saved after Start, changes one thing and asks CheckState
// alone, so changes never add up and nothing is restored.
TEST_F(TurnRestoreTest, TurnBlockChecks)
{
    // The two sets differ in size on purpose: shape 2 is the last girder but one past the last
    // boomerang, which shows that the limit comes from the set the entry's kind names.
    FillShapeSet(m_store.GetGirderShapes(), 3);
    FillShapeSet(m_store.GetBoomerangShapes(), 2);
    Start({{}, {}});
    const float nan = std::nanf(""), inf = INFINITY;
    // Limits are tried from both sides, such as state 16 and 17 or 50 and 51 stamps. Entries are
    // checked only below uStampCount: with a count of 1, entry 1 may hold kind 9 or x 1e20. Stamp
    // coordinates need more than being finite: 1e20 is refused, -8388608 (-2^23) is taken and
    // 8388609 is not. Floats of that size still hold whole numbers exactly, so the two values
    // really differ by one step.
    const struct {
        const char* name;
        std::function<void(TurnLogic::State&)> change;
        bool taken;
    } cases[] = {
        {"as saved", [](TurnLogic::State&) {}, true},
        {"state 16", [](TurnLogic::State& s) { s.uState = 16; }, true},
        {"state 17", [](TurnLogic::State& s) { s.uState = 17; }, false},
        {"50 stamps", [](TurnLogic::State& s) { s.uStampCount = 50; }, true},
        {"51 stamps", [](TurnLogic::State& s) { s.uStampCount = 51; }, false},
        {"last girder shape", [](TurnLogic::State& s) { s.uStampCount = 1, s.stampKind.entries[0].value = 0, s.stampShape.entries[0].value = 2; }, true},
        {"girder shape past its set", [](TurnLogic::State& s) { s.uStampCount = 1, s.stampKind.entries[0].value = 0, s.stampShape.entries[0].value = 3; }, false},
        {"boomerang shape past its set", [](TurnLogic::State& s) { s.uStampCount = 1, s.stampKind.entries[0].value = 1, s.stampShape.entries[0].value = 2; }, false},
        {"empty entry, any shape", [](TurnLogic::State& s) { s.uStampCount = 1, s.stampKind.entries[0].value = 2, s.stampShape.entries[0].value = 200; }, true},
        {"kind 3", [](TurnLogic::State& s) { s.uStampCount = 1, s.stampKind.entries[0].value = 3; }, false},
        {"unused entry, kind 9", [](TurnLogic::State& s) { s.uStampCount = 1, s.stampKind.entries[1].value = 9; }, true},
        {"stamp x infinite", [=](TurnLogic::State& s) { s.uStampCount = 1, s.stampX.entries[0].value = inf; }, false},
        {"stamp x 1e20", [](TurnLogic::State& s) { s.uStampCount = 1, s.stampX.entries[0].value = 1e20f; }, false},
        {"stamp x -2^23", [](TurnLogic::State& s) { s.uStampCount = 1, s.stampX.entries[0].value = -8388608.0f; }, true},
        {"stamp y 2^23 + 1", [](TurnLogic::State& s) { s.uStampCount = 1, s.stampY.entries[0].value = 8388609.0f; }, false},
        {"stamp y NaN", [=](TurnLogic::State& s) { s.uStampCount = 1, s.stampY.entries[0].value = nan; }, false},
        {"unused entry, x 1e20", [](TurnLogic::State& s) { s.uStampCount = 1, s.stampX.entries[1].value = 1e20f; }, true},
        {"no current creature", [](TurnLogic::State& s) { s.nCurrentCreature = -1; }, true},
        {"creature 15", [](TurnLogic::State& s) { s.nCurrentCreature = 15; }, true},
        {"creature 16", [](TurnLogic::State& s) { s.nCurrentCreature = 16; }, false},
        {"creature -2", [](TurnLogic::State& s) { s.nCurrentCreature = -2; }, false},
        {"next to die 16", [](TurnLogic::State& s) { s.nNextToDie = 16; }, false},
        {"wind NaN", [=](TurnLogic::State& s) { s.fWind = nan; }, false},
        {"round time infinite", [=](TurnLogic::State& s) { s.fRoundTime = inf; }, false},
        {"round time negative", [](TurnLogic::State& s) { s.fRoundTime = -20.0f; }, false},
        {"elapsed NaN", [=](TurnLogic::State& s) { s.fElapsedTime = nan; }, false},
        {"target z infinite", [=](TurnLogic::State& s) { s.vTarget[2] = -inf; }, false},
    };
    // The saved size is larger than State: the task's suspended byte follows it, so the buffer is
    // sized by the task and not by sizeof.
    std::vector<uint8_t> good(Turn().GetStateSize());
    Turn().SaveState(good.data());
    for (const auto& c : cases) {
        TurnLogic::State s;
        std::memcpy(&s, good.data(), sizeof s);
        c.change(s);
        std::vector<uint8_t> block = good;
        // Only the State part is replaced. The byte after it stays as saved, so the outcome
        // depends on the case's change alone.
        std::memcpy(block.data(), &s, sizeof s);
        EXPECT_EQ(Turn().CheckState(block.data()), c.taken) << c.name;
    }
}

// The set-up decides which slots count as used, and the cases lean on it: three teams, two pellums
// in team 0, two teams in alliance 0 and one in alliance 1.
TEST_F(TurnRestoreTest, TeamBlockChecks)
{
    Start({{2}, {1}, {1, 1}});  // group 1 of team 2 is group index 0, team 0's own: alliances {0, 2} and {1}
    // Values in slots past a count are ignored. With two pellums in team 0, index 16 is refused in
    // slot 1 and taken in slot 2; alliance 0 does the same with its team slots. A position must be
    // below its alliance's count, so 1 is refused in alliance 1, while empty alliance 3 may hold
    // 9. The four-team case copies team 0 into slot 3, because that record is checked once the
    // count includes it.
    const struct {
        const char* name;
        std::function<void(TeamLogic::State&)> change;
        bool taken;
    } cases[] = {
        {"as saved", [](TeamLogic::State&) {}, true},
        {"4 teams", [](TeamLogic::State& s) { s.teamCount.uValue = 4, s.teams[3] = s.teams[0]; }, true},
        {"5 teams", [](TeamLogic::State& s) { s.teamCount.uValue = 5; }, false},
        {"5 pellums", [](TeamLogic::State& s) { s.teams[0].uCount = 5; }, false},
        {"pellum index 16 in use", [](TeamLogic::State& s) { s.teams[0].auPellums[1] = 16; }, false},
        {"pellum index 16 unused", [](TeamLogic::State& s) { s.teams[0].auPellums[2] = 16; }, true},
        {"unused team holds anything", [](TeamLogic::State& s) { s.teams[3].uCount = 77, s.teams[3].uAlliedGroup = 9; }, true},
        {"allied group 4", [](TeamLogic::State& s) { s.teams[1].uAlliedGroup = 4; }, false},
        {"rotation -1", [](TeamLogic::State& s) { s.teams[1].nRotation = -1; }, true},
        {"rotation 4", [](TeamLogic::State& s) { s.teams[1].nRotation = 4; }, false},
        {"status 2 (read as out)", [](TeamLogic::State& s) { s.teams[1].uStatus = 2; }, true},
        {"alliance team past the teams", [](TeamLogic::State& s) { s.alliances[0].auTeams[1] = 3; }, false},
        {"alliance slot past its count", [](TeamLogic::State& s) { s.alliances[0].auTeams[2] = 3; }, true},
        {"alliance of 4", [](TeamLogic::State& s) { s.alliances[0].uCount = 4; }, false},
        {"alliance position past its count", [](TeamLogic::State& s) { s.alliances[1].uPosition = 1; }, false},
        {"empty alliance, any position", [](TeamLogic::State& s) { s.alliances[3].uPosition = 9; }, true},
        {"current alliance 4", [](TeamLogic::State& s) { s.currentAlliance.uValue = 4; }, false},
        {"alliance slots 5", [](TeamLogic::State& s) { s.allianceSlots.uValue = 5; }, false},
        {"leader 4", [](TeamLogic::State& s) { s.leader.uValue = 4; }, false},
        {"no winner", [](TeamLogic::State& s) { s.winner.uValue = 0xFFFFFFFFu; }, true},
        {"winner 4", [](TeamLogic::State& s) { s.winner.uValue = 4; }, false},
    };
    std::vector<uint8_t> good(Teams().GetStateSize());
    Teams().SaveState(good.data());
    for (const auto& c : cases) {
        TeamLogic::State s;
        std::memcpy(&s, good.data(), sizeof s);
        c.change(s);
        std::vector<uint8_t> block = good;
        std::memcpy(block.data(), &s, sizeof s);
        EXPECT_EQ(Teams().CheckState(block.data()), c.taken) << c.name;
    }
}

// One snapshot object goes through a capture, a refused restore and a good one, so the last part
// also shows that a refusal leaves it usable.
TEST_F(TurnRestoreTest, ARefusedSnapshotChangesNothingAndAGoodOneRestampsTheQueue)
{
    // A landscape that shows the stamps: 256 x 128 pixels at 0.5 world units each, all clear.
    QimPtr<LandscapeMan> landscape = static_cast<LandscapeMan*>(CreateTaskObject(CLSID_LandscapeMan));
    iPhoneLandscape& land = landscape->GetDeviceLandscape();
    land.SetUnitsPerPixel(0.5f);
    ASSERT_TRUE(land.NewLandscape(256, 128, false));
    // Starting from an all-clear image means that a pixel in a shape's colour can only come from a
    // stamp.
    land.FillImage(0);
    land.FlushCellChanges();
    auto pixelsOf = [&land](uint32_t rgba) {  // colour bytes only: a repaint keeps alpha
        uint32_t n = 0;
        for (int32_t r = 0; r < 128; ++r)
            for (int32_t c = 0; c < 256; ++c) n += (land.ReadPixel(c, r) & 0xFFFFFFu) == (rgba & 0xFFFFFFu);
        return n;
    };
    const uint32_t girder = 0xFF302010u, boomerang = 0xFF605040u;  // ABGR of the shapes' RGB
    // The shape colours are given as RGB: 0x102030 is red 10, green 20, blue 30 in hex, which
    // ReadPixel returns as 302010 under the alpha byte. Two girder shapes are needed for index 1
    // below to be valid.
    FillShapeSet(m_store.GetGirderShapes(), 2, 0x102030u);
    FillShapeSet(m_store.GetBoomerangShapes(), 1, 0x405060u);
    Start({{}, {}});
    Turn().QueueGirder(1, 5.0f, 6.0f);
    Turn().QueueBoomerangShape(0, 7.0f, 8.0f);
    GameSnapshot snapshot;
    // Capture only places the request; the data is there after the next tick, so the bytes must
    // not be read before IsComplete.
    ASSERT_EQ(snapshot.Capture(kSnapshotGroup2, 0), S_OK);
    Tick();
    ASSERT_TRUE(snapshot.IsComplete());
    // A copy is kept because WriteTaskStateData overwrites the snapshot's own data, and the good
    // bytes are needed again after the refused restore.
    std::vector<uint8_t> bytes(snapshot.GetTaskStateData(), snapshot.GetTaskStateData() + snapshot.GetTaskStateSize());
    const uint32_t turnAt = kSnapshotHeaderSize;
    // The match moves on from the captured moment, and the fill afterwards wipes whatever was
    // stamped meanwhile. Pixels counted later therefore come from a restore.
    Ticks(30);
    land.FillImage(0);

    std::vector<uint8_t> bad = bytes;
    // The turn block comes first after the header and holds its state at offset 4. The saved state
    // is at most 16, so its upper bytes are zero and setting the lowest byte makes the whole word
    // 17, one past the limit.
    bad[turnAt + 4] = 17;  // state
    ASSERT_EQ(snapshot.WriteTaskStateData(0, static_cast<uint32_t>(bad.size()), bad.data()), S_OK);
    EXPECT_EQ(snapshot.Restore(kSnapshotGroup2, 0), E_FAIL) << "refused at the call";
    EXPECT_EQ(snapshot.GetResult(), E_FAIL);
    // A tick is given in which a restore still pending would take effect; the state and the image
    // must show that none was.
    Tick();
    EXPECT_NE(S().uState, 17u);
    EXPECT_EQ(pixelsOf(girder), 0u);

    ASSERT_EQ(snapshot.WriteTaskStateData(0, static_cast<uint32_t>(bytes.size()), bytes.data()), S_OK);
    // S_OK here means only that the blocks passed their checks. They are put in place during the
    // tick, so the result is read after it.
    ASSERT_EQ(snapshot.Restore(kSnapshotGroup2, 0), S_OK);
    Tick();
    EXPECT_EQ(snapshot.GetResult(), S_OK);
    // The image was cleared and the refused restore painted nothing, so one pixel of each colour
    // means each queued stamp was painted again.
    EXPECT_EQ(pixelsOf(girder), 1u) << "PostRestore stamps the queue again";
    EXPECT_EQ(pixelsOf(boomerang), 1u);
    EXPECT_EQ(S().uStampCount, 2u);
}

// RunTurnStateFuzzInput uses the fixture's task service and builds its own store and teams. It
// reports a broken rule with std::abort, which ends the whole test program.
TEST_F(TurnRestoreTest, FuzzCorpusReplays)
{
    // The corpus is found from this source file's own path, three folders up, so moving the file
    // or the corpus means changing this line.
    const std::filesystem::path corpus = std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/turn_state";
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        RunTurnStateFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // Without a lower bound, an emptied corpus folder would pass with nothing replayed.
    EXPECT_GE(inputs, 20u);
}

}  // namespace
