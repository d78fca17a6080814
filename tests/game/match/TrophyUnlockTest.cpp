// An achievement's way from its unlock to the game service: the trophy flags registered and
// saved, the store file written the tick after, the glue's key moved to 1 and reported on a
// later tick; the leaderboard scores kept until reported.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "net/service/GameCenterInterface.h"
#include "game/match/NetiPhoneTrophies.h"
#include "game/match/TrophiesThread.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/StorageTestFolders.h"
#include "tests/support/TestGameService.h"

namespace {

// Store, save locations and trophy thread are reached through statics, so their state would carry
// from one test into the next. Both ends of each test therefore reset them.
class TrophyUnlockTest : public testing::Test {
protected:
    void SetUp() override
    {
        SaveLocationTable::Reset();
        SaveStore::Reset();
        TrophiesThread::getInstance()->init();
        // Must follow the store's reset: this puts the challenge flags into the store, and the
        // first test reads them with no further setup.
        NetiPhoneTrophies::LoadFlags();
    }
    void TearDown() override
    {
        // A service installed by a test must not outlive it, as the leaderboard test relies on
        // starting with none.
        TestGameService::Remove();
        TrophiesThread::getInstance()->init();
        SaveStore::Reset();
        SaveLocationTable::Reset();
    }
    static SaveStore* Store() { return SaveStore::GetInstance(); }
    std::string StoreFile() const { return m_folders.Writable() + "/" + SaveStore::kFileName; }

    // Built before SetUp and destroyed after TearDown, so the folders last through both resets.
    StorageTestFolders m_folders;
};

TEST_F(TrophyUnlockTest, TheFlagsAreRegisteredForAll28)
{
    for (uint32_t i = 1; i <= 28; ++i) {
        for (const char* kind : {"pending", "unlocked"}) {
            const std::string key = "challenge_" + std::to_string(i) + "_" + kind;
            EXPECT_TRUE(Store()->Has(key.c_str())) << key;
            EXPECT_FALSE(Store()->GetBool(key.c_str())) << key;
        }
    }
    // The challenge keys count from 1 to 28, so 0 and 29 are the nearest numbers outside. Unlock
    // counts differently: it already refuses 28.
    EXPECT_FALSE(Store()->Has("challenge_0_pending"));
    EXPECT_FALSE(Store()->Has("challenge_29_unlocked"));
}

TEST_F(TrophyUnlockTest, AnUnlockIsSavedTheTickAfterAndReportedLater)
{
    TestGameService::Use(true, true);
    Store()->SetUInt("LifeTimeMinutes", 7);
    NetiPhoneTrophies::Unlock(13);
    // The key is 1 straight from the unlock, before any tick. Only the file and the report wait
    // for Update.
    EXPECT_EQ(Store()->GetUInt("AchievementId_13"), 1u);
    EXPECT_TRUE(NetiPhoneTrophies::IsDirty());
    EXPECT_TRUE(TrophiesThread::getInstance()->WantsToUnlock(13));
    // Without this check, the file found after the tick could have been written by Unlock itself.
    EXPECT_FALSE(std::filesystem::exists(StoreFile()));
    NetiPhoneTrophies::Update();
    EXPECT_FALSE(NetiPhoneTrophies::IsDirty());
    EXPECT_TRUE(std::filesystem::exists(StoreFile())) << "written on the tick after the unlock";
    // The test service completes at once: reported and confirmed on this tick.
    EXPECT_EQ(Store()->GetUInt("AchievementId_13"), 2u);
    // Wanted still: handed to the glue every tick, which leaves a confirmed one alone.
    NetiPhoneTrophies::Update();
    EXPECT_EQ(Store()->GetUInt("AchievementId_13"), 2u);
}

TEST_F(TrophyUnlockTest, WhileStoppedTheTicksHandNothingOn)
{
    TrophiesThread::getInstance()->stopThread();
    NetiPhoneTrophies::Unlock(2);
    // Unlock has its own effect on the key, so it is put back to 0 to make a hand-over by the tick
    // visible. It stays 0 while stopped and goes to 1 after the restart, not 2, because no service
    // is installed to confirm it.
    Store()->SetUInt("AchievementId_2", 0);
    NetiPhoneTrophies::Update();
    EXPECT_TRUE(NetiPhoneTrophies::IsDirty()) << "nothing saved";
    EXPECT_EQ(Store()->GetUInt("AchievementId_2"), 0u);
    TrophiesThread::getInstance()->startThread();
    NetiPhoneTrophies::Update();
    EXPECT_FALSE(NetiPhoneTrophies::IsDirty());
    EXPECT_EQ(Store()->GetUInt("AchievementId_2"), 1u) << "wanted, so handed on again";
}

TEST_F(TrophyUnlockTest, NumbersPastTheTablesAreRefused)
{
    // Fetched before the capture starts, so that nothing logged by this first access can enter the
    // exact text comparison below.
    Store();
    DebugCapture log;
    NetiPhoneTrophies::Unlock(28);
    // Each number is the first one refused, and the two messages come from different classes. A
    // refusal leaves neither a dirty mark nor a new key.
    NetiPhoneTrophies::UpdateLeaderboard(16, 5);
    EXPECT_FALSE(NetiPhoneTrophies::IsDirty());
    EXPECT_FALSE(Store()->Has("AchievementId_28"));
    EXPECT_FALSE(Store()->Has("leaderboard_16_score"));
    EXPECT_EQ(log.Text(), "NetiPhoneTrophies: no trophy 28\nTrophiesThread: no leaderboard 16\n");
}

TEST_F(TrophyUnlockTest, AScoreWaitsInTheStoreUntilReported)
{
    NetiPhoneTrophies::UpdateLeaderboard(3, 1234);
    EXPECT_TRUE(TrophiesThread::getInstance()->GetLeaderboard(3).bDirty);
    EXPECT_EQ(TrophiesThread::getInstance()->GetLeaderboard(3).uScore, 1234u);
    EXPECT_EQ(Store()->GetUInt("leaderboard_3_score"), 1234u);
    NetiPhoneTrophies::Update();
    EXPECT_EQ(Store()->GetUInt("leaderboard_3_score"), 1234u) << "no service";
    // The second argument is the sign-in state. A service that is present but signed out keeps the
    // score just as a missing one does.
    TestGameService::Use(true, false);
    NetiPhoneTrophies::Update();
    EXPECT_EQ(Store()->GetUInt("leaderboard_3_score"), 1234u) << "signed out";
    TestGameService::Use(true, true);
    NetiPhoneTrophies::Update();
    // Zero marks the score as reported. The same 1234 survived two earlier ticks, so no second
    // UpdateLeaderboard call is needed.
    EXPECT_EQ(Store()->GetUInt("leaderboard_3_score"), 0u);
}

}  // namespace
