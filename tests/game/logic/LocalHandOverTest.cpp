// The hand-over of a local match: the seed file goes, a turn snapshot is taken, and the next
// turn starts once the four turn files are written to the save folder (retried on the next
// ticks, the snapshot asked for again when its capture was refused, for at most a second); a
// resumed match reads its files back; a network match goes straight on.
#include <filesystem>
#include <string>

#include "game/data/save/SaveData.h"
#include "net/NetworkMan.h"
#include "tests/game/logic/TurnTestMatch.h"
#include "tests/support/DebugCapture.h"

namespace {

class LocalHandOverTest : public TurnTest {
protected:
    std::string SavePath(const char* pName) const
    {
        return std::string(SaveLocationTable::GetInstance()->GetSavePath()) + "/" + pName;
    }
    bool Exists(const char* pName) const { return std::filesystem::exists(SavePath(pName)); }
    // Ticks from the start to the first hand-over's tick.
    void ToFirstHandOver()
    {
        Tick();  // the match start
        ASSERT_EQ(S().uState, kTurnPlaceObjects);
        Tick();
        ASSERT_EQ(S().uState, kTurnHandingOver);
        ASSERT_EQ(S().uSubState, 3u);
    }
};

TEST_F(LocalHandOverTest, TheTurnFilesAreWrittenBeforeTheNextTurn)
{
    const uint32_t seed = 77;
    ASSERT_TRUE(SaveData::WriteFile(&seed, 4, SaveData::kSeedName, nullptr));
    Start({{1}, {1}});
    ToFirstHandOver();
    EXPECT_FALSE(Exists(SaveData::kSeedName)) << "not resumable while the turn changes hands";
    EXPECT_TRUE(SaveData::GetTurnSnapshot().IsComplete());
    Tick();
    EXPECT_EQ(S().uSubState, 7u);
    EXPECT_FALSE(Exists(SaveData::kTurnNumberName));
    Tick();
    EXPECT_EQ(S().uState, kTurnPreTurn);
    for (const char* name : {SaveData::kLandName, SaveData::kSnapshotName, SaveData::kSeedName, SaveData::kTurnNumberName})
        EXPECT_TRUE(Exists(name)) << name;
    EXPECT_EQ(SaveData::LoadTurnNumber(nullptr), 0u) << "the count before the turn began";
    EXPECT_EQ(std::filesystem::file_size(SavePath(SaveData::kSnapshotName)), SaveData::GetTurnSnapshot().GetTaskStateSize() + 4u);
}

TEST_F(LocalHandOverTest, AFailedWriteIsRetriedForASecondThenTheMatchGoesOn)
{
    // A folder where a file must go makes every save of it fail: the first file of the set,
    // and the last one (written after the seed).
    for (const char* blocked : {SaveData::kLandName, SaveData::kTurnNumberName}) {
        SCOPED_TRACE(blocked);
        for (const char* name : {SaveData::kLandName, SaveData::kSnapshotName, SaveData::kSeedName, SaveData::kTurnNumberName})
            std::filesystem::remove_all(SavePath(name));
        std::filesystem::create_directories(SavePath(blocked));
        Restart();
        Start({{1}, {1}});
        ToFirstHandOver();
        Tick();  // on to the saving sub-state
        DebugCapture capture;
        Tick(49);
        EXPECT_EQ(S().uState, kTurnHandingOver) << "49 ticks without the files";
        EXPECT_EQ(S().uSubState, 7u);
        EXPECT_FALSE(Exists(SaveData::kSeedName)) << "no seed beside a part of the set";
        Tick();
        EXPECT_EQ(S().uState, kTurnPreTurn) << "the 50th tick goes on";
        const std::string text = capture.Text();
        const size_t line = text.find("The turn files are not written after 50 ticks (the save folder refuses them)");
        EXPECT_NE(line, std::string::npos) << text;
        EXPECT_EQ(text.find("The turn files are not written", line + 1), std::string::npos) << "one line";
        EXPECT_FALSE(Exists(SaveData::kSeedName));
        EXPECT_EQ(SaveData::LoadSeed(nullptr), 0u) << "the match is not taken for a resume";

        // The disk takes files again: the next hand-over writes them.
        std::filesystem::remove(SavePath(blocked));
        ASSERT_TRUE(TickUntil(kTurnHandingOver));
        ASSERT_TRUE(TickUntil(kTurnPreTurn, 4));
        EXPECT_EQ(SaveData::LoadTurnNumber(nullptr), 1u);
        for (const char* name : {SaveData::kLandName, SaveData::kSnapshotName, SaveData::kSeedName})
            EXPECT_TRUE(std::filesystem::is_regular_file(SavePath(name))) << name;
    }
}

TEST_F(LocalHandOverTest, ARefusedCaptureIsAskedForAgain)
{
    Start({{1}, {1}});
    SaveData::DeleteSeed(nullptr, false);  // an earlier turn's snapshot
    Tick();
    ASSERT_TRUE(SaveData::GetTurnSnapshot().IsComplete());
    // Another snapshot is being taken in the tick of the hand-over; the earlier turn's must
    // not be written as this one's.
    GameSnapshot other;
    ASSERT_EQ(other.Capture(kSnapshotGroup2, 0), S_OK);
    Tick();
    ASSERT_EQ(S().uState, kTurnHandingOver);
    EXPECT_FALSE(SaveData::GetTurnSnapshot().IsComplete());
    Tick(2);
    EXPECT_EQ(S().uSubState, 7u) << "the turn snapshot of the second capture completes now";
    Tick();
    EXPECT_EQ(S().uState, kTurnPreTurn);
}

TEST_F(LocalHandOverTest, ACaptureRefusedForASecondLetsTheMatchGoOn)
{
    Start({{1}, {1}});
    SaveData::DeleteSeed(nullptr, false);
    Tick();
    ASSERT_EQ(S().uState, kTurnPlaceObjects);
    // Another snapshot is taken in every tick: each capture of the turn snapshot is refused.
    GameSnapshot other;
    const auto tickBusy = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(other.Capture(kSnapshotGroup2, 0), S_OK);
            Tick();
        }
    };
    tickBusy(3);  // the hand-over begins, then its first saving tick
    ASSERT_EQ(S().uState, kTurnHandingOver);
    DebugCapture capture;
    tickBusy(48);
    EXPECT_EQ(S().uState, kTurnHandingOver);
    EXPECT_FALSE(SaveData::GetTurnSnapshot().IsComplete());
    tickBusy(1);
    EXPECT_EQ(S().uState, kTurnPreTurn);
    EXPECT_NE(capture.Text().find("not written after 50 ticks (no turn snapshot)"), std::string::npos) << capture.Text();
    EXPECT_FALSE(Exists(SaveData::kSeedName));
    EXPECT_FALSE(Exists(SaveData::kTurnNumberName));
}

