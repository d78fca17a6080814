// The callback pool and the callbacks: blocks handed out last in first out and refilled when
// freed, the kinds and what they run with, the queue that runs them a tick later, and the
// diagnostics of an exhausted pool.
#include <gtest/gtest.h>

#include <functional>

#include "tests/frontend/FrontendTest.h"
#include "tests/support/DebugCapture.h"

namespace {

using Pool = FrontendTest;
using GenericCallback::OneParam;
using GenericCallback::ParamId;
using GenericCallback::TwinCallback;
using GenericCallback::TwoParam;
using GenericCallback::ZeroParam;

// TwoParam with its 32-bit and 64-bit arguments fills the block exactly.
static_assert(sizeof(TwoParam<CallLog, int32_t, const char*>) == kCallbackBlockSize);

// A single byte that differs from kFreeCallbackByte is enough to make the block count as in use,
// so a freed block passes only when it was refilled over its full size.
bool ReadsFree(const uint8_t* pBlock)
{
    for (uint32_t i = 0; i < kCallbackBlockSize; ++i)
        if (pBlock[i] != kFreeCallbackByte) return false;
    return true;
}

TEST_F(Pool, TheFirstCallbackTakesTheLastBlockAndAFreedBlockIsTheNextHandedOutReading0xEE)
{
    CallbackPool& blocks = *g_pCallbackPool;
    // The fixture's SetUp has already sent the pool its birth message, so the free count starts at
    // 250 here. A test that made callbacks earlier would see a lower number.
    ASSERT_EQ(blocks.GetFreeCount(), 250u);
    for (uint32_t i = 0; i < kCallbackBlockCount; ++i) ASSERT_TRUE(ReadsFree(blocks.GetBlock(i))) << i;

    QimPtr<FrontEndCallback> first = Ping();
    // Blocks are taken from the end: index 249 is kCallbackBlockCount - 1, and the next callback
    // gets 248.
    EXPECT_EQ(static_cast<const void*>(first.get()), blocks.GetBlock(249));
    // The count of 1 is the reference that the local pointer holds. Id and value read "NOT_SET"
    // and -1 because no Trigger has stored others yet.
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_STREQ(first->GetId().c_str(), "NOT_SET");
    EXPECT_EQ(first->GetValue(), -1);
    QimPtr<FrontEndCallback> second = Ping();
    EXPECT_EQ(static_cast<const void*>(second.get()), blocks.GetBlock(248));
    EXPECT_EQ(blocks.GetFreeCount(), 248u);

    // Dropping the last reference gives block 249 back while 248 is still held, so the two checks
    // below show that only the freed block is refilled.
    first = nullptr;
    EXPECT_TRUE(ReadsFree(blocks.GetBlock(249)));
    EXPECT_FALSE(ReadsFree(blocks.GetBlock(248)));
    // This is a OneParam where the first callback was a ZeroParam, so the block is reused whatever
    // kind it held before.
    QimPtr<FrontEndCallback> again = Named("again");
    EXPECT_EQ(static_cast<const void*>(again.get()), blocks.GetBlock(249)) << "the block freed last";
    // Releasing 249 and then 248 differs from the order in which they were made, and the count
    // still returns to 250.
    again = nullptr;
    second = nullptr;
    EXPECT_EQ(blocks.GetFreeCount(), 250u);
    EXPECT_TRUE(ReadsFree(blocks.GetBlock(248)));
}

// Fires the next callback when it runs.
struct Relay {
    void Fire() { pNext->Trigger("inner", 9); }
    // Borrowed, not owned: the vector of the case that uses the relay keeps the callback alive
    // until the queue has run.
    FrontEndCallback* pNext = nullptr;
};

// Each case makes its callbacks, triggers them, and the queue then runs what it holds.
struct RunCase {
    const char* name;
    // Puts its callbacks into the vector it is given. That vector must outlive the queue's run,
    // since log.pWatched and Relay::pNext are plain pointers into what it holds.
    std::function<void(std::vector<QimPtr<FrontEndCallback>>&)> fire;
    uint32_t queued;
    std::vector<std::string> ran;
};

TEST_F(Pool, CallbacksRunAtTheNextUpdateWithWhatTheirLastTriggerGave)
{
    const RunCase cases[] = {
        {"fired twice before the queue runs, it runs twice with the second id and value",
         [this](auto& held) {
             held.push_back(Ping());
             log.pWatched = held[0];
             held[0]->Trigger("first", 1);
             // Id and value live in the callback, not in the queue's entry. The second Trigger
             // therefore overwrites "first"/1 before either entry runs, and both runs log
             // second/2.
             held[0]->Trigger("second", 2);
         },
         2, {"ping second/2", "ping second/2"}},
        {"a ParamId runs with the id of its last trigger",
         [this](auto& held) {
             held.push_back(ParamId<CallLog>::Make(&log, &CallLog::Name));
             held[0]->Trigger("Back", -1);
             held[0]->Trigger("Forward", -1);
         },
         2, {"name Forward", "name Forward"}},
        {"a TwinCallback is queued once and runs the first half then the second with its id and value",
         [this](auto& held) {
             held.push_back(Ping());
             held.push_back(ParamId<CallLog>::Make(&log, &CallLog::Name));
             log.pWatched = held[0];
             // Triggering the twin adds one entry, not two. The watched callback is the first
             // half, so in the line "name Twin Twin/7" the first "Twin" is the id passed to Name
             // and "Twin/7" is what the twin handed to the first half.
             held.push_back(TwinCallback::Make(held[0], held[1]));
             held[2]->Trigger("Twin", 7);
         },
         1, {"ping Twin/7", "name Twin Twin/7"}},
        {"bound arguments, in firing order",
         [this](auto& held) {
             held.push_back(OneParam<CallLog, int32_t>::Make(&log, 42, &CallLog::Take));
             held.push_back(TwoParam<CallLog, int32_t, const char*>::Make(&log, -5, "x", &CallLog::Two));
             // Triggered in the reverse of the order they were made, so the expected "two -5 x"
             // before "take 42" shows that the queue follows the triggers.
             held[1]->Trigger("b", 0);
             held[0]->Trigger("a", 0);
         },
         2, {"two -5 x", "take 42"}},
        {"a callback queued by a running one runs in the same pass",
         [this](auto& held) {
             // Static because the callback keeps the relay's address and runs in Update, after
             // this lambda has returned. A plain local would be gone by then.
             static Relay s_relay;
             held.push_back(Ping());
             log.pWatched = held[0];
             s_relay.pNext = held[0];
             held.push_back(ZeroParam<Relay>::Make(&s_relay, &Relay::Fire));
             // Only "outer" waits before the update, hence the queued count of 1. Relay::Fire logs
             // nothing itself, so the one line comes from the ping it triggers during the pass.
             held[1]->Trigger("outer", 0);
         },
         1, {"ping inner/9"}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the lines and the watched pointer of the previous case. This has to come before
        // fire, which may set pWatched again.
        log = {};
        std::vector<QimPtr<FrontEndCallback>> held;
        c.fire(held);
        EXPECT_TRUE(log.lines.empty()) << "nothing runs when fired";
        EXPECT_EQ(frontend->GetQueuedCount(), c.queued);
        EXPECT_EQ(frontend->Update(0), 20u);
        EXPECT_EQ(log.lines, c.ran);
        EXPECT_EQ(frontend->GetQueuedCount(), 0u);
        // The vector is destroyed at the end of this turn of the loop, so the log must not keep a
        // pointer into it.
        log.pWatched = nullptr;
        // The last callback is the one checked because no case hands it to another callback. In
        // the twin case it is the twin itself, not one of its halves.
        EXPECT_EQ(held.back()->GetRefCount(), 1) << "the queue let go";
    }
}

TEST_F(Pool, AFifthWaitingCallbackGrowsTheQueueAndAllRunInOrder)
{
    const QimPtr<FrontEndCallback> names[7] = {Named("1"), Named("2"), Named("3"), Named("4"),
                                               Named("5"), Named("6"), Named("7")};
    // Two run first, so that the ring has wrapped when it grows.
    names[0]->Trigger("button", -1);
    names[1]->Trigger("button", -1);
    frontend->Update(0);
    // If the ring has four slots, "1" to "4" land in slots 2, 3, 0 and 1, and "5" forces it to
    // grow. Copying from slot 0 instead of from the oldest entry would then run them as 3, 4, 1,
    // 2.
    for (const QimPtr<FrontEndCallback>& n : names) n->Trigger("button", -1);
    EXPECT_EQ(frontend->GetQueuedCount(), 7u);
    frontend->Update(0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1", "2", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(frontend->GetQueuedCount(), 0u);
}

// Two callbacks that queue each other never end; a pass runs 250 and leaves the next for the
// next tick.
struct PingPong {
    void Fire()
    {
        // Counted before the other is triggered. Each run takes one entry off the queue and adds
        // one, so the queue neither empties nor grows.
        ++runs;
        other->Trigger("pong", -1);
    }
    FrontEndCallback* other = nullptr;
    uint32_t runs = 0;
};

TEST_F(Pool, APassRunsAtMost250Callbacks)
{
    PingPong a, b;
    const QimPtr<FrontEndCallback> pa = ZeroParam<PingPong>::Make(&a, &PingPong::Fire);
    const QimPtr<FrontEndCallback> pb = ZeroParam<PingPong>::Make(&b, &PingPong::Fire);
    // The two targets can be joined only now, since each needs the callback made for the other.
    a.other = pb;
    b.other = pa;
    pa->Trigger("ping", -1);
    frontend->Update(0);
    EXPECT_EQ(a.runs + b.runs, 250u);
    // The runs alternate from a, so the 250th is b's. Its Trigger queues pa again, which is the
    // one entry left.
    EXPECT_EQ(frontend->GetQueuedCount(), 1u);
    frontend->Update(0);
    EXPECT_EQ(a.runs + b.runs, 500u);
    // The entry still queued points at a or b, which are locals of this test. It must go before
    // they do, as TearDown runs later.
    frontend->DropCallbacks();
}

TEST_F(Pool, WithoutAFrontEndManagerATriggerQueuesNothing)
{
    frontend->Shutdown();
    // With the pointer null, the fixture's TearDown skips its own Shutdown of the manager.
    frontend = nullptr;
    QimPtr<FrontEndCallback> ping = Ping();
    ping->Trigger("alone", 3);
    EXPECT_EQ(ping->GetRefCount(), 1);
    // Trigger stores the id even with no manager to queue the callback. The reference count of 1
    // above shows that nothing else holds it.
    EXPECT_STREQ(ping->GetId().c_str(), "alone");
    EXPECT_TRUE(log.lines.empty());
}

using PoolDeathTest = FrontendTest;

TEST_F(PoolDeathTest, AnEmptyPoolStopsWithADiagnosticInsteadOfReadingBelowItsStack)
{
    // In this style each EXPECT_DEATH starts a fresh process that runs the test again up to its
    // statement. The blocks used up in one statement are therefore still free for the next.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::vector<QimPtr<FrontEndCallback>> all;
            for (uint32_t i = 0; i < kCallbackBlockCount; ++i) all.push_back(Ping());
            Ping();
        },
        "CallbackPool: all 250 callbacks are in use");
    // A pool that was never born (or whose birth failed) has no free block at all.
    EXPECT_DEATH(
        {
            QimPtr<BaseTask> unborn = CreateTask(CLSID_CallbackPool);
            Ping();
        },
        "CallbackPool: all 250 callbacks are in use");
    // An array on the stack, so its address lies outside the pool's blocks.
    int32_t stranger[16] = {};
    EXPECT_DEATH(g_pCallbackPool->Free(stranger), "CallbackPool: a callback given back is no block of the pool");
    // Block 3 is a real block, so the address passes the check above. Nothing has been handed out
    // in this test's process, so there is no room for one more free block.
    EXPECT_DEATH(g_pCallbackPool->Free(const_cast<uint8_t*>(g_pCallbackPool->GetBlock(3))),
                 "CallbackPool: a callback was given back while every block is free");
}

}  // namespace
