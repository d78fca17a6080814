// Every file the game opens in the writable folder goes through the storage's confined open:
// a link planted in its place leads nowhere outside, and a named pipe there never makes the
// game wait. (The engine's own files of the writable folder, "local.cfg" and the last frame,
// have the same cases beside their writers' tests.)
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "game/data/save/SaveData.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "game/framework/services/AnalyticsEventFile.h"
#include "game/framework/services/RemoteConfig.h"
#include "game/framework/services/UserDefaults.h"
#include "tests/game/GameTestTasks.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/StorageTestFolders.h"

namespace {

class WritableFolderFilesTest : public GameTest {
protected:
    void TearDown() override
    {
        Forget();
        GameTest::TearDown();
    }
    // The next use of each reads its file again.
    static void Forget()
    {
        SaveStore::Reset();
        UserDefaults::ResetStandard();
        SaveLocationTable::Reset();
        ForgetRemoteConfig();
    }
};

struct GameFile {
    const char* pName;  // in the writable folder
    bool bRead;         // the game reads it (a refusal line is due); else it only replaces it
    std::function<void()> use;
};

TEST_F(WritableFolderFilesTest, NoPlantedLinkOrPipeIsFollowedOrWaitedOn)
{
    const uint8_t payload[4] = {1, 2, 3, 4};
    const GameFile files[] = {
        {"SaveData.xml", true,
         [] {
             SaveStore::GetInstance()->SetBool("b", true);
             SaveStore::GetInstance()->Write();
         }},
        {"SaveBindings.xml", true, [] { SaveLocationTable::GetInstance(); }},
        {"UserDefaults.plist", true,
         [] {
             UserDefaults::Standard()->Set("k", PlistValue::Bool(true));
             UserDefaults::Standard()->Synchronize();
         }},
        {"AnalyticsEvents.jsonl", true, [] { AnalyticsEventFile::LogEvent("Weapon", {}, false); }},
        {"RemoteConfig.json", true, [] { EXPECT_EQ(RemoteConfigFile::Load(), E_FAIL); }},
        {"savegame", false, [&] { SaveData::WriteFile(payload, 4, SaveData::kSaveGameName, nullptr); }},
        {"Match/landdata", false, [&] { SaveData::WriteFile(payload, 4, SaveData::kLandName, "Match"); }},
        {"Match/snapdata", false, [&] { SaveData::WriteFile(payload, 4, SaveData::kSnapshotName, "Match"); }},
    };
    for (PlantedKind kind : {PlantedKind::kLink, PlantedKind::kNamedPipe}) {
        for (const GameFile& f : files) {
            StorageTestFolders folders;
            const std::string outside = folders.Game() + "/outside.txt";
            StorageTestFolders::WriteFile(outside, "outside");
            std::filesystem::create_directories(folders.Writable() + "/Match");
            const std::string path = folders.Writable() + "/" + f.pName;
            ASSERT_TRUE(Plant(kind, path, outside)) << f.pName;
            Forget();
            DebugCapture capture;
            f.use();
            Forget();
            const std::string text = capture.Text();
            EXPECT_EQ(StorageTestFolders::ReadFile(outside), "outside") << f.pName;
            if (f.bRead) {
                EXPECT_NE(text.find(path + (kind == PlantedKind::kLink ? " leads out" : " is a named pipe")),
                          std::string::npos)
                    << f.pName << ": " << text;
            }
        }
    }
}

}  // namespace
