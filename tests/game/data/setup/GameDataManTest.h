// The fixture of the game-setup store's tests: the engine with the game's and the scene's
// classes, fresh save and game folders, a tuning service whose archive a test may write, and a
// store made and initialised as the game flow does.
#pragma once
#include <map>
#include <string>

#include "game/data/setup/GameDataMan.h"
#include "tests/game/GameTestTasks.h"
#include "tests/support/StorageTestFolders.h"

class GameDataManTest : public GameTest {
protected:
    void QueueTestClasses() override;
    void SetUp() override;
    void TearDown() override;

    // The tuning archive with "GameOptions.txt" holding the text (every other slot empty).
    void WriteGameOptions(const std::string& text);
    // The tuning archive with the given slots filled (every other slot empty).
    void WriteTuningFiles(const std::map<uint32_t, std::string>& files);
    // Makes and initialises a store on the current device type and tuning archive.
    void MakeStore();

    GameDataMan& Man() { return *m_pMan; }
    SaveGameData& Profile() { return *m_pMan->GetSaveGameData(); }
    GameData& Game() { return *m_pMan->GetGameData(); }

    StorageTestFolders m_folders;
    QimPtr<BaseTask> m_parser;
    GameDataMan* m_pMan = nullptr;
};
