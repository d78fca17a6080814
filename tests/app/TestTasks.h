// Scripted tasks of each kind that record their calls into one log, and the fixture that
// starts the engine with the application frame's classes and a task manager.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "src/app/TaskKinds.h"
#include "src/app/TaskManager.h"
#include "tests/support/TestEngine.h"

QIM_DECLARE_GUID(CLSID_TestService);
QIM_DECLARE_GUID(CLSID_TestLogic);
QIM_DECLARE_GUID(CLSID_TestAnotherLogic);
QIM_DECLARE_GUID(CLSID_TestEntity);

// Every call of a scripted task, as "name.Slot@time", "name.birth", "name.death" or the
// other messages it receives.
std::vector<std::string>& CallLog();

template <class Base>
class Scripted : public Base {
public:
    std::string m_name = "?";
    std::deque<uint32_t> m_results;   // results of the update slots, in call order
    uint32_t m_uFallback = kTaskStop;  // the result once m_results is used up
    uint32_t m_uFlags = kTaskTimed;
    std::function<void(uint32_t)> m_onUpdate;  // runs inside every update call
    uint32_t m_uBirthPhase = 0;                // the update phase during the birth message
    HRESULT m_hrProbe = S_OK;                  // the answer to any other message

    uint32_t Update(uint32_t t) override { return Call("Update", t); }
    uint32_t TimedUpdate(uint32_t t) override { return Call("Timed", t); }
    uint32_t FrameUpdate(uint32_t t) override { return Call("Frame", t); }
    uint32_t GetUpdateFlags() override { return m_uFlags; }
    HRESULT HandleMessage(Message* m) override
    {
        if (m->m_uId == kMsgTaskBirth) {
            m_uBirthPhase = g_uUpdatePhase;
            CallLog().push_back(m_name + ".birth");
        }
        if (m->m_uId == kMsgTaskDeath) CallLog().push_back(m_name + ".death");
        HRESULT hr = Base::HandleMessage(m);
        if (m->m_uId == kMsgTaskBirth || m->m_uId == kMsgTaskDeath) return hr;
        // "name.probe" for a probe; "name.msgN" for a registered message of index N.
        CallLog().push_back(m_name + (m->m_uId == kMsgTaskProbe ? std::string(".probe")
                                                                : ".msg" + std::to_string(m->m_uId & 0x7FFF)));
        return m_hrProbe;
    }

private:
    uint32_t Call(const char* slot, uint32_t t)
    {
        CallLog().push_back(m_name + "." + slot + "@" + std::to_string(t));
        if (m_onUpdate) m_onUpdate(t);
        if (m_results.empty()) return m_uFallback;
        uint32_t r = m_results.front();
        m_results.pop_front();
        return r;
    }
};

class TestService : public Scripted<Service> {
    QIM_DECLARE_CLASS(TestService)
};
class TestLogic : public Scripted<LogicEntity> {
    QIM_DECLARE_CLASS(TestLogic)
};
// Sorts before TestLogic by class name.
class TestAnotherLogic : public TestLogic {
    QIM_DECLARE_CLASS(TestAnotherLogic)
};
class TestEntity : public Scripted<Entity> {
    QIM_DECLARE_CLASS(TestEntity)
};

// Starts the engine with the application frame's classes and the test tasks, and makes a
// task manager with the given limits.
class AppTest : public EngineTest {
protected:
    void QueueTestClasses() override;
    void SetUp() override;
    void TearDown() override;

public:
    void MakeManager(uint8_t mode, const TaskLimits& limits = TaskLimits());
    // Creates a scripted task by class id and names it.
    template <class T>
    T* Make(const GUID& clsid, const char* name, uint32_t flags = kTaskTimed)
    {
        T* task = static_cast<T*>(CreateTask(clsid));
        task->m_name = name;
        task->m_uFlags = flags;
        return task;
    }
    void Update(uint32_t t);

    QimPtr<TaskManager> m_tm;
};
