/*
 * Runs the timer, message registration and message relay services against a task manager, with
 * update times chosen by each test. Test entities write every message they get to a shared call
 * log as name and message number, without the registered bit, so the log shows both who was
 * reached and in what order. Tests clear the log just before the sends they check. Interests come
 * as plain pointers and are released by hand, since each one held takes a place from a fixed
 * supply of 128.
 */
#include <gtest/gtest.h>

#include "src/app/MessageRegistrationService.h"
#include "src/app/TimerService.h"
#include "src/app/XMessageRelayService.h"
#include "tests/app/TestTasks.h"

namespace {

using AppServicesTest = AppTest;

TEST_F(AppServicesTest, TimerTimeIsTheDueTimeOfItsLastTimedUpdate)
{
    MakeManager(1);
    QimPtr<BaseTask> timer = CreateTask(CLSID_TimerService);
    EXPECT_EQ(TimerService::GetTime(), 0u);
    Update(3);  // the timer joins at the logic time of this update
    m_tm->AddTask(timer, kRootTaskHandle);
    // Joining alone sets no time; the first timed update does.
    EXPECT_EQ(TimerService::GetTime(), 0u);
    EXPECT_EQ(timer->GetUpdateFlags(), kTaskTimed | kTaskPerFrame);
    // Update time -> the timer's time after it.
    const std::pair<uint32_t, uint32_t> steps[] = {{7, 3}, {12, 3}, {13, 13}, {40, 33}, {41, 33}, {100, 93}};
    for (auto [t, expected] : steps) {
        Update(t);
        EXPECT_EQ(TimerService::GetTime(), expected) << "update at " << t;
    }
    EXPECT_EQ(timer->FrameUpdate(0), kTaskStop);
    // Called directly, the timer takes the time it is given, even one off its grid, and returns
    // its period of 10.
    EXPECT_EQ(timer->Update(500), 10u);
    EXPECT_EQ(TimerService::GetTime(), 500u);
}

TEST_F(AppServicesTest, InterestsForwardRegisteredMessagesTableByTable)
{
    MakeManager(1);
    QimPtr<BaseTask> mrs = CreateTask(CLSID_MessageRegistrationService);
    ASSERT_EQ(MessageRegistrationService::GetInstance(), static_cast<MessageRegistrationService*>(mrs.get()));
    m_tm->AddTask(mrs, kRootTaskHandle);
    // The game's settings allow 128 message ids and 128 interests.
    EXPECT_EQ(MessageRegistrationService::GetFreeInterestCount(), 128u);
    uint32_t h[4];
    const char* names[] = {"t0", "t1", "t2", "t3"};
    for (int i = 0; i < 4; ++i) h[i] = m_tm->AddTask(Make<TestEntity>(CLSID_TestEntity, names[i], 0), kRootTaskHandle);
    constexpr uint16_t kId = kMsgRegisteredBit | 7;
    // Table 3 first in time, table 0 last: delivery goes by table 0, 2, 1, 3.
    MessageInterest* in3 = MessageRegistrationService::RegisterInterest(3, kId, h[3]);
    MessageInterest* in1 = MessageRegistrationService::RegisterInterest(1, kId, h[1]);
    MessageInterest* in2 = MessageRegistrationService::RegisterInterest(2, kId, h[2]);
    MessageInterest* in0 = MessageRegistrationService::RegisterInterest(0, kId, h[0]);
    // A second interest in table 0, for the entity that also has one in table 2, so t2 gets the
    // message twice.
    MessageInterest* in0b = MessageRegistrationService::RegisterInterest(0, kId, h[2]);
    // Same table but another id: t1 must not get message 7 a second time through it.
    MessageInterest* other = MessageRegistrationService::RegisterInterest(0, kMsgRegisteredBit | 8, h[1]);
    for (MessageInterest* i : {in0, in1, in2, in3, in0b, other}) ASSERT_NE(i, nullptr);
    // Six interests are out: 128 - 6 = 122.
    EXPECT_EQ(MessageRegistrationService::GetFreeInterestCount(), 122u);
    CallLog().clear();
    TaskProbeMessage probe;
    probe.m_uId = kId;
    EXPECT_EQ(SendToMessageRegistration(&probe), S_OK);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"t0.msg7", "t2.msg7", "t2.msg7", "t1.msg7", "t3.msg7"}));
    // A disabled interest is passed over; a released one leaves its table.
    CallLog().clear();
    in2->bEnabled = 0;
    // The result 0 means this was the last reference, so in3 must not be released again with the
    // others below.
    EXPECT_EQ(in3->Release(), 0u);
    EXPECT_EQ(SendToMessageRegistration(&probe), S_OK);
    // t2 is still reached once, through its table 0 interest; only the disabled one in table 2
    // falls silent.
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"t0.msg7", "t2.msg7", "t1.msg7"}));
    for (MessageInterest* i : {in0, in1, in2, in0b, other}) i->Release();
    EXPECT_EQ(MessageRegistrationService::GetFreeInterestCount(), 128u);
    // Starts out non-null, so the check below proves that the refused query clears it.
    void* p = &probe;
    EXPECT_EQ(in0->QueryInterface(IID_IUnknown, &p), E_FAIL);
    EXPECT_EQ(p, nullptr);
}

