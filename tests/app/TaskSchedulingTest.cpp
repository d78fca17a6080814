// The task manager over a scripted clock: each case builds a task tree, runs updates and
// compares the recorded call log with the sequence worked out by hand.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/app/TestTasks.h"

namespace {

// One row of the table: the manager is made in the given mode, the script runs, and the whole call
// log must equal expected, births and deaths included. The name becomes part of the test's name,
// so it has to be unique and made of letters, digits and underscores.
struct SchedulingCase {
    const char* name;
    uint8_t mode;
    // A plain function pointer, so the lambdas in the table cannot capture; they reach the manager
    // and the task makers through the fixture passed in.
    void (*script)(AppTest&);
    std::vector<std::string> expected;
};

// Read in test listings; the default would print the case's bytes, pointers included.
void PrintTo(const SchedulingCase& c, std::ostream* os) { *os << c.name; }

// AppTest is already a test fixture, so the parameter comes in through the interface class and not
// through TestWithParam, which would bring a second Test base.
class TaskSchedulingTest : public AppTest, public ::testing::WithParamInterface<SchedulingCase> {};

TEST_P(TaskSchedulingTest, CallLogMatches)
{
    MakeManager(GetParam().mode);
    GetParam().script(*this);
    EXPECT_EQ(CallLog(), GetParam().expected);
}

// Mode 1 logs separate Timed and Frame calls, mode 0 a single Update call for both. The number
// after @ is the time handed to the task: the due time for a timed call, the time of the frame
// pass for a per-frame one. A task answers with m_results in order and then with m_uFallback,
// which, left at its default, ends its updates.
const SchedulingCase kCases[] = {
    {"TimedTaskRunsAgainAfterItsDelay", 1,
     [](AppTest& a) {
         auto* s = a.Make<TestService>(CLSID_TestService, "s");
         // Delays count from the due time, not from the time of the update: 0 + 10 = 10 and 10 +
         // 10 = 20, although both runs happen in Update(25). The third answer is the default, so
         // Update(40) calls nothing.
         s->m_results = {10, 10};
         a.m_tm->AddTask(s, kRootTaskHandle);
         a.Update(0);
         a.Update(5);
         a.Update(25);  // due at 10 and, from there, at 20: both run in this pass
         a.Update(40);
     },
     {"s.birth", "s.Timed@0", "s.Timed@10", "s.Timed@20"}},
    {"EqualDueTimesRunInQueueOrderThenByPool", 1,
     [](AppTest& a) {
         auto* e = a.Make<TestEntity>(CLSID_TestEntity, "e");
         auto* l = a.Make<TestLogic>(CLSID_TestLogic, "l");
         auto* s1 = a.Make<TestService>(CLSID_TestService, "s1");
         auto* s2 = a.Make<TestService>(CLSID_TestService, "s2");
         // s2 is added before s1 although it was made later, so the log shows that mode 1 follows
         // the order of adding within a pool. Across pools, services run before logic tasks and
         // those before entities.
         for (BaseTask* t : {static_cast<BaseTask*>(e), static_cast<BaseTask*>(l), static_cast<BaseTask*>(s2),
                             static_cast<BaseTask*>(s1)})
             a.m_tm->AddTask(t, kRootTaskHandle);
         e->m_results = l->m_results = s1->m_results = s2->m_results = {5};
         a.Update(0);
         a.Update(5);
     },
     {"e.birth", "l.birth", "s2.birth", "s1.birth", "s2.Timed@0", "s1.Timed@0", "l.Timed@0", "e.Timed@0",
      "s2.Timed@5", "s1.Timed@5", "l.Timed@5", "e.Timed@5"}},
    // Within one pass the pools take turns by due time, however many entries one pool has due.
    {"PoolsInterleaveByDueTimeWithinOnePass", 1,
     [](AppTest& a) {
         auto* e = a.Make<TestEntity>(CLSID_TestEntity, "e");
         auto* s = a.Make<TestService>(CLSID_TestService, "s");
         a.m_tm->AddTask(e, kRootTaskHandle);
         a.m_tm->AddTask(s, kRootTaskHandle);
         // Due times are 0, 10, 20, 30 for e and 0, 15, 30 for s. At the ties, 0 and 30, the
         // service goes first; the next times, 40 and 45, lie beyond the last update.
         e->m_results = {10, 10, 10, 10};
         s->m_results = {15, 15, 15};
         a.Update(0);
         a.Update(30);
     },
     {"e.birth", "s.birth", "s.Timed@0", "e.Timed@0", "e.Timed@10", "s.Timed@15", "e.Timed@20", "s.Timed@30",
      "e.Timed@30"}},
    // A service added by a running entity is due at once and goes ahead of the entities still
    // due at the same time.
    {"AServiceAddedByAnEntityRunsBeforeTheEntitiesStillDue", 1,
     [](AppTest& a) {
         auto* e1 = a.Make<TestEntity>(CLSID_TestEntity, "e1");
         auto* e2 = a.Make<TestEntity>(CLSID_TestEntity, "e2");
         auto* e3 = a.Make<TestEntity>(CLSID_TestEntity, "e3");
         for (BaseTask* t : {static_cast<BaseTask*>(e1), static_cast<BaseTask*>(e2), static_cast<BaseTask*>(e3)})
             a.m_tm->AddTask(t, kRootTaskHandle);
         e1->m_onUpdate = [&a](uint32_t) {
             auto* s = a.Make<TestService>(CLSID_TestService, "s");
             a.m_tm->AddTask(s, kRootTaskHandle);
         };
         a.Update(0);
     },
     {"e1.birth", "e2.birth", "e3.birth", "e1.Timed@0", "s.birth", "s.Timed@0", "e2.Timed@0", "e3.Timed@0"}},
    {"TimedResultZeroLeavesTheQueueForGood", 1,
     [](AppTest& a) {
         auto* s = a.Make<TestService>(CLSID_TestService, "s");
         // In mode 1 a timed answer of 0 is not a delay of nothing but the end of the task's timed
         // updates; in mode 0 the same answer moves the task to the frame list.
         s->m_uFallback = 0;
         a.m_tm->AddTask(s, kRootTaskHandle);
         a.Update(0);
         a.Update(100);
         a.Update(200);
     },
     {"s.birth", "s.Timed@0"}},
    {"PerFrameTaskStaysWhileItAnswersZero", 1,
     [](AppTest& a) {
         auto* e = a.Make<TestEntity>(CLSID_TestEntity, "e", kTaskPerFrame);
         // For a per-frame task 0 means stay. The 7 is not taken as a delay: it ends the updates,
         // so Update(50) calls nothing.
         e->m_results = {0, 0, 7};
         a.m_tm->AddTask(e, kRootTaskHandle);
         a.Update(0);
         a.Update(16);
         a.Update(33);
         a.Update(50);
     },
     {"e.birth", "e.Frame@0", "e.Frame@16", "e.Frame@33"}},
    {"TimedAndPerFrameTaskRunsTimedFirst", 1,
     [](AppTest& a) {
         auto* s = a.Make<TestService>(CLSID_TestService, "s", kTaskTimed | kTaskPerFrame);
         // Timed and frame calls draw on the same list: Timed@0 takes the 10, Frame@0 takes
         // kTaskStop and leaves the frame list, and Timed@10 gets the default. That is why no
         // Frame@10 appears.
         s->m_results = {10, kTaskStop};
         a.m_tm->AddTask(s, kRootTaskHandle);
         a.Update(0);
         a.Update(10);
         a.Update(20);
     },
     {"s.birth", "s.Timed@0", "s.Frame@0", "s.Timed@10"}},
    {"TaskAddedDuringTimedUpdateRunsInTheSamePass", 1,
     [](AppTest& a) {
         auto* s = a.Make<TestService>(CLSID_TestService, "a");
         s->m_results = {20};
         // b is added while the pass stands at 20, so it is due at 20 and not at 50, the time of
         // the update.
         s->m_onUpdate = [&a](uint32_t t) {
             if (t == 20) a.m_tm->AddTask(a.Make<TestService>(CLSID_TestService, "b"), kRootTaskHandle);
         };
         a.m_tm->AddTask(s, kRootTaskHandle);
         a.Update(0);
         a.Update(50);
     },
     {"a.birth", "a.Timed@0", "a.Timed@20", "b.birth", "b.Timed@20"}},
    {"KillingAParentKillsDescendantsFirstNewestChildFirst", 1,
     [](AppTest& a) {
         uint32_t p = a.m_tm->AddTask(a.Make<TestEntity>(CLSID_TestEntity, "p", 0), kRootTaskHandle);
         uint32_t c1 = a.m_tm->AddTask(a.Make<TestEntity>(CLSID_TestEntity, "c1", 0), p);
         a.m_tm->AddTask(a.Make<TestEntity>(CLSID_TestEntity, "c2", 0), p);
         a.m_tm->AddTask(a.Make<TestEntity>(CLSID_TestEntity, "g", 0), c1);
         uint32_t other = a.m_tm->AddTask(a.Make<TestEntity>(CLSID_TestEntity, "o", 0), kRootTaskHandle);
         // Children go before their parent and the newest child first: c2, then g ahead of its
         // parent c1, then p. The task o is no descendant of p and must survive.
         a.m_tm->KillTask(p);
         EXPECT_TRUE(a.m_tm->IsValidHandle(other));
         a.m_tm->KillChildTasks(kRootTaskHandle);
         EXPECT_FALSE(a.m_tm->IsValidHandle(other));
         EXPECT_TRUE(a.m_tm->IsValidHandle(kRootTaskHandle));
         a.m_tm->KillTask(kRootTaskHandle);  // the root stays
         // Adding a task under the root shows that it still takes children after the attempt to
         // kill it.
         a.m_tm->AddTask(a.Make<TestEntity>(CLSID_TestEntity, "n", 0), kRootTaskHandle);
     },
     {"p.birth", "c1.birth", "c2.birth", "g.birth", "o.birth", "c2.death", "g.death", "c1.death", "p.death",
      "o.death", "n.birth"}},
    {"StaleTimedEntryOfAKilledTaskIsDropped", 1,
     [](AppTest& a) {
         uint32_t h = a.m_tm->AddTask(a.Make<TestService>(CLSID_TestService, "s1"), kRootTaskHandle);
         a.m_tm->KillTask(h);
         // s2 takes over the slot of s1 and must run just once. If timed entries were matched by
         // slot alone, one left over from s1 could run s2 a second time.
         uint32_t h2 = a.m_tm->AddTask(a.Make<TestService>(CLSID_TestService, "s2"), kRootTaskHandle);
         EXPECT_EQ(h2, h + 4096);  // the same slot, one use later
         a.m_tm->KillTask(h);      // stale: nothing happens
         a.Update(0);
     },
     {"s1.birth", "s1.death", "s2.birth", "s2.Timed@0"}},
    {"PauseStopsTimedTasksAndResumeMakesThemDueAtThePause", 1,
     [](AppTest& a) {
         auto* s = a.Make<TestService>(CLSID_TestService, "s");
         s->m_uFallback = 10;
         auto* e = a.Make<TestEntity>(CLSID_TestEntity, "e", kTaskPerFrame);
         e->m_uFallback = 0;
         a.m_tm->AddTask(s, kRootTaskHandle);
         a.m_tm->AddTask(e, kRootTaskHandle);
         a.Update(0);
         a.Update(10);
         // Pause waits for a timed pass, so s still runs at 20; SetPaused, used in later cases,
         // acts at once.
         a.m_tm->Pause();  // at logic time 10; takes effect after the next timed pass
         a.Update(20);
         EXPECT_TRUE(a.m_tm->IsPaused());
         a.Update(30);
         a.m_tm->Resume();
         a.Update(40);  // resumed after this update's timed pass
         EXPECT_FALSE(a.m_tm->IsPaused());
         // The timed clock returns to 10, where Pause was called, and s becomes due there.
         // Update(45) therefore repeats 10 and 20 before it goes on to 30 and 40.
         EXPECT_EQ(a.m_tm->GetTimedTime(), 10u);
         a.Update(45);
     },
     {"s.birth", "e.birth", "s.Timed@0", "e.Frame@0", "s.Timed@10", "e.Frame@10", "s.Timed@20", "e.Frame@20",
      "e.Frame@30", "e.Frame@40", "s.Timed@10", "s.Timed@20", "s.Timed@30", "s.Timed@40", "e.Frame@45"}},
    {"ModeZeroRoundsFrameTimesUpToMultiplesOf33", 0,
     [](AppTest& a) {
         auto* e = a.Make<TestEntity>(CLSID_TestEntity, "e");
         e->m_uFallback = 0;
         a.m_tm->AddTask(e, kRootTaskHandle);
         // 0 stays 0, 1 and 33 both give 33, and 34 gives 66; a time that is already a multiple is
         // not moved on.
         for (uint32_t t : {0u, 1u, 33u, 34u}) a.Update(t);
         EXPECT_EQ(a.m_tm->GetCurrentTime(), 66u);
     },
     {"e.birth", "e.Update@0", "e.Update@33", "e.Update@33", "e.Update@66"}},
    {"ModeZeroMovesTasksBetweenQueueAndFrameList", 0,
     [](AppTest& a) {
         auto* s = a.Make<TestService>(CLSID_TestService, "s");
         s->m_results = {0, 0, 20};  // to the frame list, stay there, back to the timed queue
         auto* e = a.Make<TestEntity>(CLSID_TestEntity, "e");
         e->m_results = {10};  // from the frame list to the timed queue
         a.m_tm->AddTask(s, kRootTaskHandle);
         a.m_tm->AddTask(e, kRootTaskHandle);
         // The updates are rounded up to 33, 66 and 99. e answers 10 at 33 and is due at 43; s
         // answers 20 at 66 and is due at 86. Across pools this mode does not keep to time order:
         // s.Update@66 comes before e.Update@43.
         a.Update(5);
         a.Update(40);
         a.Update(90);
     },
     {"s.birth", "e.birth", "s.Update@0", "s.Update@33", "e.Update@33", "s.Update@66", "e.Update@43",
      "s.Update@86"}},
    {"ModeZeroOrdersEqualDueTimesByClassNameThenSerial", 0,
     [](AppTest& a) {
         auto* x = a.Make<TestLogic>(CLSID_TestLogic, "x");
         auto* y = a.Make<TestLogic>(CLSID_TestLogic, "y");
         auto* z = a.Make<TestAnotherLogic>(CLSID_TestAnotherLogic, "z");
         // The order of adding, y, z, x, must not matter here. TestAnotherLogic sorts before
         // TestLogic, so z is first, and x was made before y and has the lower serial.
         for (BaseTask* t : {static_cast<BaseTask*>(y), static_cast<BaseTask*>(z), static_cast<BaseTask*>(x)})
             a.m_tm->AddTask(t, kRootTaskHandle);
         a.Update(0);
     },
     {"y.birth", "z.birth", "x.birth", "z.Update@0", "x.Update@0", "y.Update@0"}},
    {"ModeZeroPauseDuringAnUpdateStopsTheClockAtItsDueTime", 0,
     [](AppTest& a) {
         auto* s = a.Make<TestService>(CLSID_TestService, "s");
         s->m_uFallback = 10;
         s->m_onUpdate = [&a](uint32_t t) {
             // Without the pause s would go on at 20, 30 and so forth within Update(100). The
             // later per-frame call shows 231 because 200 is rounded up to 7 * 33.
             if (t == 10) a.m_tm->SetPaused(true);
         };
         auto* e = a.Make<TestEntity>(CLSID_TestEntity, "e");
         e->m_uFallback = 0;
         a.m_tm->AddTask(s, kRootTaskHandle);
         a.m_tm->AddTask(e, kRootTaskHandle);
         a.Update(0);
         a.Update(100);  // the frame pass runs at 10, rounded up to 33
         a.Update(200);  // paused: per-frame tasks only
     },
     {"s.birth", "e.birth", "s.Update@0", "e.Update@0", "s.Update@10", "e.Update@33", "e.Update@231"}},
    // In the game's mode too, pausing from inside a timed update ends the pass after that update.
    {"PausingInsideATimedUpdateEndsThePassAtOnce", 1,
     [](AppTest& a) {
         auto* s1 = a.Make<TestService>(CLSID_TestService, "s1");
         s1->m_results = {10};
         // s2 is due at 0 as well, but the pause set by s1 ends the pass before its turn, and the
         // timed clock stays at 0.
         s1->m_onUpdate = [&a](uint32_t) { a.m_tm->SetPaused(true); };
         auto* s2 = a.Make<TestService>(CLSID_TestService, "s2");
         a.m_tm->AddTask(s1, kRootTaskHandle);
         a.m_tm->AddTask(s2, kRootTaskHandle);
         a.Update(0);
         a.Update(10);  // paused: no timed pass
         EXPECT_EQ(a.m_tm->GetTimedTime(), 0u);
     },
     {"s1.birth", "s2.birth", "s1.Timed@0"}},
    {"DelayPastTheEndOfTheClockNeverComesDue", 1,
     [](AppTest& a) {
         auto* s = a.Make<TestService>(CLSID_TestService, "s");
         // A due time of 8 would already lie behind the clock at 10, and s would run again in the
         // same pass.
         s->m_results = {10, 0xFFFFFFFEu};  // 10 + 0xFFFFFFFE would wrap round to 8
         a.m_tm->AddTask(s, kRootTaskHandle);
         a.Update(0);
         a.Update(10);
         // Even the highest time a 32-bit clock can hold must not make s due, and neither must
         // SetTime, which does wake tasks with an ordinary delay.
         a.Update(0xFFFFFFFFu);
         a.m_tm->SetTime(20);  // leaves it waiting
         a.Update(30);
     },
     {"s.birth", "s.Timed@0", "s.Timed@10"}},
    {"SetTimeMakesEveryWaitingTaskDue", 1,
     [](AppTest& a) {
         auto* s = a.Make<TestService>(CLSID_TestService, "s");
         s->m_results = {1000};
         auto* l = a.Make<TestLogic>(CLSID_TestLogic, "l");
         l->m_results = {500};
         a.m_tm->AddTask(s, kRootTaskHandle);
         a.m_tm->AddTask(l, kRootTaskHandle);
         a.Update(0);
         // Both tasks, waiting for 1000 and 500, become due at 7. Their old due times no longer
         // count: l had the earlier one, yet s runs first because services lead at equal times.
         a.m_tm->SetTime(7);
         a.Update(7);
     },
     {"s.birth", "l.birth", "s.Timed@0", "l.Timed@0", "s.Timed@7", "l.Timed@7"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TaskSchedulingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
