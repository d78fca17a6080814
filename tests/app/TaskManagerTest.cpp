/*
 * Drives a TaskManager, and a MessageRing by itself, through their public calls. Test tasks are
 * made by class id, added under a parent handle and then messaged, updated or killed, and the
 * order in which they were reached is read back from CallLog. Handles tie the manager's cases
 * together: the low 12 bits name a slot in the pool for the task's kind, and the part above them
 * counts the uses of that slot, so a handle goes stale once its task is killed.
 */
#include <gtest/gtest.h>

#include "src/app/MessageRing.h"
#include "src/app/XTaskClasses.h"
#include "src/core/object/Qimmo.h"
#include "tests/app/TestTasks.h"
#include "tests/support/DebugCapture.h"

namespace {

using TaskManagerTest = AppTest;

TEST_F(TaskManagerTest, TaskKindsAreMadeByClassIdAndGoToTheirPools)
{
    struct Row {
        const GUID* clsid;
        QimClass* metaClass;
        uint32_t kind;
        uint32_t pool;
    };
    const Row rows[] = {
        {&CLSID_Service, XServiceClass::GetMetaClass(), 10, kPoolServices},
        {&CLSID_LogicEntity, XLogicEntityClass::GetMetaClass(), 11, kPoolLogic},
        {&CLSID_Entity, XEntityClass::GetMetaClass(), 9, kPoolEntities},
        {&CLSID_BaseTask, QimClass::GetClassObject(), 0, kPoolEntities},
    };
    // Pools of 2 services (slots 1-2), 3 logic entities (3-5) and entities (6-9).
    TaskLimits limits;
    // Slot 0 goes to no pool, which leaves 10 - 1 - 2 - 3 = 4 slots for entities.
    limits.uMaxTasks = 10;
    limits.uMaxServiceTasks = 2;
    limits.uMaxLogicTasks = 3;
    MakeManager(1, limits);
    const uint32_t firstSlot[] = {1, 3, 6};
    // Indexed by pool, like firstSlot. Kind 0 shares the entity pool with kind 9, so the last row
    // expects 6 + 1 = 7.
    uint32_t nextInPool[] = {0, 0, 0};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "kind " << r.kind);
        QimPtr<BaseTask> t = CreateTask(*r.clsid);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetClass()->GetKind(), r.kind);
        EXPECT_EQ(t->GetClass()->GetClass(), r.metaClass);
        EXPECT_EQ(t->GetClass()->GetParent(), BaseTask::GetClassObject());
        EXPECT_EQ(TaskManager::PoolOfKind(r.kind), r.pool);
        // On the first use of a slot the handle equals the slot number, so the two can be compared
        // directly.
        uint32_t h = m_tm->AddTask(t, kRootTaskHandle);
        EXPECT_EQ(h, firstSlot[r.pool] + nextInPool[r.pool]++);
        EXPECT_EQ(t->GetHandle(), h);
    }
    // These metaclasses are their own parents, so a walk up the parents must stop at a class that
    // names itself and cannot wait for null.
    for (QimClass* meta : {XServiceClass::GetMetaClass(), XLogicEntityClass::GetMetaClass(), XEntityClass::GetMetaClass()}) {
        EXPECT_EQ(meta->GetKind(), kClassKindClassObject);
        EXPECT_EQ(meta->GetParent(), meta);
        EXPECT_EQ(meta->GetFactory(), nullptr);
    }
    EXPECT_STREQ(XServiceClass::GetMetaClass()->GetName(), "XServiceClass");
    EXPECT_EQ(CreateTask(CLSID_TaskManager), nullptr);  // not a task class
}

TEST_F(TaskManagerTest, InitialiseReadsTheLimitsFromTheEngineSettings)
{
    // The game's settings: 768 tasks, 64 services, 128 logic entities, a ring of 16384 bytes.
    m_tm = static_cast<TaskManager*>(static_cast<IXTypedObject*>(QimCreateInstance(CLSID_TaskManager)));
    ASSERT_EQ(m_tm->Initialise(), S_OK);
    EXPECT_EQ(m_tm->GetRing().GetCapacity(), 16384u);
    EXPECT_EQ(AllocMessage(16384), nullptr);  // above the ring's capacity
    EXPECT_NE(AllocMessage(64), nullptr);
    // Service slots start at 1, logic slots at 1 + 64 = 65 and entity slots at 65 + 128 = 193.
    const std::pair<GUID, uint32_t> firsts[] = {{CLSID_TestService, 1}, {CLSID_TestLogic, 65}, {CLSID_TestEntity, 193}};
    for (auto& [clsid, slot] : firsts) EXPECT_EQ(m_tm->AddTask(CreateTask(clsid), kRootTaskHandle), slot);
}

