/*
 * Registers four scripted task classes and gives the AppTest fixture its start, stop and stepping.
 * QueueTestClasses queues the application classes and then the scripted ones. SetUp empties the
 * shared call log once the engine is up, MakeManager fills m_tm, and Update needs that manager to
 * exist. TearDown drops it while the engine still runs.
 */
#include "tests/app/TestTasks.h"

#include "src/app/AppModule.h"
#include "src/core/object/Qimmo.h"

QIM_DEFINE_GUID(CLSID_TestService, 0x33333333, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1);
QIM_DEFINE_GUID(CLSID_TestLogic, 0x33333333, 0, 0, 0, 0, 0, 0, 0, 0, 3, 2);
QIM_DEFINE_GUID(CLSID_TestAnotherLogic, 0x33333333, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3);
QIM_DEFINE_GUID(CLSID_TestEntity, 0x33333333, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4);

// The one log lives in a function-local static, built on the first call, so it does not depend on
// the order in which globals are initialised.
std::vector<std::string>& CallLog()
{
    static std::vector<std::string> s_log;
    return s_log;
}

QIM_BEGIN_INTERFACE_MAP(TestService)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(TestService, Service, &CLSID_TestService, nullptr)

QIM_BEGIN_INTERFACE_MAP(TestLogic)
QIM_CHAIN_ENTRY(LogicEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_LOGIC_ENTITY_CLASS(TestLogic, LogicEntity, &CLSID_TestLogic, nullptr)

QIM_BEGIN_INTERFACE_MAP(TestAnotherLogic)
QIM_CHAIN_ENTRY(TestLogic)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_LOGIC_ENTITY_CLASS(TestAnotherLogic, TestLogic, &CLSID_TestAnotherLogic, nullptr)

QIM_BEGIN_INTERFACE_MAP(TestEntity)
QIM_CHAIN_ENTRY(Entity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ENTITY_CLASS(TestEntity, Entity, &CLSID_TestEntity, nullptr)

void AppTest::QueueTestClasses()
{
    QueueAppModuleClasses();
    RegisterAppUnit();
    for (QimClass* c : {TestService::GetClassObject(), TestLogic::GetClassObject(),
                        TestAnotherLogic::GetClassObject(), TestEntity::GetClassObject()})
        QimClass::QueueRegistration(c);
}

void AppTest::SetUp()
{
    EngineTest::SetUp();
    CallLog().clear();
}

void AppTest::TearDown()
{
    m_tm = nullptr;  // its shut-down releases every task
    // The global pointer must be null again here; a reference to the manager still held elsewhere
    // would show up at this check.
    EXPECT_EQ(g_pTaskManager, nullptr);
    EngineTest::TearDown();
}

void AppTest::MakeManager(uint8_t mode, const TaskLimits& limits)
{
    m_tm = static_cast<TaskManager*>(static_cast<IXTypedObject*>(QimCreateInstance(CLSID_TaskManager)));
    ASSERT_TRUE(m_tm);
    ASSERT_EQ(m_tm->Initialise(limits), S_OK);
    m_tm->SetMode(mode);
}

// Passes the address of its own copy of t, so a value written back by the manager does not reach
// the caller.
void AppTest::Update(uint32_t t) { ASSERT_EQ(m_tm->Update(&t), S_OK); }
