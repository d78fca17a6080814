/*
 * Gives each test the same start: fresh folders as common storage, dropped save singletons, a
 * fixed device type, framebuffer size and random seed, and a parser task. A test first writes its
 * tuning files and then makes the store, because the store reads its parameters while it
 * initialises. Teardown deletes the store before it lets go of the parser and the save singletons.
 */
#include "tests/game/data/setup/GameDataManTest.h"

#include "game/data/setup/DeviceQueries.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/ParserMan.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "net/async/AsyncMatchMan.h"
#include "game/match/NetiPhoneTrophies.h"
#include "src/app/AppRandom.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"

void GameDataManTest::QueueTestClasses()
{
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    GameTest::QueueTestClasses();
}

void GameDataManTest::SetUp()
{
    GameTest::SetUp();
    ASSERT_TRUE(m_folders.UseAsCommonStorage());
    SaveLocationTable::Reset();
    SaveStore::Reset();
    SetDeviceType(9);
    SetFramebufferSize(0, 0);
    ResetAspectScale();
    SeedLogicRandom(1234);
    m_parser = CreateTask(CLSID_ParserMan);
}

void GameDataManTest::TearDown()
{
    delete m_pMan;
    m_pMan = nullptr;
    // Deleting the store must also clear the global pointer and the cached trophy record, or the
    // next test would start with pointers into freed memory.
    EXPECT_EQ(g_pGameDataMan, nullptr);
    EXPECT_EQ(NetiPhoneTrophies::GetCachedTrophyData(), nullptr);
    m_parser = nullptr;
    SaveStore::Reset();
    SaveLocationTable::Reset();
    SetDeviceType(5);
    SetFramebufferSize(0, 0);
    ResetAspectScale();
    SetDefaultStorage(nullptr);
    if (Qimmo::Exists()) Qimmo::GetInstance()->ReleaseUnusedServices();
    XActionClass::ReleaseClassTables();
    XStateManagerSingleton::Stop();
    GameTest::TearDown();
}

void GameDataManTest::WriteGameOptions(const std::string& text) { WriteTuningFiles({{GameDataMan::kTuningFileGameOptions, text}}); }

void GameDataManTest::WriteTuningFiles(const std::map<uint32_t, std::string>& files)
{
    // The archive as its format gives it: a count, then offset and size of each slot, then
    // the data.
    auto word = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    std::string table = word(kTuningFileCount), data;
    for (uint32_t i = 0; i < kTuningFileCount; ++i) {
        const auto it = files.find(i);
        const uint32_t size = it == files.end() ? 0 : static_cast<uint32_t>(it->second.size());
        // Offsets count from the start of the data, not of the file. With 3 bytes in slot 0 and 5
        // in slot 1 the offsets are 0 and 3, and each later empty slot gets offset 8 and size 0.
        table += word(static_cast<uint32_t>(data.size())) + word(size);
        if (size) data += it->second;
    }
    StorageTestFolders::WriteFile(m_folders.Game() + "/AllTxtFiles.bin", table + data);
    ASSERT_TRUE(QIM_SUCCEEDED(g_pParserMan->LoadAllFiles()));
}

void GameDataManTest::MakeStore()
{
    // The old store goes before the new one is made, since g_pGameDataMan follows one store at a
    // time. On the first call the pointer is null and delete does nothing.
    delete m_pMan;
    m_pMan = new GameDataMan();
    m_pMan->Init();
}