TEST_F(LocalHandOverTest, AResumedMatchReadsItsFilesAndKeepsItsSeed)
{
    const uint32_t seed = 1234;
    ASSERT_TRUE(SaveData::WriteFile(&seed, 4, SaveData::kSeedName, nullptr));
    m_store.GetDebug().nLoadReplay = 1;
    Start({{1}, {1}});
    ToFirstHandOver();
    EXPECT_EQ(m_store.GetDebug().nLoadReplay, 0);
    EXPECT_EQ(SaveData::LoadSeed(nullptr), seed);
}

TEST_F(LocalHandOverTest, ANetworkMatchGoesOnWithoutFiles)
{
    NetworkMan net;
    net.SetFlagsForTests({kNetworkMatchOpen});
    tNetPlayer players[2];
    for (uint32_t i = 0; i < 2; ++i)
        players[i].SetForTests(static_cast<uint8_t>(m_players->GetMatchPlayer(i)->m_uSerial), {kNetPlayerLocal});
    net.SetPlayersForTests({&players[0], &players[1]});
    const uint32_t seed = 5;
    ASSERT_TRUE(SaveData::WriteFile(&seed, 4, SaveData::kSeedName, nullptr));
    Start({{1}, {1}});
    ToFirstHandOver();
    Tick();
    EXPECT_EQ(S().uSubState, 7u);
    Tick();
    EXPECT_EQ(S().uState, kTurnPreTurn);
    EXPECT_FALSE(Exists(SaveData::kTurnNumberName));
    EXPECT_EQ(SaveData::LoadSeed(nullptr), seed);
}

}  // namespace