TEST_F(TaskManagerTest, FullPoolRefusesTheTaskTakesNoReferenceAndLogsOnce)
{
    TaskLimits limits;
    limits.uMaxTasks = 4;
    limits.uMaxServiceTasks = 1;
    limits.uMaxLogicTasks = 1;
    MakeManager(1, limits);
    QimPtr<TestService> s1 = Make<TestService>(CLSID_TestService, "s1");
    QimPtr<TestService> s2 = Make<TestService>(CLSID_TestService, "s2");
    uint32_t h1 = m_tm->AddTask(s1, kRootTaskHandle);
    ASSERT_EQ(h1, 1u);
    {
        DebugCapture log;
        EXPECT_EQ(m_tm->AddTask(s2, kRootTaskHandle), kInvalidTaskHandle);
        EXPECT_EQ(m_tm->AddTask(s2, kRootTaskHandle), kInvalidTaskHandle);
        // There were two refusals but there is one line: the second refusal adds nothing to the
        // log.
        EXPECT_EQ(log.Pieces(), (std::vector<std::string>{"TaskManager: pool 0 is full; TestService not added\n"}));
    }
    EXPECT_EQ(s2->AddRef(), 1u);  // only the test's own reference
    s2->Release();
    EXPECT_EQ(s2->GetHandle(), kInvalidTaskHandle);
    EXPECT_EQ(m_tm->GetTask(h1), s1.get());  // the live slot was not handed out again
    EXPECT_EQ(s1->GetHandle(), h1);
    // The other pools are untouched, and a kill frees the slot.
    EXPECT_NE(m_tm->AddTask(Make<TestEntity>(CLSID_TestEntity, "e"), kRootTaskHandle), kInvalidTaskHandle);
    m_tm->KillTask(h1);
    // The freed slot comes back with its use count raised by one, so handle 1 is followed by 1 +
    // 4096 = 4097.
    EXPECT_EQ(m_tm->AddTask(s2, kRootTaskHandle), h1 + 4096);
}

TEST_F(TaskManagerTest, InvalidOrStaleHandlesAreRefused)
{
    MakeManager(1);
    QimPtr<TestEntity> e1 = Make<TestEntity>(CLSID_TestEntity, "e1", 0);
    uint32_t h1 = m_tm->AddTask(e1, kRootTaskHandle);
    m_tm->KillTask(h1);
    EXPECT_EQ(e1->GetHandle(), kInvalidTaskHandle);
    QimPtr<TestEntity> e2 = Make<TestEntity>(CLSID_TestEntity, "e2", 0);
    uint32_t h2 = m_tm->AddTask(e2, kRootTaskHandle);
    // e2 has to land in the old slot of e1; otherwise h1 would name an empty slot and the use
    // count would go untested.
    ASSERT_EQ(h2 & kTaskSlotMask, h1 & kTaskSlotMask);
    uint32_t kid = m_tm->AddTask(Make<TestEntity>(CLSID_TestEntity, "kid", 0), h2);
    for (uint32_t bad : {h1, kInvalidTaskHandle, 0xFFFu, 0x7FFu}) {
        SCOPED_TRACE(bad);
        TaskProbeMessage probe;
        EXPECT_EQ(m_tm->SendMessage(&probe, bad, kSendToChildren), E_FAIL);
        EXPECT_EQ(probe.m_bHandled, 0);
        // h1 shares its slot with h2, so a kill that compared slots alone would take e2 and kid
        // with it. The validity checks after the loop would show that.
        m_tm->KillTask(bad);
        m_tm->KillChildTasks(bad);
        QimPtr<TestEntity> orphan = Make<TestEntity>(CLSID_TestEntity, "orphan", 0);
        EXPECT_EQ(m_tm->AddTask(orphan, bad), kInvalidTaskHandle);
    }
    EXPECT_TRUE(m_tm->IsValidHandle(h2));
    EXPECT_TRUE(m_tm->IsValidHandle(kid));
    EXPECT_EQ(m_tm->AddTask(e2, kRootTaskHandle), kInvalidTaskHandle);  // already in the manager
    TaskProbeMessage probe;
    EXPECT_EQ(m_tm->SendMessage(&probe, h2, 0), S_OK);
    EXPECT_EQ(probe.m_bHandled, 1);
}

