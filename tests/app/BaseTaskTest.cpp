/*
 * Checks what a BaseTask does by itself: its default answers, how its message handler keeps the
 * handle, and the list of listeners it publishes to. Messages go in either straight through
 * HandleMessage or through PublishMessage, which walks the nodes that SubscribeCallback linked to
 * the publisher. The nodes belong to the caller, so the cases also pin down how a node leaves a
 * list: by unsubscribing, by moving to another publisher, or by the end of the publisher.
 */
#include <gtest/gtest.h>

#include "src/app/AppModule.h"
#include "tests/app/TestTasks.h"

namespace {

using BaseTaskTest = AppTest;

TEST_F(BaseTaskTest, NewTasksHaveNoHandleAndRisingSerials)
{
    QimPtr<BaseTask> a = CreateTask(CLSID_Entity);
    QimPtr<BaseTask> b = CreateTask(CLSID_Service);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetHandle(), kInvalidTaskHandle);
    EXPECT_EQ(b->GetSerial(), a->GetSerial() + 1);
    EXPECT_EQ(a->Write(nullptr), E_NOTIMPL);
    EXPECT_EQ(a->Read(nullptr), E_NOTIMPL);
    EXPECT_EQ(a->GetUpdateFlags(), kTaskTimed);
    EXPECT_EQ(a->Update(0), kTaskStop);
    EXPECT_EQ(a->TimedUpdate(0), kTaskStop);
    EXPECT_EQ(a->FrameUpdate(0), kTaskStop);
    EXPECT_EQ(b->Update(0), kTaskEveryFrame);
    void* p = nullptr;
    EXPECT_EQ(a->QueryInterface(IID_IXSerializable, &p), S_OK);
    EXPECT_EQ(p, static_cast<IXSerializable*>(a.get()));
    // QueryInterface handed out a counted reference through p; without this Release the entity
    // would outlive a.
    a->Release();
}

TEST_F(BaseTaskTest, AppUnitCarriesOneHookPerTaskClassObjectType)
{
    std::vector<std::string> names;
    for (XUnitHook* h = g_XAppUnit.pHooks; h; h = h->pNext) names.push_back(h->pName);
    EXPECT_EQ(names, (std::vector<std::string>{"XServiceClass", "XLogicEntityClass", "XEntityClass"}));
    EXPECT_EQ(g_XAppUnit.bStarted, 1);
    EXPECT_TRUE(QimGuidEqual(*g_XAppUnit.pGuid, GUID_XApp));
}

TEST_F(BaseTaskTest, BaseHandlerKeepsTheHandleAndMarksProbes)
{
    QimPtr<BaseTask> t = CreateTask(CLSID_BaseTask);
    struct Row {
        uint32_t birthHandle;
        uint32_t stored;
    };
    // The handler stores a birth handle without its top bit, so 0x80000007 becomes 7 and
    // 0xFFFFFFFF becomes 0x7FFFFFFF, while 5 stays as it is.
    for (Row r : {Row{5, 5}, Row{0x80000007u, 7}, Row{0xFFFFFFFFu, 0x7FFFFFFFu}}) {
        TaskBirthMessage birth(r.birthHandle);
        EXPECT_EQ(t->HandleMessage(&birth), S_OK);
        EXPECT_EQ(t->GetHandle(), r.stored);
    }
    TaskProbeMessage probe(42);
    EXPECT_EQ(t->HandleMessage(&probe), S_OK);
    EXPECT_EQ(probe.m_bHandled, 1);
    // A message the handler has no use for still answers S_OK and leaves the handle from the
    // loop's last row in place.
    Message other(4098);
    EXPECT_EQ(t->HandleMessage(&other), S_OK);
    EXPECT_EQ(t->GetHandle(), 0x7FFFFFFFu);
    TaskDeathMessage death;
    EXPECT_EQ(t->HandleMessage(&death), S_OK);
    EXPECT_EQ(t->GetHandle(), kInvalidTaskHandle);
}

// Subscribes itself as the target, so Hear can cast the void pointer straight back. The result it
// answers decides whether the publish goes on to the next node.
struct Listener {
    TaskListener node;
    std::vector<std::string>* log;
    const char* name;
    HRESULT result;
    static HRESULT Hear(void* target, Message* m)
    {
        auto* self = static_cast<Listener*>(target);
        self->log->push_back(std::string(self->name) + ":" + std::to_string(m->m_uId));
        return self->result;
    }
};

