/*
 * Gives tests a scripted task whose calls append lines to one shared log, so the tasks that ran
 * and their order can be compared as text. The fixture queues the class with the game's own, then
 * for each test empties the log and makes the task service. Tasks made through the fixture are
 * held in its list until TearDown drops them ahead of the service.
 */
#include "tests/game/GameTestTasks.h"

#include "game/app/GameModule.h"
#include "src/app/AppModule.h"

QIM_DEFINE_GUID(CLSID_TestGameTask, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0xF0, 0x01);

QIM_BEGIN_INTERFACE_MAP(TestGameTask)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(TestGameTask, BaseEntity, &CLSID_TestGameTask)

std::vector<std::string>& GameLog()
{
    static std::vector<std::string> s_log;
    return s_log;
}

TestGameTask::TestGameTask() : m_State{kStateGuardWord, 0, 0, kStateGuardWord} {}

uint32_t TestGameTask::Update(uint32_t time)
{
    // Logged before the callback runs, so lines the callback adds come after this one.
    GameLog().push_back(m_name + "@" + std::to_string(time));
    if (m_onUpdate) m_onUpdate(this);
    return 20;
}

uint32_t TestGameTask::FrameUpdate(uint32_t time)
{
    GameLog().push_back(m_name + ".frame@" + std::to_string(time));
    if (m_onFrame) m_onFrame(this);
    return 1;
}

void TestGameTask::HandleInput(uint32_t, uint32_t flags, uint32_t)
{
    GameLog().push_back(m_name + ".input " + std::to_string(flags));
}

void TestGameTask::Shutdown() { GameLog().push_back(m_name + ".shutdown"); }
void TestGameTask::PreRestore() { GameLog().push_back(m_name + ".pre"); }
void TestGameTask::PostRestore() { GameLog().push_back(m_name + ".post"); }

uint32_t TestGameTask::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_State);
    // The task's own block comes first and the base's bytes follow, so LoadState and CheckState
    // must step over the same sizeof(State).
    return sizeof(State) + BaseEntity::SaveState(pBuffer + sizeof(State));
}

uint32_t TestGameTask::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseEntity::LoadState(pBuffer + sizeof(State));
}

bool TestGameTask::CheckState(const uint8_t* pBuffer)
{
    // Reads the count without touching m_State: 8 passes, 9 is refused before the base looks at
    // its part.
    if (ReadStateBlock<State>(pBuffer).uCount > kMaxCount) return false;
    return BaseEntity::CheckState(pBuffer + sizeof(State));
}

void GameTest::QueueTestClasses()
{
    QueueAppModuleClasses();
    RegisterAppUnit();
    QueueGameModuleClasses();
    QimClass::QueueRegistration(TestGameTask::GetClassObject());
}

void GameTest::SetUp()
{
    EngineTest::SetUp();
    GameLog().clear();
    m_taskMan = CreateTask(CLSID_TaskMan);
    ASSERT_TRUE(m_taskMan);
    ASSERT_EQ(g_pTaskMan, static_cast<TaskMan*>(m_taskMan.get()));
}

void GameTest::TearDown()
{
    m_tasks.clear();
    if (g_pTaskMan) g_pTaskMan->ClearRoot();
    m_taskMan = nullptr;
    // Null here shows that dropping the fixture's pointer ended the service.
    EXPECT_EQ(g_pTaskMan, nullptr);
    EngineTest::TearDown();
}

TestGameTask* GameTest::Make(const std::string& name)
{
    TestGameTask* t = static_cast<TestGameTask*>(CreateTaskObject(CLSID_TestGameTask));
    if (!t) return nullptr;
    t->m_name = name;
    m_tasks.emplace_back(t);
    return t;
}

void GameTest::Tick(int n)
{
    for (int i = 0; i < n; ++i) Man().TimedUpdate(0);
}