TEST_F(TaskManagerTest, HandlesAdvanceByOneUseOnEveryKill)
{
    MakeManager(1);
    uint32_t h = m_tm->AddTask(Make<TestEntity>(CLSID_TestEntity, "e", 0), kRootTaskHandle);
    const uint32_t first = h;
    for (uint32_t i = 1; i <= 3; ++i) {
        m_tm->KillTask(h);
        h = m_tm->AddTask(Make<TestEntity>(CLSID_TestEntity, "e", 0), kRootTaskHandle);
        // Four tasks pass through one slot; for slot 1 the handles would be 1, 4097, 8193 and
        // 12289.
        EXPECT_EQ(h, first + i * 4096);
        EXPECT_FALSE(m_tm->IsValidHandle(first + (i - 1) * 4096));
    }
}

TEST_F(TaskManagerTest, SendMessageReachesDirectChildrenNewestFirstButNotGrandchildren)
{
    MakeManager(1);
    auto* p = Make<TestEntity>(CLSID_TestEntity, "p", 0);
    uint32_t hp = m_tm->AddTask(p, kRootTaskHandle);
    uint32_t h1 = m_tm->AddTask(Make<TestEntity>(CLSID_TestEntity, "c1", 0), hp);
    m_tm->AddTask(Make<TestEntity>(CLSID_TestEntity, "c2", 0), hp);
    m_tm->AddTask(Make<TestEntity>(CLSID_TestEntity, "g", 0), h1);
    EXPECT_EQ(m_tm->GetParent(h1), hp);
    EXPECT_EQ(m_tm->GetParent(hp), kRootTaskHandle);
    CallLog().clear();
    // A birth message sent on shows who receives it.
    TaskBirthMessage birth(hp | 0x80000000u);
    EXPECT_EQ(m_tm->SendMessage(&birth, hp, kSendToChildren), S_OK);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"p.birth", "c2.birth", "c1.birth"}));
    EXPECT_EQ(m_tm->GetPhase(), kPhaseSendEntity);
}

TEST_F(TaskManagerTest, BirthAndSendPhasesFollowTheTaskKind)
{
    MakeManager(0);
    auto* s = Make<TestService>(CLSID_TestService, "s");
    auto* l = Make<TestLogic>(CLSID_TestLogic, "l");
    auto* e = Make<TestEntity>(CLSID_TestEntity, "e");
    uint32_t hs = m_tm->AddTask(s, kRootTaskHandle);
    uint32_t hl = m_tm->AddTask(l, kRootTaskHandle);
    uint32_t he = m_tm->AddTask(e, kRootTaskHandle);
    EXPECT_EQ(s->m_uBirthPhase, kPhaseBirthService);
    EXPECT_EQ(l->m_uBirthPhase, kPhaseBirthLogic);
    EXPECT_EQ(e->m_uBirthPhase, kPhaseBirthEntity);
    // AddTask puts the phase back to idle after the birth message, while SendMessage leaves its
    // phase set; the checks after the sends below rely on that.
    EXPECT_EQ(m_tm->GetPhase(), kPhaseIdle);
    const std::pair<uint32_t, uint32_t> sends[] = {{hs, kPhaseSendService}, {hl, kPhaseSendLogic}, {he, kPhaseSendEntity}};
    for (auto [h, phase] : sends) {
        TaskProbeMessage probe;
        m_tm->SendMessage(&probe, h, 0);
        EXPECT_EQ(m_tm->GetPhase(), phase);
        EXPECT_EQ(g_uUpdatePhase, phase);
    }
}

TEST_F(TaskManagerTest, NegativeResultStopsDeliveryToChildren)
{
    MakeManager(1);
    auto* p = Make<TestEntity>(CLSID_TestEntity, "p", 0);
    uint32_t hp = m_tm->AddTask(p, kRootTaskHandle);
    auto* c1 = Make<TestEntity>(CLSID_TestEntity, "c1", 0);
    auto* c2 = Make<TestEntity>(CLSID_TestEntity, "c2", 0);
    auto* c3 = Make<TestEntity>(CLSID_TestEntity, "c3", 0);
    // Children are reached in reverse order of adding, so c2 sits in the middle: c3 is served
    // before the failure and c1 is not reached.
    for (TestEntity* c : {c1, c2, c3}) m_tm->AddTask(c, hp);
    CallLog().clear();
    // The top bit makes this result negative. Its odd value shows that the child's own code is
    // passed on, not a general E_FAIL.
    c2->m_hrProbe = static_cast<HRESULT>(0x80001234u);
    TaskProbeMessage probe;
    EXPECT_EQ(m_tm->SendMessage(&probe, hp, kSendToChildren), c2->m_hrProbe);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"p.probe", "c3.probe", "c2.probe"}));
    // A negative answer of the target itself ends the send there.
    CallLog().clear();
    p->m_hrProbe = E_FAIL;
    EXPECT_EQ(m_tm->SendMessage(&probe, hp, kSendToChildren), E_FAIL);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"p.probe"}));
}