TEST_F(BaseTaskTest, PublishCallsListenersFromTheHeadAndStopsAtAFailure)
{
    QimPtr<BaseTask> pub = CreateTask(CLSID_BaseTask);
    Message m(300);
    EXPECT_EQ(PublishMessage(pub, &m), S_OK);
    std::vector<std::string> log;
    Listener a{{}, &log, "a", 1}, b{{}, &log, "b", 2}, c{{}, &log, "c", 3};
    // New nodes go in at the head, so subscribing a, b, c gives the calling order c, b, a.
    for (Listener* l : {&a, &b, &c}) ASSERT_EQ(SubscribeCallback(pub, l, &l->node, 9, &Listener::Hear), S_OK);
    EXPECT_EQ(a.node.pPublisher, pub.get());
    EXPECT_EQ(a.node.iValue, 9);
    EXPECT_EQ(PublishMessage(pub, &m), 1);  // the last listener called is a, the first subscribed
    EXPECT_EQ(log, (std::vector<std::string>{"c:300", "b:300", "a:300"}));
    log.clear();
    // A negative result ends the walk and becomes the answer of PublishMessage: b fails, so a, the
    // next in line, is not called.
    b.result = E_FAIL;
    EXPECT_EQ(PublishMessage(pub, &m), E_FAIL);
    EXPECT_EQ(log, (std::vector<std::string>{"c:300", "b:300"}));
    log.clear();
    EXPECT_EQ(UnsubscribeCallback(&b.node), &b.node);
    EXPECT_EQ(b.node.pPublisher, nullptr);
    EXPECT_EQ(PublishMessage(pub, &m), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"c:300", "a:300"}));
    EXPECT_EQ(SubscribeCallback(pub, &a, &a.node, 0, nullptr), E_POINTER);
    // The nodes are declared after pub and so are destroyed before it; they are unlinked here
    // while both sides still exist.
    UnsubscribeCallback(&a.node);
    UnsubscribeCallback(&c.node);
    EXPECT_EQ(pub->GetFirstListener(), nullptr);
}

TEST_F(BaseTaskTest, ListenerWithoutMethodCallsTheTargetsHandler)
{
    QimPtr<BaseTask> pub = CreateTask(CLSID_BaseTask);
    QimPtr<BaseTask> target = CreateTask(CLSID_Entity);
    TaskListener node;
    // Without a method the message goes to the target's own handler; the handle 12 turning up in
    // target shows that it arrived.
    ASSERT_EQ(SubscribeCallback(pub, target.get(), &node, 0), S_OK);
    TaskBirthMessage birth(12);
    EXPECT_EQ(PublishMessage(pub, &birth), S_OK);
    EXPECT_EQ(target->GetHandle(), 12u);
    // Subscribing again moves the node instead of linking it twice.
    ASSERT_EQ(SubscribeCallback(target, pub.get(), &node, 0), S_OK);
    EXPECT_EQ(pub->GetFirstListener(), nullptr);
    EXPECT_EQ(target->GetFirstListener(), &node);
    UnsubscribeCallback(&node);
}

TEST_F(BaseTaskTest, DestroyedPublisherDetachesItsListeners)
{
    std::vector<std::string> log;
    Listener a{{}, &log, "a", 0}, b{{}, &log, "b", 0};
    {
        // The inner scope ends the publisher before the listeners, whose nodes must come out
        // unlinked instead of pointing at a dead task.
        QimPtr<BaseTask> pub = CreateTask(CLSID_BaseTask);
        SubscribeCallback(pub, &a, &a.node, 0, &Listener::Hear);
        SubscribeCallback(pub, &b, &b.node, 0, &Listener::Hear);
    }
    for (Listener* l : {&a, &b}) {
        EXPECT_EQ(l->node.pPublisher, nullptr);
        EXPECT_EQ(l->node.pNext, nullptr);
        EXPECT_EQ(l->node.pPrev, nullptr);
        EXPECT_EQ(UnsubscribeCallback(&l->node), &l->node);  // nothing left to do
    }
}

}  // namespace