TEST_F(AppServicesTest, MessageIdsBeyondTheTablesAreIgnored)
{
    MakeManager(1);
    QimPtr<BaseTask> mrs = CreateTask(CLSID_MessageRegistrationService);
    m_tm->AddTask(mrs, kRootTaskHandle);
    uint32_t target = m_tm->AddTask(Make<TestEntity>(CLSID_TestEntity, "t", 0), kRootTaskHandle);
    // 128 ids: 0x8000 + 127 is the last one.
    EXPECT_EQ(MessageRegistrationService::RegisterInterest(0, kMsgRegisteredBit | 128, target), nullptr);
    EXPECT_EQ(MessageRegistrationService::RegisterInterest(0, 0xFFFF, target), nullptr);
    // The id is valid here, so it is the table that is refused: they run from 0 to 3.
    EXPECT_EQ(MessageRegistrationService::RegisterInterest(4, kMsgRegisteredBit | 1, target), nullptr);
    MessageInterest* last = MessageRegistrationService::RegisterInterest(0, kMsgRegisteredBit | 127, target);
    ASSERT_NE(last, nullptr);
    CallLog().clear();
    // Sending to an id past the last one still succeeds and simply reaches nobody, so only the
    // third probe is logged.
    for (uint16_t id : {uint16_t(kMsgRegisteredBit | 128), uint16_t(0xFFFF), uint16_t(kMsgRegisteredBit | 127)}) {
        TaskProbeMessage probe;
        probe.m_uId = id;
        EXPECT_EQ(SendToMessageRegistration(&probe), S_OK);
    }
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"t.msg127"}));
    last->Release();
}

TEST_F(AppServicesTest, InterestsOutliveTheServiceUntilTheLastIsReturned)
{
    MakeManager(1);
    MessageInterest* held;
    {
        // Never added to the task manager, so this pointer is the only holder the test sets up and
        // the service ends with the block.
        QimPtr<BaseTask> mrs = CreateTask(CLSID_MessageRegistrationService);
        held = MessageRegistrationService::RegisterInterest(1, kMsgRegisteredBit | 3, 77);
        ASSERT_NE(held, nullptr);
        // The service exists, but a message can be sent only once it is a task of the manager.
        EXPECT_EQ(SendToMessageRegistration(nullptr), E_FAIL);  // not in the task manager
    }
    EXPECT_EQ(MessageRegistrationService::GetInstance(), nullptr);
    // The supply outlives the service while an interest is held: 128 less the one still out.
    EXPECT_EQ(MessageRegistrationService::GetFreeInterestCount(), 127u);
    // Free places remain, yet without the service nothing new can be registered.
    EXPECT_EQ(MessageRegistrationService::RegisterInterest(1, kMsgRegisteredBit | 3, 77), nullptr);
    held->Release();  // the last one frees the interests and their tables
    EXPECT_EQ(MessageRegistrationService::GetFreeInterestCount(), 0u);
    TaskProbeMessage probe;
    EXPECT_EQ(SendToMessageRegistration(&probe), E_FAIL);
}

TEST_F(AppServicesTest, RelayDeliversEntriesDueBeforeTheUpdateTime)
{
    MakeManager(0);
    QimPtr<BaseTask> mrs = CreateTask(CLSID_MessageRegistrationService);
    // Delivery goes through the registration service, which refuses messages until the task
    // manager has it.
    m_tm->AddTask(mrs, kRootTaskHandle);
    uint32_t target = m_tm->AddTask(Make<TestEntity>(CLSID_TestEntity, "t", 0), kRootTaskHandle);
    constexpr uint16_t kId = kMsgRegisteredBit | 9;
    MessageInterest* interest = MessageRegistrationService::RegisterInterest(0, kId, target);
    QimPtr<XMessageRelayService> relay =
        static_cast<XMessageRelayService*>(CreateTask(CLSID_XMessageRelayService));
    // Queued out of order, so the steps below also show that the due time decides, not the order
    // of queueing.
    for (uint32_t due : {20u, 10u, 30u}) {
        TaskProbeMessage* m = relay->QueueMessage<TaskProbeMessage>(due, due);
        ASSERT_NE(m, nullptr);
        m->m_uId = kId;
    }
    CallLog().clear();
    // Update time -> messages delivered so far, still waiting.
    const uint32_t steps[][3] = {{10, 0, 3}, {11, 1, 2}, {20, 1, 2}, {21, 2, 1}, {100, 3, 0}};
    // An entry goes out only when its due time is below the update time: the one due at 10 stays
    // at update 10 and leaves at 11, the one due at 20 stays at 20 and leaves at 21, and update
    // 100 takes the one due at 30.
    for (auto& s : steps) {
        EXPECT_EQ(relay->Update(s[0]), 10u);
        EXPECT_EQ(relay->GetDeliveredCount(), s[1]) << "at " << s[0];
        EXPECT_EQ(relay->GetPendingCount(), s[2]) << "at " << s[0];
    }
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"t.msg9", "t.msg9", "t.msg9"}));
    // 256 messages wait at most.
    for (uint32_t i = 0; i < XMessageRelayService::kMaxEntries; ++i)
        ASSERT_NE(relay->QueueMessage<TaskProbeMessage>(1000), nullptr);
    // Nothing was waiting before the loop, so it filled the queue exactly; one more gets null.
    EXPECT_EQ(relay->QueueMessage<TaskProbeMessage>(1000), nullptr);
    interest->Release();
    // Under the game's mode it leaves the timed queue at its first call.
    EXPECT_EQ(relay->TimedUpdate(0), kTaskStop);
    EXPECT_EQ(relay->GetUpdateFlags(), kTaskTimed);
}

}  // namespace