TEST_F(TaskManagerTest, PostedMessagesArriveAtTheNextUpdate)
{
    MakeManager(1);
    auto* a = Make<TestLogic>(CLSID_TestLogic, "a", 0);
    auto* b = Make<TestAnotherLogic>(CLSID_TestAnotherLogic, "b", 0);
    auto* c = Make<TestLogic>(CLSID_TestLogic, "c", 0);
    m_tm->AddTask(a, kRootTaskHandle);
    m_tm->AddTask(b, kRootTaskHandle);
    uint32_t hc = m_tm->AddTask(c, kRootTaskHandle);
    CallLog().clear();
    // The handles 5, 6 and 7 serve as tags: the birth handler stores them, so after delivery a
    // task's handle tells which message reached it last.
    TaskBirthMessage toClass(5), toDerived(6), toTask(7);
    EXPECT_EQ(m_tm->PostClassMessage(&toClass, TestLogic::GetClassObject(), 0), S_OK);
    EXPECT_EQ(m_tm->PostClassMessage(&toDerived, TestLogic::GetClassObject(), kPostWithChildren), S_OK);
    EXPECT_EQ(m_tm->PostMessage(&toTask, a->GetHandle(), 0), S_OK);
    EXPECT_TRUE(CallLog().empty());
    Update(0);
    // Instances newest first; derived classes after the class itself.
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"c.birth", "a.birth", "c.birth", "a.birth", "b.birth", "a.birth"}));
    // a received 5, 6 and 7 in posting order and keeps the last, while b got just 6. GetHandle now
    // answers a tag and not the real handle, so the code below has to use hc, saved when c was
    // added.
    EXPECT_EQ(a->GetHandle(), 7u);
    EXPECT_EQ(b->GetHandle(), 6u);
    // Posting succeeds even here: S_OK says that the message was queued, not that a task will
    // receive it.
    EXPECT_EQ(m_tm->PostClassMessage(&toClass, TaskManager::GetClassObject(), 0), S_OK);
    Update(1);  // not a task class: nothing delivered
    EXPECT_EQ(CallLog().size(), 6u);
    // A task and its direct children.
    m_tm->AddTask(Make<TestLogic>(CLSID_TestLogic, "kid", 0), hc);
    // This variable holds the handle of kid2, so grandkid sits two levels below c and stays out of
    // the expected log.
    uint32_t kid = m_tm->AddTask(Make<TestLogic>(CLSID_TestLogic, "kid2", 0), hc);
    m_tm->AddTask(Make<TestLogic>(CLSID_TestLogic, "grandkid", 0), kid);
    CallLog().clear();
    TaskProbeMessage probe;
    EXPECT_EQ(m_tm->PostMessage(&probe, hc, kPostWithChildren), S_OK);
    Update(2);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"c.probe", "kid2.probe", "kid.probe"}));
}

TEST_F(TaskManagerTest, PostedQueueHasAFixedCapacity)
{
    MakeManager(1);
    TaskProbeMessage probe;
    // 1024 posts fill the queue and the next one is refused; the update delivers them and makes
    // room again.
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(m_tm->PostMessage(&probe, kRootTaskHandle, 0), S_OK);
    EXPECT_EQ(m_tm->PostMessage(&probe, kRootTaskHandle, 0), E_FAIL);
    Update(0);
    EXPECT_EQ(m_tm->PostMessage(&probe, kRootTaskHandle, 0), S_OK);
}

TEST_F(TaskManagerTest, KilledTasksAreReleasedAtTheEndOfTheUpdate)
{
    MakeManager(1);
    auto* e = Make<TestEntity>(CLSID_TestEntity, "e", kTaskPerFrame);
    e->m_uFallback = 0;
    QimClass* cls = TestEntity::GetClassObject();
    // Taken after e was made, so e is in the count and live - 1 later means that it was destroyed.
    // For that reason e must not be used after the update.
    uint32_t live = cls->GetLiveCount();
    uint32_t h = m_tm->AddTask(e, kRootTaskHandle);
    // The task kills itself from inside its own FrameUpdate. Releasing it on the spot could
    // destroy the object under its running method, so the release has to wait.
    e->m_onUpdate = [&](uint32_t) { m_tm->KillTask(h); };
    Update(0);
    EXPECT_EQ(cls->GetLiveCount(), live - 1);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"e.birth", "e.Frame@0", "e.death"}));
}

