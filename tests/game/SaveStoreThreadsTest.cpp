// The save store from three threads at once, as the logic, main and achievement threads use
// it: every operation holds the store's lock (this test also runs under ThreadSanitizer).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "tests/support/StorageTestFolders.h"
#include "tests/support/TestEngine.h"

namespace {

class SaveStoreThreadsTest : public EngineTest {};

TEST_F(SaveStoreThreadsTest, ThreeThreadsShareTheStore)
{
    StorageTestFolders folders;
    SaveLocationTable::Reset();
    SaveStore::Reset();
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([t] {
            SaveStore* store = SaveStore::GetInstance();
            const std::string key = "Thread" + std::to_string(t);
            for (uint32_t i = 1; i <= 200; ++i) {
                store->SetUInt(key.c_str(), i);
                store->SetString("Shared", key.c_str());
                EXPECT_FALSE(store->GetString("Shared").empty());
                if (i % 50 == 0) {
                    EXPECT_EQ(store->Write(), S_OK);
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    SaveStore::Reset();
    for (int t = 0; t < 3; ++t) EXPECT_EQ(SaveStore::GetInstance()->GetUInt(("Thread" + std::to_string(t)).c_str()), 200u);
    SaveStore::Reset();
    SaveLocationTable::Reset();
}

}  // namespace
