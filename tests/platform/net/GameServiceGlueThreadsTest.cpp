// The glue's reports complete on the service's worker thread while the logic thread ticks on:
// the busy byte, the save store and the achievement cache are shared between them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "net/service/GameCenterInterface.h"
#include "net/service/GameCenterManager.h"
#include "platform/net/FolderGameService.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/StorageTestFolders.h"

namespace {

TEST(GameServiceGlueThreadsTest, TicksWhileTheCompletionsArrive)
{
    StorageTestFolders folders;
    SaveLocationTable::Reset();
    SaveStore::Reset();
    SaveStore* store = SaveStore::GetInstance();
    DebugCapture quiet;
    const std::string folder = folders.Writable() + "/service";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/player.json") << R"({"id":"G:7","alias":"Ann","signedIn":true})";
    {
        // The service lives in an inner block so that it is gone before the save store is reset;
        // its completions write to that store.
        FolderGameService service(folder, false);
        GameCenterInterface::Reset();
        GameCenterManager::theInstance()->SetService(&service);
        GameCenterInterface::Init();
        for (uint32_t n = 0; n < GameCenterInterface::kAchievements; ++n) GameCenterInterface::ReportAchievement(n);
        // The scores are n + 1 so that board 0 has something to send as well: a score of 0 is
        // never reported, and finding 0 at the end would prove nothing.
        for (uint32_t n = 0; n < GameCenterInterface::kLeaderboards; ++n) GameCenterInterface::StoreLeaderboardScore(n, n + 1);
        // A glue that stays busy for good then fails the test after 20 seconds instead of hanging
        // it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Scores are sent before achievements, so once every achievement reads 2 the scores have
        // gone too, and only the achievements need watching.
        auto done = [store] {
            for (uint32_t n = 0; n < GameCenterInterface::kAchievements; ++n)
                if (store->GetUInt(("AchievementId_" + std::to_string(n)).c_str()) != 2) return false;
            return true;
        };
        while (!done() && std::chrono::steady_clock::now() < end) {
            GameCenterInterface::SubmitNext(true);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // A key can read 2 while the completion that wrote it is still finishing, so the service
        // is waited for before it is detached.
        service.WaitIdle();
        EXPECT_TRUE(done());
        for (uint32_t n = 0; n < GameCenterInterface::kLeaderboards; ++n)
            EXPECT_EQ(store->GetUInt(("leaderboard_" + std::to_string(n) + "_score").c_str()), 0u) << n;
        GameCenterManager::theInstance()->SetService(nullptr);
        GameCenterInterface::Reset();
    }
    SaveStore::Reset();
    SaveLocationTable::Reset();
}

}  // namespace
