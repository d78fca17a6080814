// The fixture of the tutorial tests: the game's task service with a root (for the message
// screen), its clock at 50 s, a text service whose game bank the test fills, and a tick of a
// tutorial that moves the clock on by 20 ms. Samples played are counted by number.
#pragma once
#include <map>
#include <string>

#include "game/framework/AppLink.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "game/hud/BaseTutorial.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/game/GameTestTasks.h"

class TutorialTest : public GameTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        GameTest::QueueTestClasses();
    }
    void SetUp() override
    {
        GameTest::SetUp();
        m_text = CreateTask(CLSID_TextMan);
        ASSERT_TRUE(g_pTextMan);
        m_drm = GetDataResourceManager();
        ASSERT_NE(m_drm, nullptr);
        m_root = Make("root");
        Man().SetRoot(m_root);
        Man().m_uGameTime = 50000;
        s_Samples.clear();
        AppLink::s_pfnPlaySample = [](int32_t, int32_t sample) { ++s_Samples[sample]; };
    }
    void TearDown() override
    {
        AppLink::s_pfnPlaySample = nullptr;
        m_drm->ResetGroup(TextMan::kGameGroup);
        Man().ClearRoot();
        m_text = nullptr;
        if (Qimmo::Exists()) Qimmo::GetInstance()->ReleaseUnusedServices();
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        GameTest::TearDown();
    }
    void AddText(const std::string& key, const char* text)
    {
        ASSERT_EQ(m_drm->RegisterString(key.c_str(), text, TextMan::kGameGroup, 0x20), S_OK);
    }
    // One tick of the tutorial at the clock, which moves on by 20 ms.
    void Tick(BaseTutorial& tutorial)
    {
        tutorial.Update(Man().m_uGameTime);
        Man().m_uGameTime += 20;
    }

    static inline std::map<int32_t, int> s_Samples;
    QimPtr<BaseTask> m_text;
    XDataResourceManager* m_drm = nullptr;
    TestGameTask* m_root = nullptr;
};
