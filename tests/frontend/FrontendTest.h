// The fixture of the front-end tests: the engine with the scene and application units, a
// graphical resource manager (the sprite-set builders of the resource tests), the game's task
// service, a born callback pool, a front-end manager (made by class id, outside the tree) and a
// root window at the top of the task tree; the samples played, a recording target for
// callbacks, and builders of windows and callbacks.
#pragma once
#include <string>
#include <vector>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/BaseWindow.h"
#include "frontend/framework/CallbackPool.h"
#include "frontend/framework/FrontEndCallback.h"
#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/windows/GroupWindow.h"
#include "frontend/framework/windows/MeshWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/StaticGraphics.h"
#include "game/framework/AppLink.h"
#include "game/framework/TaskMan.h"
#include "tests/app/resources/KindTest.h"

// Logs each call, with the id and value of the callback it watches when it has one.
struct CallLog {
    void Ping() { Note("ping"); }
    void Take(int32_t n) { Note("take " + std::to_string(n)); }
    void Name(const char* pId) { Note(std::string("name ") + pId); }
    void Two(int32_t n, const char* pText) { Note("two " + std::to_string(n) + " " + pText); }
    void Note(const std::string& what)
    {
        lines.push_back(pWatched ? what + " " + pWatched->GetId().c_str() + "/" + std::to_string(pWatched->GetValue()) : what);
    }

    std::vector<std::string> lines;
    FrontEndCallback* pWatched = nullptr;
};

class FrontendTest : public KindTest {
protected:
    void QueueTestClasses() override
    {
        KindTest::QueueTestClasses();
        for (QimClass* c : {TaskObject::GetClassObject(), BaseEntity::GetClassObject(), TaskMan::GetClassObject(),
                            CallbackPool::GetClassObject(), BaseWindow::GetClassObject(), RootWindow::GetClassObject(),
                            GroupWindow::GetClassObject(), MeshWindow::GetClassObject(), BaseManager::GetClassObject(),
                            FrontendMan::GetClassObject(), BaseScreen::GetClassObject(),
                            StaticGraphics::GetClassObject()})
            QimClass::QueueRegistration(c);
    }
    void SetUp() override
    {
        KindTest::SetUp();
        taskMan = CreateTask(CLSID_TaskMan);
        ASSERT_TRUE(g_pTaskMan);
        pool = CreateTask(CLSID_CallbackPool);
        ASSERT_EQ(g_pCallbackPool, static_cast<CallbackPool*>(pool.get()));
        TaskBirthMessage birth(1);
        ASSERT_EQ(pool->HandleMessage(&birth), S_OK);
        frontend = static_cast<FrontendMan*>(CreateTaskObject(CLSID_FrontendMan));
        ASSERT_TRUE(frontend);
        frontend->Init();
        samples.clear();
        AppLink::s_pfnPlaySample = [](int32_t, int32_t sample) { samples.push_back(sample); };
        root = static_cast<RootWindow*>(CreateTaskObject(CLSID_RootWindow));
        ASSERT_TRUE(root);
        root->m_Id = "root";
        g_pTaskMan->SetRoot(root);
    }
    void TearDown() override
    {
        AppLink::s_pfnPlaySample = nullptr;
        if (frontend) {
            frontend->Shutdown();
            g_pTaskMan->RemoveChildTasks(frontend);
        }
        frontend = nullptr;
        if (g_pTaskMan) g_pTaskMan->ClearRoot();
        root = nullptr;
        pool = nullptr;
        taskMan = nullptr;
        KindTest::TearDown();
    }

    // A window of the class with the id and position, attached to the parent; the tree holds it.
    static BaseWindow* Add(BaseWindow* pParent, const char* pId, float x, float y, const GUID& clsid = CLSID_BaseWindow)
    {
        QimPtr<BaseWindow> w = static_cast<BaseWindow*>(CreateTaskObject(clsid));
        EXPECT_TRUE(w);
        if (!w) return nullptr;
        w->m_Id = pId;
        w->m_Position = {x, y, 0.0f};
        EXPECT_EQ(pParent->AddChild(w), S_OK);
        return w;
    }
    QimPtr<FrontEndCallback> Ping() { return GenericCallback::ZeroParam<CallLog>::Make(&log, &CallLog::Ping); }
    QimPtr<FrontEndCallback> Named(const char* pWhat)
    {
        return GenericCallback::OneParam<FrontendTest, const char*>::Make(this, pWhat, &FrontendTest::Noted);
    }
    void Noted(const char* pWhat) { log.Note(pWhat); }

    QimPtr<BaseTask> taskMan;
    QimPtr<BaseTask> pool;
    QimPtr<FrontendMan> frontend;
    static inline std::vector<int32_t> samples;  // of the "Misc" bank, in order
    QimPtr<RootWindow> root;
    CallLog log;
};
