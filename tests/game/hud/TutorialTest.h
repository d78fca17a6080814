// The fixture of the tutorial tests: the game's task service with a root (for the message
// screen), its clock at 50 s, a text service whose game bank the test fills, and a tick of a
// tutorial that moves the clock on by 20 ms. Samples played are counted by number.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "game/hud/BaseTutorial.h"
#include "game/hud/HudMan.h"
#include "game/screens/match/GenericScreen.h"
#include "game/world/Camera.h"
#include "game/world/WaterMan.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/game/GameTestTasks.h"
#include "tests/game/actors/TestPellums.h"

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

// A lesson in a small world: the camera, the creature manager with the creatures the test adds,
// the HUD, the crate, water and weapon managers. The world goes before the tear-down counts what lives.
template <class Lesson>
class LessonTest : public TutorialTest {
protected:
    struct World {
        Camera camera;
        PellumMan pellums;
        HudMan hud;
        CrateMan crates;
        WaterMan water;
        WeaponMan weapons;
        Lesson lesson;
    };
    void SetUp() override
    {
        TutorialTest::SetUp();
        m_world.emplace();
    }
    void TearDown() override
    {
        RemoveTestPellums(m_world->pellums);
        m_world.reset();
        TutorialTest::TearDown();
    }
    Pellum& AddPellum(float x, float y)
    {
        Pellum& p = AddTestPellum(m_world->pellums, 0);
        p.SetPositionXY(true, x, y);
        return p;
    }
    Lesson& Run() { return m_world->lesson; }
    bool IsAt(void (Lesson::*step)()) const { return m_world->lesson.GetStep() == static_cast<BaseTutorial::Step>(step); }
    // Ticks until the step is the current one; false after the limit.
    bool RunTo(void (Lesson::*step)(), int limit)
    {
        for (int i = 0; i < limit && !IsAt(step); ++i) Tick(m_world->lesson);
        return IsAt(step);
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) Tick(m_world->lesson);
    }
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        const GenericScreen* screen = GenericScreen::GetInstance();
        for (int32_t n = 0; screen && n < screen->GetMessageCount(); ++n)
            texts.push_back(screen->GetMessageId(n) + ":" + screen->GetMessageText(n));
        return texts;
    }

    std::optional<World> m_world;
};