TEST_F(TaskManagerTest, DestroyingTheManagerReleasesEveryTask)
{
    MakeManager(1);
    // This reference lets the object outlive the manager, so its handle can still be read at the
    // end.
    QimPtr<TestEntity> kept = Make<TestEntity>(CLSID_TestEntity, "kept", 0);
    m_tm->AddTask(kept, kRootTaskHandle);
    m_tm->AddTask(Make<TestEntity>(CLSID_TestEntity, "gone", 0), kRootTaskHandle);
    EXPECT_EQ(g_pTaskManager, m_tm.get());
    // Gives up the test's reference and so destroys the manager, which clears the global pointer
    // and resets the handle of the task it held.
    m_tm = nullptr;
    EXPECT_EQ(g_pTaskManager, nullptr);
    EXPECT_EQ(kept->GetHandle(), kInvalidTaskHandle);
    EXPECT_EQ(AllocMessage(8), nullptr);  // no ring without a manager
}

TEST(MessageRingTest, RecordsTakeTheirSizeWordAndWrapToTheStart)
{
    MessageRing ring;
    ASSERT_TRUE(ring.Create(64));
    constexpr uint32_t unit = MessageRing::kAlign;
    void* first = ring.Alloc(unit);
    ASSERT_NE(first, nullptr);
    // The size word sits one unit before the payload and the size includes it, so a payload of one
    // unit makes a record of two.
    EXPECT_EQ(*reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(first) - unit), 2 * unit);
    EXPECT_EQ(ring.GetWriteOffset(), 2 * unit);
    // Payloads are rounded up to whole units and one unit is added for the size word: with a unit
    // of 8, 1 byte takes 16 and 9 bytes take 24.
    EXPECT_EQ(MessageRing::RecordSize(1), 2 * unit);
    EXPECT_EQ(MessageRing::RecordSize(unit + 1), 3 * unit);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % alignof(void*), 0u);
    // Without this the wrap below would land on a record cut in the same frame, which the ring
    // does not allow.
    ring.MarkFrame();
    // The rest of the ring cannot hold a record of 64 - unit bytes: it starts over, onto
    // messages of the last frame only.
    void* big = ring.Alloc(64 - 2 * unit);
    // With a unit of 8, the second record needs 56 bytes and 48 are left behind the first, so it
    // starts at offset 0 and moves the write offset to 56.
    EXPECT_EQ(big, first);
    EXPECT_EQ(ring.GetWriteOffset(), 64 - unit);
}

TEST(MessageRingTest, MessageAboveTheCapacityIsRefused)
{
    MessageRing ring;
    ASSERT_TRUE(ring.Create(64));
    // The payload alone would fit, but not together with its size word.
    EXPECT_EQ(ring.Alloc(64), nullptr);
    // Rounding this size up in 32 bits would wrap round to a tiny record, so sizes near the top of
    // the range must be refused too.
    EXPECT_EQ(ring.Alloc(0xFFFFFFFFu), nullptr);
    EXPECT_NE(ring.Alloc(64 - MessageRing::kAlign), nullptr);  // exactly the whole ring
    MessageRing none;
    EXPECT_EQ(none.Alloc(4), nullptr);
    EXPECT_FALSE(none.Create(0));
}

TEST(MessageRingDeathTest, WrapOntoMessagesInUseIsCaught)
{
    // This style runs the dying statement in a freshly started copy of the test program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MessageRing ring;
    ASSERT_TRUE(ring.Create(64));
    for (int i = 0; i < 4; ++i) ASSERT_NE(ring.Alloc(MessageRing::kAlign), nullptr);
    // Every byte was cut in this frame: a fifth record would overwrite the first.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(ring.Alloc(MessageRing::kAlign), nullptr), "still in use");
    // In a debug build the failing Alloc died in the child process; in a release build it ran here
    // and returned null. Either way this ring still holds its four records, and marking the frame
    // lets the next one overwrite them.
    ring.MarkFrame();
    EXPECT_NE(ring.Alloc(MessageRing::kAlign), nullptr);
}

}  // namespace
