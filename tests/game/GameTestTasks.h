// A scripted game task that logs its calls and keeps a small state block with a count, and
// the fixture that starts the engine with the game's classes and one task service.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/framework/BaseEntity.h"
#include "game/framework/TaskMan.h"
#include "src/core/object/QimPtr.h"
#include "tests/support/TestEngine.h"

QIM_DECLARE_GUID(CLSID_TestGameTask);

std::vector<std::string>& GameLog();

class TestGameTask : public BaseEntity {
    QIM_DECLARE_CLASS(TestGameTask)
public:
    struct State {
        uint32_t uGuard;
        int32_t nValue;
        uint32_t uCount;  // at most kMaxCount: a larger one is a bad block
        uint32_t uGuardEnd;
    };
    static constexpr uint32_t kMaxCount = 8;

    TestGameTask();
    uint32_t Update(uint32_t time) override;
    uint32_t FrameUpdate(uint32_t time) override;
    // Logged as "<name>.input <flags>".
    void HandleInput(uint32_t time, uint32_t flags, uint32_t extra) override;
    void Shutdown() override;
    void PreRestore() override;
    void PostRestore() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseEntity::GetStateSize(); }

    std::string m_name;
    State m_State;
    uint32_t m_uUnset;  // no constructor sets it: it keeps the factory's fill
    std::function<void(TestGameTask*)> m_onUpdate;
    std::function<void(TestGameTask*)> m_onFrame;
};

class GameTest : public EngineTest {
protected:
    void QueueTestClasses() override;
    void SetUp() override;
    void TearDown() override;

    // A named task, made by class id, held by the test.
    TestGameTask* Make(const std::string& name);
    TaskMan& Man() { return *g_pTaskMan; }
    void Tick(int n = 1);

    QimPtr<BaseTask> m_taskMan;
    std::vector<QimPtr<TestGameTask>> m_tasks;
};
