// The fixture of the screen tests that run a front end of their own: the game's classes, a
// storage chain with "common" naming the test's game folder, the parser manager over the
// tuning archive the test writes there, the game-setup store, the front-end layouts and a game
// flow in its front-end state; all taken down again, the front end first. The process-wide save
// location and store are forgotten before and after, so that each test's files are its own.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frontend/framework/windows/BaseWindow.h"
#include "frontend/framework/FrontEndCallback.h"
#include "frontend/framework/FrontEndParserMan.h"
#include "frontend/framework/FrontendMan.h"
#include "game/app/GameFlow.h"
#include "game/app/GameModule.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ParserMan.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "game/framework/services/Analytics.h"
#include "tests/frontend/TextTest.h"
#include "tests/game/HandArchive.h"
#include "tests/support/StorageTestFolders.h"

class FrontEndScreenTest : public TextTest {
protected:
    static constexpr uint32_t kTuningSlots = 62;

    void QueueTestClasses() override
    {
        TextTest::QueueTestClasses();
        QueueGameModuleClasses();
    }
    void SetUp() override
    {
        TextTest::SetUp();
        ForgetSaveFiles();
        ASSERT_TRUE(m_folders.UseAsCommonStorage());
        m_parser = CreateTask(CLSID_ParserMan);
        m_store.emplace();
        m_store->Init();
        m_layouts = CreateTaskObject(CLSID_FrontEndParserMan);
        ASSERT_TRUE(g_pFrontEndParserMan);
        m_flow = QimPtr<GameFlow>(static_cast<GameFlow*>(CreateTaskObject(CLSID_GameFlow)));
        m_flow->m_eState = kGameFlowFrontEnd;
        m_flow->m_eRequest = kFlowRequestNone;
    }
    void TearDown() override
    {
        Analytics::EndTimedEvent();
        if (frontend) {
            frontend->Shutdown();
            g_pTaskMan->RemoveChildTasks(frontend);
        }
        m_flow = nullptr;
        m_layouts = nullptr;
        m_store.reset();
        m_parser = nullptr;
        SetDefaultStorage(nullptr);
        ForgetSaveFiles();
        TextTest::TearDown();
    }
    // The next use of the save location and the store reads this test's folders.
    static void ForgetSaveFiles()
    {
        SaveStore::Reset();
        SaveLocationTable::Reset();
    }
    // The tuning archive of the given slot texts (empty beyond them), loaded.
    void WriteTuning(std::vector<std::string> texts)
    {
        texts.resize(kTuningSlots);
        StorageTestFolders::WriteFile(m_folders.Game() + "/AllTxtFiles.bin", HandArchive(texts, kTuningSlots));
        ASSERT_EQ(g_pParserMan->LoadAllFiles(), S_OK);
    }
    // Runs what the window's hot spot fires, then a front-end tick.
    void Fire(BaseWindow* pWindow, int32_t spot = kMainHotSpot)
    {
        ASSERT_TRUE(pWindow);
        WindowHotSpot* hot = pWindow->FindHotSpot(spot);
        ASSERT_TRUE(hot && hot->pCallback) << pWindow->m_Id.c_str();
        hot->pCallback->Trigger(pWindow->m_Id, -1);
        frontend->Update(0);
    }
    // Runs the callback, then a front-end tick.
    void Run(const QimPtr<FrontEndCallback>& p)
    {
        ASSERT_TRUE(p);
        p->Trigger("test", -1);
        frontend->Update(0);
    }

    StorageTestFolders m_folders;
    QimPtr<BaseTask> m_parser;
    QimPtr<TaskObject> m_layouts;
    std::optional<GameDataMan> m_store;
    QimPtr<GameFlow> m_flow;
};
