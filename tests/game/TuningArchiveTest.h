// A test whose tuning texts come from an archive it writes itself: the game folder of its own
// storage chain, and the parser manager that reads "AllTxtFiles.bin" from it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "game/framework/ParserMan.h"
#include "src/core/object/Qimmo.h"
#include "tests/game/GameTestTasks.h"
#include "tests/game/HandArchive.h"
#include "tests/support/StorageTestFolders.h"

class TuningArchiveTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_TRUE(m_folders.UseAsCommonStorage());
        m_parser = CreateTask(CLSID_ParserMan);
        ASSERT_EQ(g_pParserMan, static_cast<ParserMan*>(m_parser.get()));
    }
    void TearDown() override
    {
        m_parser = nullptr;
        EXPECT_EQ(g_pParserMan, nullptr);
        SetDefaultStorage(nullptr);
        GameTest::TearDown();
    }
    void WriteArchive(const std::string& bytes) { StorageTestFolders::WriteFile(m_folders.Game() + "/AllTxtFiles.bin", bytes); }

    StorageTestFolders m_folders;
    QimPtr<BaseTask> m_parser;
};
