/*
 * Checks the order in which the task manager walks its tree on ticks and frames, how its clocks
 * behave under pause, and what adding, removing and clearing tasks do to their links. The fixture
 * builds one small tree of test tasks that write what happens to them into a shared log, and the
 * cases compare that log after a tick or a frame. Callbacks on the tasks change the tree in
 * mid-walk, so the log shows which changes take effect in the same pass. The log keeps its
 * entries, so it is cleared before each step that is compared.
 */
#include <gtest/gtest.h>

#include "game/match/input/PlayerMan.h"
#include "game/match/input/RawInputTranslator.h"
#include "net/session/tNetThrottle.h"
#include "src/app/AppRandom.h"
#include "src/app/TaskManager.h"
#include "src/app/input/InputService.h"
#include "tests/game/GameTestTasks.h"

namespace {

using Log = std::vector<std::string>;

// A root R with children A (child A1) and B, then C; each case scripts one change.
struct TreeCase {
    const char* name;
    // Runs once on the fresh tree before the first tick. It gets the tasks by name, so it can hang
    // callbacks on them that change the tree while it is being walked.
    std::function<void(TaskMan&, std::map<std::string, TestGameTask*>&)> script;
    Log firstTick;
    Log secondTick;
};

class TaskTreeTest : public GameTest {
protected:
    // Makes six tasks but links only five: N stays outside, so that a script can add it in
    // mid-walk. The pointers in the map are plain and hold no reference.
    std::map<std::string, TestGameTask*> BuildTree()
    {
        std::map<std::string, TestGameTask*> t;
        for (const char* n : {"R", "A", "A1", "B", "C", "N"}) t[n] = Make(n);
        Man().SetRoot(t["R"]);
        EXPECT_EQ(Man().AddTask(t["R"], t["A"]), S_OK);
        EXPECT_EQ(Man().AddTask(t["A"], t["A1"]), S_OK);
        EXPECT_EQ(Man().AddTask(t["R"], t["B"]), S_OK);
        EXPECT_EQ(Man().AddTask(t["R"], t["C"]), S_OK);
        return t;
    }
};

TEST_F(TaskTreeTest, TickWalkTable)
{
    const TreeCase cases[] = {
        {"pre-order, depth first", [](TaskMan&, auto&) {}, {"R@20", "A@20", "A1@20", "B@20", "C@20"},
         {"R@40", "A@40", "A1@40", "B@40", "C@40"}},
        {"a task removing itself", [](TaskMan& m, auto& t) { t["B"]->m_onUpdate = [&m, &t](TestGameTask* s) { m.RemoveTask(t["R"], s); }; },
         {"R@20", "A@20", "A1@20", "B@20", "B.shutdown", "C@20"}, {"R@40", "A@40", "A1@40", "C@40"}},
        {"a task removing its next sibling",
         [](TaskMan& m, auto& t) {
             // B goes while the walk stands at A, and must then be passed over: A1 comes next,
             // then C. A walk that had picked A's next sibling before A's update would still reach
             // B.
             t["A"]->m_onUpdate = [&m, &t](TestGameTask*) {
                 // The callback runs again on the second tick. Without this check B would be shut
                 // down a second time, because removal also shuts down a task that is not the
                 // parent's child.
                 if (t["B"]->GetParent()) m.RemoveTask(t["R"], t["B"]);
             };
         },
         {"R@20", "A@20", "B.shutdown", "A1@20", "C@20"}, {"R@40", "A@40", "A1@40", "C@40"}},
        {"a task removing an earlier sibling",
         [](TaskMan& m, auto& t) {
             t["B"]->m_onUpdate = [&m, &t](TestGameTask*) {
                 if (t["A"]->GetParent()) m.RemoveTask(t["R"], t["A"]);
             };
         },
         {"R@20", "A@20", "A1@20", "B@20", "A1.shutdown", "A.shutdown", "C@20"}, {"R@40", "B@40", "C@40"}},
        {"a child added during its parent's update",
         [](TaskMan& m, auto& t) {
             // N lands behind A1 and is ticked in the same pass, so a parent's list of children
             // must not be fixed before its own update.
             t["A"]->m_onUpdate = [&m, &t](TestGameTask* s) {
                 if (!t["N"]->GetParent()) m.AddTask(s, t["N"]);
             };
         },
         {"R@20", "A@20", "A1@20", "N@20", "B@20", "C@20"}, {"R@40", "A@40", "A1@40", "N@40", "B@40", "C@40"}},
        {"a child appended after the current position by an earlier sibling",
         [](TaskMan& m, auto& t) {
             t["A"]->m_onUpdate = [&m, &t](TestGameTask*) {
                 if (!t["N"]->GetParent()) m.AddTask(t["R"], t["N"]);
             };
         },
         {"R@20", "A@20", "A1@20", "B@20", "C@20", "N@20"}, {"R@40", "A@40", "A1@40", "B@40", "C@40", "N@40"}},
        {"a suspended subtree", [](TaskMan&, auto& t) { t["A"]->m_bSuspended = 1; }, {"R@20", "B@20", "C@20"},
         {"R@40", "B@40", "C@40"}},
        {"the root clearing its children",
         [](TaskMan& m, auto& t) { t["R"]->m_onUpdate = [&m](TestGameTask* s) { m.RemoveChildTasks(s); }; },
         {"R@20", "A1.shutdown", "A.shutdown", "B.shutdown", "C.shutdown"}, {"R@40"}},
    };
    for (const TreeCase& c : cases) {
        auto tree = BuildTree();
        c.script(Man(), tree);
        GameLog().clear();
        // Tasks log the game clock. The case before left it at 40, so it is put back for the first
        // tick to read 20 again.
        Man().SetGameTime(0);
        Tick();
        EXPECT_EQ(GameLog(), c.firstTick) << c.name;
        GameLog().clear();
        Tick();
        EXPECT_EQ(GameLog(), c.secondTick) << c.name;
        // The callbacks refer to this pass's map, which is gone after it, so they are dropped
        // before the tree is taken down.
        for (auto& [name, task] : tree) task->m_onUpdate = nullptr;
        Man().ClearRoot();
        m_tasks.clear();
    }
}

TEST_F(TaskTreeTest, FrameWalkFollowsEngineTimeAndSurvivesRemoval)
{
    auto t = BuildTree();
    t["B"]->m_bSuspended = 1;
    // A goes during its own frame update, and its child A1 gets no frame. The next sibling B is
    // suspended, so the walk has to get past both to reach C.
    t["A"]->m_onFrame = [&](TestGameTask* s) {
        if (s->GetParent()) Man().RemoveTask(t["R"], s);  // removing itself in its frame update
    };
    GameLog().clear();
    EXPECT_EQ(Man().FrameUpdate(100), 0u);
    EXPECT_EQ(GameLog(), (Log{"R.frame@100", "A.frame@100", "A1.shutdown", "A.shutdown", "C.frame@100"}));
    GameLog().clear();
    Man().FrameUpdate(132);
    EXPECT_EQ(GameLog(), (Log{"R.frame@132", "C.frame@132"}));
    EXPECT_EQ(Man().m_uLastEngineTime, 132u);
    t["A"]->m_onFrame = nullptr;
}

TEST_F(TaskTreeTest, TickOrderAndClocks)
{
    auto t = BuildTree();
    // The throttle follows a target 65 ms ahead of the game clock: with a step of 0 the game is
    // 65 ms behind (speed 0.99), with 20 only 45 (paused), so each walk shows the step it gave.
    tNetThrottle* throttle = tNetThrottle::GetInstance();
    Man().SetGameTime(0);
    throttle->SetTarget(65);
    Man().FrameUpdate(0);
    EXPECT_EQ(throttle->GetSpeed(), 0.99f) << "0 before the frame walk";
    EXPECT_EQ(Man().TimedUpdate(0), 20u) << "without a translator";
    EXPECT_EQ(throttle->GetSpeed(), 0.0f) << "20 before the tick";
    throttle->SetTarget(0);
    throttle->SetTarget(0);
    // The touches are translated before the tree walk: the tap pressed before the tick is
    // already on the front-end player when the root runs.
    QimPtr<BaseTask> translator = CreateTask(CLSID_RawInputTranslator);
    TaskBirthMessage birth(0);
    translator->HandleMessage(&birth);
    QimPtr<PlayerMan> players(static_cast<PlayerMan*>(CreateTaskObject(CLSID_PlayerMan)));
    players->Init();
    JoystickButtonMessage tap(0, 0, 1);
    translator->HandleMessage(&tap);
    uint32_t seen = 0;
    t["R"]->m_onUpdate = [&](TestGameTask*) { seen = players->GetMenuPlayer(0)->GetRawPad().uButtons; };
    EXPECT_EQ(Man().TimedUpdate(0), 20u);
    EXPECT_EQ(Man().GetUpdateFlags(), 6u);
    EXPECT_EQ(seen, kPadTap);
    t["R"]->m_onUpdate = nullptr;
    Man().FrameUpdate(10);

    // Pause nesting: the game clock stops, the tick clock runs; the last resume snaps the
    // frame clock to the game clock.
    Man().SetGameTime(1000);
    Man().IncPause();
    Man().IncPause();
    Tick(2);
    EXPECT_EQ(Man().m_uGameTime, 1000u);
    // Engine time goes from 10 to 50, which adds 40 to the frame clock that SetGameTime put at
    // 1000. The pause does not hold this clock back.
    Man().FrameUpdate(50);
    EXPECT_EQ(Man().m_uFrameTime, 1040u);
    Man().DecPause();
    EXPECT_EQ(Man().m_uFrameTime, 1040u) << "still paused";
    Tick();
    EXPECT_EQ(Man().m_uGameTime, 1000u);
    Man().DecPause();
    EXPECT_EQ(Man().m_uFrameTime, 1000u);
    Man().DecPause();  // at 0: nothing
    EXPECT_EQ(Man().m_nPauseCount, 0);
    Tick();
    EXPECT_EQ(Man().m_uGameTime, 1020u);
    // Six ticks ran: two by TimedUpdate, two in one call under the double pause, one under the
    // single pause and one after it. Neither the pause nor SetGameTime changes this clock.
    EXPECT_EQ(Man().m_uTickTime, 20u * 6);
}

TEST_F(TaskTreeTest, RemovalShutsTheDeepestDownFirstAndClearsTheLinks)
{
    auto t = BuildTree();
    TestGameTask* b = t["B"];
    Man().RemoveTask(t["R"], b);
    EXPECT_EQ(b->GetNextSibling(), nullptr) << "a removed task keeps no reference on its old sibling";
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(t["A"]->GetNextSibling(), t["C"]);
    // Linked again elsewhere, it brings nothing along.
    EXPECT_EQ(Man().AddTask(t["A1"], b), S_OK);
    GameLog().clear();
    // The tree is now R with A, A1 and B in one line and C beside A. Each branch is shut down from
    // its deepest task up, and R itself is left alone.
    Man().RemoveChildTasks(t["R"]);
    EXPECT_EQ(GameLog(), (Log{"B.shutdown", "A1.shutdown", "A.shutdown", "C.shutdown"}));
    for (const char* n : {"A", "A1", "B", "C"}) {
        EXPECT_EQ(t[n]->GetParent(), nullptr) << n;
        EXPECT_EQ(t[n]->GetNextSibling(), nullptr) << n;
        EXPECT_EQ(t[n]->GetFirstChild(), nullptr) << n;
    }
    // A task that is not the parent's child is shut down, its links left alone.
    EXPECT_EQ(Man().AddTask(t["R"], t["A"]), S_OK);
    GameLog().clear();
    Man().RemoveTask(t["C"], t["A"]);
    EXPECT_EQ(GameLog(), (Log{"A.shutdown"}));
    EXPECT_EQ(t["A"]->GetParent(), t["R"]);
    Man().RemoveTask(t["R"], nullptr);
    Man().RemoveChildTasks(nullptr);
}

TEST_F(TaskTreeTest, AddTaskRefusesTasksAlreadyInATree)
{
    auto t = BuildTree();
    EXPECT_EQ(Man().AddTask(t["R"], t["A"]), E_INVALIDARG) << "added twice";
    EXPECT_EQ(Man().AddTask(t["C"], t["A1"]), E_INVALIDARG) << "linked elsewhere";
    EXPECT_EQ(Man().AddTask(t["A"], t["R"]), E_INVALIDARG) << "the root";
    TestGameTask* x = Make("X");
    TestGameTask* y = Make("Y");
    // X has no parent and is not the root, so neither of those facts can get it refused below;
    // only a look at Y's ancestors can.
    EXPECT_EQ(Man().AddTask(x, y), S_OK);
    EXPECT_EQ(Man().AddTask(y, x), E_INVALIDARG) << "under its own subtree";
    EXPECT_EQ(Man().AddTask(x, x), E_INVALIDARG) << "under itself";
    EXPECT_EQ(Man().AddTask(nullptr, t["A"]), E_POINTER);
    GameLog().clear();
    Tick();
    EXPECT_EQ(GameLog(), (Log{"R@20", "A@20", "A1@20", "B@20", "C@20"}));
    Man().RemoveChildTasks(x);
}

TEST_F(TaskTreeTest, LoadingPhaseNests)
{
    const uint32_t before = g_uUpdatePhase;
    g_uUpdatePhase = kPhaseTimed;
    PushLoadingPhase();
    EXPECT_EQ(g_uUpdatePhase, uint32_t{kPhaseIdle});
    PushLoadingPhase();
    PopLoadingPhase();
    EXPECT_EQ(g_uUpdatePhase, uint32_t{kPhaseIdle}) << "one level still open";
    PopLoadingPhase();
    EXPECT_EQ(g_uUpdatePhase, uint32_t{kPhaseTimed});
    PopLoadingPhase();  // without a push: nothing
    EXPECT_EQ(g_uUpdatePhase, uint32_t{kPhaseTimed});
    g_uUpdatePhase = before;
}

TEST_F(TaskTreeTest, BirthResetsTheService)
{
    auto t = BuildTree();
    Tick(3);
    Man().FrameUpdate(70);
    Man().IncPause();
    TaskBirthMessage birth(5);
    EXPECT_EQ(Man().HandleMessage(&birth), S_OK);
    EXPECT_EQ(Man().m_pRoot, nullptr);
    // One sum covers four clocks: the ticks and the frame update above moved them, and birth must
    // bring them back to 0.
    EXPECT_EQ(Man().m_uTickTime + Man().m_uGameTime + Man().m_uFrameTime + Man().m_uLastEngineTime, 0u);
    EXPECT_EQ(Man().m_nPauseCount, 0);
    EXPECT_EQ(t["R"]->GetFirstChild(), t["A"]) << "the released root keeps its own children";
    Man().SetRoot(t["R"]);
}

TEST_F(TaskTreeTest, NewTasksKeepTheFillWhereNoConstructorWrites)
{
    TestGameTask* t = Make("fill");
    // Four fill bytes of 0xFA read as one word: no constructor writes this field, so the factory's
    // fill shows through.
    EXPECT_EQ(t->m_uUnset, 0xFAFAFAFAu);
    EXPECT_EQ(t->m_bSuspended, 0);
    EXPECT_EQ(t->m_uGroups, 3);
    EXPECT_EQ(t->GetTaskFlags(), 2u);
    EXPECT_EQ(CreateTaskObject(CLSID_TaskMan), nullptr) << "a service is no task object";
}

}  // namespace
