// The hand-over of a local match: the seed file goes, a turn snapshot is taken, and the next
// turn starts only once the four turn files are written to the save folder (retried every tick,
// the snapshot asked for again when its capture was refused); a resumed match reads its files
// back; a network match goes straight on.
#include <filesystem>

#include "game/data/save/SaveData.h"
#include "net/NetworkMan.h"
#include "tests/game/logic/TurnTestMatch.h"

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

TEST_F(LocalHandOverTest, AFailedWriteIsRetriedEveryTick)
{
    // A folder where a file must go makes every save of it fail.
    std::filesystem::create_directories(SavePath(SaveData::kTurnNumberName));
    Start({{1}, {1}});
    ToFirstHandOver();
    Tick(6);
    EXPECT_EQ(S().uState, kTurnHandingOver);
    EXPECT_EQ(S().uSubState, 7u);
    std::filesystem::remove(SavePath(SaveData::kTurnNumberName));
    Tick();
    EXPECT_EQ(S().uState, kTurnPreTurn);
    EXPECT_EQ(SaveData::LoadTurnNumber(nullptr), 0u);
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
    net.m_uFlags = kNetworkMatchOpen;
    tNetPlayer players[2];
    for (uint32_t i = 0; i < 2; ++i) {
        players[i].m_uId = m_players->GetMatchPlayer(i)->m_uSerial;
        players[i].m_uFlags = kNetPlayerLocal;
        net.m_Players.push_back(&players[i]);
    }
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
