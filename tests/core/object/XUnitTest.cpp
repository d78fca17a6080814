/*
 * Tests how units and their hooks start and stop, how log contexts mark their lines, and how the
 * engine comes up and goes down. The fixture tests run inside a started engine: their hooks append
 * to g_events, and the tests compare the whole log with the expected order. The QimEngine tests
 * have no fixture and leave the engine down for the next one. Units and hooks are registered by
 * pointer, so they must stay alive for as long as they are registered.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/object/XUnit.h"
#include "src/core/object/XUnitContext.h"
#include "src/core/serial/XTypeConverter.h"
#include "src/core/text/XPrefixStream.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/TestEngine.h"

namespace {

std::vector<std::string> g_events;
HRESULT g_failWith = S_OK;  // the result of the hooks named "fails"

template <int N>
HRESULT StartHook();
template <int N>
HRESULT StopHook();

// Hook records by number; their names say what the events log.
XUnitHook g_hooks[8];

template <int N>
HRESULT StartHook()
{
    // The callback takes no arguments, so it finds its name through its template number.
    g_events.push_back(std::string("start ") + g_hooks[N].pName);
    return std::string(g_hooks[N].pName) == "fails" ? g_failWith : S_OK;
}
template <int N>
HRESULT StopHook()
{
    g_events.push_back(std::string("stop ") + g_hooks[N].pName);
    return E_FAIL;  // shut-down results are not acted upon
}

// The result must be stored in g_hooks[N] with the same N. In another slot, its callbacks would
// log the name of whatever hook stands at N.
template <int N>
XUnitHook MakeHook(const char* pName, int32_t priority, XUnitInfo* pUnit)
{
    return XUnitHook{nullptr, pName, &StartHook<N>, &StopHook<N>, priority, pUnit};
}

class Context : public IXUnitHook {
public:
    void Start(XUnitInfo* pUnit) override { g_events.push_back(std::string("context start ") + pUnit->pName); }
    void Stop(XUnitInfo* pUnit) override { g_events.push_back(std::string("context stop ") + pUnit->pName); }
};

XUnitInfo MakeUnit(const char* pName, int8_t priority)
{
    return XUnitInfo{pName, nullptr, nullptr, &GUID_XApp, priority, nullptr, 0, 0};
}

// Runs inside a started engine: the engine's own units are started, so StartUnits starts only
// the test's units, and ShutdownUnits from the first test unit stops only those (they come last).
class XUnitTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Emptied after the base set-up, so the log begins with the test's own events.
        g_events.clear();
        g_failWith = S_OK;
    }
    void TearDown() override
    {
        // Goes over all three units although some tests register fewer, so UnregisterUnit has to
        // accept a unit that is not in the list.
        for (XUnitInfo& u : units) UnregisterUnit(&u);
        EngineTest::TearDown();
    }
    // The test's units: they outlive the test body, as registered units must.
    XUnitInfo units[3] = {MakeUnit("First", 0), MakeUnit("Second", 0), MakeUnit("Third", 0)};
    Context context;
};

TEST_F(XUnitTest, HooksRunByPriorityEqualOnesInRegistrationOrderAndStopInExactReverse)
{
    XUnitInfo& unit = units[0];
    unit.pContext = &context;
    // Registered out of order; a hook may be registered before its unit.
    g_hooks[0] = MakeHook<0>("0a", 0, &unit);
    g_hooks[1] = MakeHook<1>("10a", 10, &unit);
    g_hooks[2] = MakeHook<2>("-100", -100, &unit);
    g_hooks[3] = MakeHook<3>("120", 120, &unit);
    g_hooks[4] = MakeHook<4>("0b", 0, &unit);
    g_hooks[5] = MakeHook<5>("10b", 10, &unit);
    g_hooks[6] = MakeHook<6>("0c", 0, &unit);
    for (int i = 0; i < 7; ++i) RegisterUnitHook(&g_hooks[i]);
    RegisterUnitHook(&g_hooks[3]);  // a second registration changes nothing
    RegisterUnit(&unit);

    EXPECT_EQ(StartUnits(), S_OK);
    EXPECT_TRUE(unit.bStarted);
    ShutdownUnits(&unit);
    EXPECT_FALSE(unit.bStarted);
    // By index the hooks start as 3, 1, 5, 0, 4, 6, 2: the higher priority first, and 1 before 5
    // at priority 10 because it was registered earlier. The context encloses them, starting before
    // the first hook and stopping after the last. Hook 3 appears once in spite of its second
    // registration.
    const std::vector<std::string> expected = {
        "context start First",
        "start 120",
        "start 10a",
        "start 10b",
        "start 0a",
        "start 0b",
        "start 0c",
        "start -100",
        "stop -100",
        "stop 0c",
        "stop 0b",
        "stop 0a",
        "stop 10b",
        "stop 10a",
        "stop 120",
        "context stop First",
    };
    EXPECT_EQ(g_events, expected);
}

TEST_F(XUnitTest, UnitsOfEqualPriorityStartInRegistrationOrderAndStopInReverse)
{
    XUnitInfo &first = units[0], &second = units[1], &late = units[2];
    late.iPriority = -1;
    g_hooks[0] = MakeHook<0>("first", 0, &first);
    g_hooks[1] = MakeHook<1>("second", 0, &second);
    g_hooks[2] = MakeHook<2>("late", 0, &late);
    for (int i = 0; i < 3; ++i) RegisterUnitHook(&g_hooks[i]);
    // The unit with the lowest priority is registered first, so registration order alone would
    // give a different list.
    RegisterUnit(&late);
    RegisterUnit(&first);  // priority 0 goes before the unit of priority -1
    RegisterUnit(&second);
    std::vector<XUnitInfo*> order;
    for (XUnitInfo* u = GetFirstUnit(); u; u = u->pNext) order.push_back(u);
    ASSERT_GE(order.size(), 3u);
    // The engine's own units stand earlier in the list, so only the last three entries are
    // compared.
    EXPECT_EQ(std::vector<XUnitInfo*>(order.end() - 3, order.end()), (std::vector<XUnitInfo*>{&first, &second, &late}));

    EXPECT_EQ(StartUnits(), S_OK);
    ShutdownUnits(&first);
    const std::vector<std::string> expected = {"start first", "start second", "start late",
                                               "stop late",   "stop second",  "stop first"};
    EXPECT_EQ(g_events, expected);
}

TEST_F(XUnitTest, AFailingStartKeepsItsUnitNotStartedAndLaterUnitsUnvisited)
{
    XUnitInfo &failing = units[0], &after = units[1];
    g_hooks[0] = MakeHook<0>("ok", 5, &failing);
    g_hooks[1] = MakeHook<1>("fails", 0, &failing);
    g_hooks[2] = MakeHook<2>("after", 0, &after);
    for (int i = 0; i < 3; ++i) RegisterUnitHook(&g_hooks[i]);
    RegisterUnit(&failing);
    RegisterUnit(&after);

    g_failWith = E_INVALIDARG;
    // The hook's own result comes back, not a general E_FAIL.
    EXPECT_EQ(StartUnits(), E_INVALIDARG);
    EXPECT_FALSE(failing.bStarted);
    EXPECT_FALSE(after.bStarted);
    // No stop event follows: StartUnits does not undo the hook that had already succeeded.
    EXPECT_EQ(g_events, (std::vector<std::string>{"start ok", "start fails"}));

    // A later call begins again with the first unit not started.
    g_events.clear();
    g_failWith = S_OK;
    EXPECT_EQ(StartUnits(), S_OK);
    EXPECT_TRUE(failing.bStarted && after.bStarted);
    // "ok" starts a second time, because its unit as a whole was not started. A start callback
    // must therefore bear being run again after a later hook of its unit has failed.
    EXPECT_EQ(g_events, (std::vector<std::string>{"start ok", "start fails", "start after"}));
    ShutdownUnits(&failing);

    // Shut-down runs every callback whether the unit started or not.
    g_events.clear();
    // The units were stopped just above, so a stop callback must bear a call that no start came
    // before.
    ShutdownUnits(&failing);
    EXPECT_EQ(g_events, (std::vector<std::string>{"stop after", "stop fails", "stop ok"}));
}

TEST_F(XUnitTest, UnregisteredHooksNoLongerRun)
{
    XUnitInfo& unit = units[0];
    g_hooks[0] = MakeHook<0>("kept", 0, &unit);
    g_hooks[1] = MakeHook<1>("dropped", 0, &unit);
    RegisterUnitHook(&g_hooks[0]);
    RegisterUnitHook(&g_hooks[1]);
    // The hook is taken out before its unit is registered, so hooks can be dropped as well as
    // added without the unit being in the list.
    UnregisterUnitHook(&g_hooks[1]);
    RegisterUnit(&unit);
    StartUnits();
    ShutdownUnits(&unit);
    EXPECT_EQ(g_events, (std::vector<std::string>{"start kept", "stop kept"}));
}

TEST_F(XUnitTest, LogContextsPrefixTheUnitNameOnTheirGroupsStreams)
{
    auto* base = static_cast<XUnitContext*>(g_XBaseUnit.pContext);
    ASSERT_NE(base->GetStream(kLogMessage), nullptr) << "the base unit's context runs with the engine";
    XUnitContext gameContext;
    XUnitInfo& game = units[0];
    game.pName = "Pellums";
    // The context is set before StartUnits, which starts it and thereby gives it its streams.
    game.pContext = &gameContext;
    RegisterUnit(&game);
    ASSERT_EQ(StartUnits(), S_OK);
    ASSERT_NE(gameContext.GetStream(kLogWarning), nullptr);

    // Created after the units have started, so that it holds just the four lines written below.
    DebugCapture capture;
    *base->GetStream(kLogMessage) << "engine line\n";
    *base->GetStream(kLogError) << "engine error\n";
    *gameContext.GetStream(kLogWarning) << "game warning\n";
    *gameContext.GetStream(kLogMessage) << "game line\n";
    using ::testing::ElementsAre;
    using ::testing::MatchesRegex;
    std::vector<std::string> lines;
    std::string all = capture.Text();
    // Cuts the text at each line feed; anything after the last one would be left out, which is why
    // the assertion also prints the whole text.
    for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(all.substr(start, end - start));
    // Names are filled up to ten characters and followed by a space: XBase gets five fillers and
    // Pellums three. The number in front is matched by its form only. A plain message carries a
    // plus sign for the base unit and no sign for the game unit.
    EXPECT_THAT(lines, ElementsAre(MatchesRegex(" *[0-9]+ \\| \\+ XBase      \\| engine line"),
                                   MatchesRegex(" *[0-9]+ \\| \\* XBase      \\| engine error"),
                                   MatchesRegex(" *[0-9]+ \\| \\*\\*\\*Warning : Pellums    \\| game warning"),
                                   MatchesRegex(" *[0-9]+ \\| Pellums    \\| game line")))
        << all;

    ShutdownUnits(&game);
    // The streams last only as long as the unit runs; after the stop the context gives null for
    // each kind.
    for (uint32_t kind = kLogMessage; kind <= kLogError; ++kind)
        EXPECT_EQ(gameContext.GetStream(static_cast<XLogStreamKind>(kind)), nullptr);
}

TEST_F(XUnitTest, TheBaseUnitsHooksStandInTheirOrder)
{
    // start and shutdown tell whether the hook has that callback. Two entries have neither and are
    // there for their name and priority alone. Entries of equal priority stand in registration
    // order.
    const struct {
        const char* name;
        int32_t priority;
        bool start, shutdown;
    } expected[] = {
        {"XStringAlloc", 120, false, false}, {"ComponentRegistry", 10, false, true}, {"Storage", 10, false, true},
        {"ValueType", 0, true, true},        {"QimClass", 0, false, true},           {"BaseTypeConverters", 0, true, true},
        {"Qimmo", -100, false, false},
    };
    EXPECT_STREQ(g_XBaseUnit.pName, "XBase");
    EXPECT_EQ(g_XBaseUnit.pGuid, &GUID_XBase);
    EXPECT_EQ(g_XBaseUnit.bEngineLog, 1);
    size_t i = 0;
    for (XUnitHook* h = g_XBaseUnit.pHooks; h; h = h->pNext, ++i) {
        // Stops before the table is overrun if the unit has more hooks than expected; the count
        // after the loop catches a list that is too short.
        ASSERT_LT(i, std::size(expected));
        EXPECT_STREQ(h->pName, expected[i].name);
        EXPECT_EQ(h->iPriority, expected[i].priority) << h->pName;
        EXPECT_EQ(h->pfnStart != nullptr, expected[i].start) << h->pName;
        EXPECT_EQ(h->pfnShutdown != nullptr, expected[i].shutdown) << h->pName;
        EXPECT_EQ(h->pUnit, &g_XBaseUnit);
    }
    EXPECT_EQ(i, std::size(expected));
}

// Counts the references the class registry holds on it.
class Observer : public IXQimClassObserver {
public:
    HRESULT QueryInterface(const GUID&, void** ppOut) override
    {
        *ppOut = nullptr;
        return E_NOINTERFACE;
    }
    uint16_t AddRef() override { return count++; }
    // Reaching 0 deletes nothing: the observer is a local of its test, which reads count after the
    // engine has gone down.
    uint16_t Release() override { return --count; }
    void OnNewClass(const QimClass*) override {}
    void OnClassReserved(const QimClass*) override {}
    uint16_t count = 0;
};

// What the engine has when a hook of a test unit runs.
std::vector<std::string> g_seen;
HRESULT SeeEngine(const char* when)
{
    // GetInstance is called only when an instance exists; without one the entry reads
    // "unregistered no-service".
    Qimmo* q = Qimmo::Exists() ? Qimmo::GetInstance() : nullptr;
    g_seen.push_back(std::string(when) + (q && q->FindClass(CLSID_XTypeConverter) ? " registered" : " unregistered") +
                     (q && q->FindService(CLSID_XTypeConverter) ? " service" : " no-service"));
    return S_OK;
}
HRESULT SeeAtStart() { return SeeEngine("start"); }
HRESULT SeeAtStop() { return SeeEngine("stop"); }
HRESULT FailAtStart() { return E_FAIL; }

// Not fixture tests: they drive the engine's life cycle themselves.
TEST(QimEngine, ShutdownWithoutStartReturnsOneAndDoesNothing)
{
    ASSERT_FALSE(QimIsInitialised());
    EXPECT_EQ(QimShutdown(), 1);
    EXPECT_FALSE(Qimmo::Exists());
}

TEST(QimEngine, UnitsStartAfterTheClassesRegisterAndStopBeforeTheyUnregister)
{
    XUnitInfo unit = MakeUnit("Seer", 0);
    XUnitHook hook = {nullptr, "Seer", &SeeAtStart, &SeeAtStop, 0, &unit};
    RegisterUnitHook(&hook);
    // Registered before the test's unit, since units of equal priority start in registration order
    // and stop in reverse.
    RegisterBaseUnit();
    RegisterUnit(&unit);
    g_seen.clear();
    StartTestEngine();
    EXPECT_TRUE(QimIsInitialised());
    EXPECT_TRUE(g_XBaseUnit.bStarted && unit.bStarted);
    StopTestEngine();
    EXPECT_FALSE(QimIsInitialised());
    EXPECT_FALSE(g_XBaseUnit.bStarted || unit.bStarted);
    EXPECT_FALSE(Qimmo::Exists());
    // unit and hook are locals, so the unit must leave the list before they go out of scope;
    // otherwise the next start would follow a pointer to a dead object.
    UnregisterUnit(&unit);
    // The converter service is the base unit's: taken before this unit starts, given up after
    // it stops.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"start registered service", "stop registered service"}));
}

TEST(QimEngine, ShutdownReleasesEveryClassObserver)
{
    Observer observer;
    StartTestEngine();
    ASSERT_EQ(QimClass::AddClassObserver(&observer), S_OK);
    // The registry takes one reference when the observer is added, and the engine's stop must give
    // it back without a call to remove the observer.
    EXPECT_EQ(observer.count, 1);
    StopTestEngine();
    EXPECT_EQ(observer.count, 0);
}

TEST(QimEngine, AFailingUnitFailsTheStartAndLeavesTheEngineDown)
{
    XUnitInfo unit = MakeUnit("Broken", 0);
    // The stop callback is null, as a hook may have just one of the two.
    XUnitHook hook = {nullptr, "Broken", &FailAtStart, nullptr, 0, &unit};
    RegisterUnitHook(&hook);
    RegisterBaseUnit();
    RegisterUnit(&unit);
    DebugCapture capture;
    // The classes are queued and QimInitialise is called directly, because the test needs its
    // failing result.
    QueueBaseModuleClasses();
    EXPECT_EQ(QimInitialise(0), E_FAIL);
    EXPECT_FALSE(QimIsInitialised());
    // A failed start is undone as a whole: the base unit is stopped, both class lists are empty
    // and the Qimmo instance is gone.
    EXPECT_FALSE(g_XBaseUnit.bStarted);
    EXPECT_EQ(QimClass::GetFirstRegistered(), nullptr);
    EXPECT_EQ(QimClass::GetFirstInitialised(), nullptr);
    EXPECT_FALSE(Qimmo::Exists());
    // 0x80004005 is E_FAIL, the result of the failing hook.
    EXPECT_NE(capture.Text().find("QimInitialise: start of unit Broken failed (0x80004005)"), std::string::npos)
        << capture.Text();
    EXPECT_EQ(QimShutdown(), 1);

    UnregisterUnit(&unit);
    // With the broken unit out of the list, the same process can start the engine again, so the
    // failed attempt left nothing behind that blocks it.
    StartTestEngine();
    EXPECT_TRUE(QimIsInitialised());
    StopTestEngine();
}

TEST(QimEngine, TheLockIsRecursiveAndTimesOutForAnotherThread)
{
    ASSERT_EQ(QimLock(5000), S_OK);
    ASSERT_EQ(QimLock(10000), S_OK);  // the render frame may rebuild the dispatch tables
    HRESULT other = S_OK;
    // join waits for the thread to end, so other is written before it is read.
    std::thread([&] { other = QimLock(20); }).join();
    EXPECT_EQ(other, E_FAIL);
    // Each successful QimLock needs an unlock of its own; after the first one this thread would
    // still hold the lock.
    QimUnlock();
    QimUnlock();
    std::thread([&] {
        other = QimLock(1000);
        // The thread that took the lock must release it itself before it ends, and only if it
        // really got it.
        if (other == S_OK) QimUnlock();
    }).join();
    EXPECT_EQ(other, S_OK);
}

}  // namespace
