/*
 * Brackets each test with engine start-up and shutdown, and with a private writable folder. A
 * listener added during static initialisation switches the folder before the fixture exists and
 * puts the old one back when the test ends. Within that, the fixture starts the engine, records
 * live counts per class, and compares them again before shutdown.
 */
#include "tests/support/TestEngine.h"

#include <filesystem>
#include <string>

#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"
#include "src/core/storage/XFileFolders.h"

namespace {

// Set before the test's fixture is made, so that folders a fixture installs itself still win.
class OwnWritableFolder : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        m_old = GetWritableFolder();
        std::string name = std::string(test.test_suite_name()) + "." + test.name();
        // A slash in a parameterised name would otherwise make nested folders: "A/B.C/0" becomes
        // "A_B.C_0".
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised tests
        std::error_code ignored;
        std::filesystem::create_directories(m_old + "/" + name, ignored);
        SetWritableFolder(m_old + "/" + name);
    }
    void OnTestEnd(const ::testing::TestInfo&) override { SetWritableFolder(m_old); }

    std::string m_old;
};

// The initialiser runs the lambda before main; the listener list takes ownership of the appended
// object.
const bool s_bOwnWritableFolders = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new OwnWritableFolder);
    return true;
}();

}  // namespace

void StartTestEngine()
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueMathModuleClasses();
    RegisterMathUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    HRESULT hr = QimInitialise(0);
    EXPECT_EQ(hr, S_OK) << "engine start-up";
}

void StopTestEngine() { QimShutdown(); }

std::map<const QimClass*, uint32_t> EngineTest::LiveCounts()
{
    // Keyed by class, so one met in both chains keeps a single entry.
    std::map<const QimClass*, uint32_t> counts;
    for (QimClass* c = QimClass::GetFirstInitialised(); c; c = c->GetNextRegistered()) counts[c] = c->GetLiveCount();
    for (QimClass* c = QimClass::GetFirstRegistered(); c; c = c->GetNextRegistered()) counts[c] = c->GetLiveCount();
    return counts;
}

void EngineTest::SetUp()
{
    QueueTestClasses();
    StartTestEngine();
    // Taken after start-up, so instances the engine itself holds belong to the baseline.
    m_startCounts = LiveCounts();
}

void EngineTest::TearDown()
{
    // Services the test made live in the root object until the engine lets them go.
    if (Qimmo::Exists()) Qimmo::GetInstance()->ReleaseUnusedServices();
    for (auto [cls, live] : LiveCounts()) {
        auto it = m_startCounts.find(cls);
        // A class first seen after SetUp must end with no instances.
        uint32_t start = it == m_startCounts.end() ? 0 : it->second;
        EXPECT_EQ(live, start) << "live instances of " << cls->GetName();
    }
    StopTestEngine();
}
