// The view's frame routine: the frame time measured on the monotonic clock and the logic step,
// the framebuffer and the engine start, the timers and their per-frame duties, and the keyboard
// bridge.
#include <gtest/gtest.h>

#include <time.h>

#include <filesystem>

#include "game/framework/DeviceInfo.h"
#include "net/transport/NetPeerToPeerImpl.h"
#include "tests/net/transport/FakeLocalSession.h"
#include "net/NetworkMan.h"
#include "src/core/storage/XFileFolders.h"
#include "tests/platform/shell/ShellTest.h"

namespace {

using ShellFrame = ShellTest;

// A clock that reads the times of a list, in order.
class ListClock : public ShellClock {
public:
    explicit ListClock(std::vector<int64_t> ms) : m_ms(std::move(ms)) {}
    void Read(int64_t* pSeconds, int32_t* pMicroseconds) override
    {
        const int64_t ms = m_ms[m_next < m_ms.size() ? m_next++ : m_ms.size() - 1];
        *pSeconds = ms / 1000;
        *pMicroseconds = static_cast<int32_t>(ms % 1000 * 1000 + 999);  // sub-millisecond parts are dropped
    }

private:
    std::vector<int64_t> m_ms;
    size_t m_next = 0;
};

TEST_F(ShellFrame, FrameTimeStartsAtZeroAndTheLogicGetsIt)
{
    Launch();
    Frame();
    clock.Jump(400);  // a stall
    Frame();
    Frame();
    EXPECT_EQ(engine.DrawSteps(), (std::vector<uint32_t>{0, 32, 400, 32}));
    EXPECT_EQ(engine.LogicSteps(), (std::vector<uint32_t>{0, 32, 400, 32}));
    // While a network match is open the logic advances a fixed 42 ms per frame.
    NetworkMan network;
    network.SetFlagsForTests({kNetworkMatchOpen});
    clock.Jump(400);
    Frame();
    EXPECT_EQ(engine.LogicSteps().back(), 42u);
    EXPECT_EQ(engine.DrawSteps().back(), 400u);
    network.SetFlagsForTests({});
    Frame();
    EXPECT_EQ(engine.LogicSteps().back(), 32u);
}

TEST_F(ShellFrame, AClockGoingBackGivesAFrameOfNoTime)
{
    // Across a second boundary, then back by 250 ms, then on again.
    ListClock list({5990, 6010, 5760, 5800});
    view = std::make_unique<EAGLView>(&surface, &list, "en", &engine);
    Launch();
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(engine.DrawSteps(), (std::vector<uint32_t>{0, 20, 0, 40}));
}

TEST(ShellClockTest, TheFrameRoutinesClockIsTheMonotonicOne)
{
    // Between two readings of the monotonic clock; the wall clock lies decades away from it.
    const auto micros = [](const timespec& t) { return int64_t{t.tv_sec} * 1000000 + t.tv_nsec / 1000; };
    timespec before{}, after{};
    clock_gettime(CLOCK_MONOTONIC, &before);
    SystemClock clock;
    int64_t seconds = 0;
    int32_t microseconds = -1;
    clock.Read(&seconds, &microseconds);
    clock_gettime(CLOCK_MONOTONIC, &after);
    EXPECT_GE(microseconds, 0);
    EXPECT_LT(microseconds, 1000000);
    EXPECT_GE(seconds * 1000000 + microseconds, micros(before));
    EXPECT_LE(seconds * 1000000 + microseconds, micros(after));
}

TEST_F(ShellFrame, TheFirstCompleteFramebufferStartsTheEngineOnce)
{
    surface.width = surface.height = 0;  // no pixels yet: incomplete
    view->layoutSubviews();
    EXPECT_FALSE(engine.started);
    EXPECT_EQ(view->GetFrameCount(), 0u);  // no frame before the engine runs
    view->drawView();
    EXPECT_EQ(engine.DrawSteps().size(), 0u);
    // The next layout tries again.
    surface.width = 960;
    surface.height = 544;
    view->layoutSubviews();
    EXPECT_EQ(engine.starts, 1u);
    EXPECT_EQ(view->GetBackingWidth(), 960);
    EXPECT_EQ(view->GetBackingHeight(), 544);
    EXPECT_EQ(gWidth, 960);
    EXPECT_EQ(gHeight, 544);
    EXPECT_EQ(g_ViewWidth, 480u);
    EXPECT_EQ(g_ViewHeight, 272u);
    EXPECT_EQ(std::string(g_GamePath), GetGameFolder() + "/");
    EXPECT_EQ(view->GetFrameCount(), 1u);  // the layout draws
    // Another layout (a rotation) rebuilds the framebuffer, not the engine.
    surface.width = 1920;
    surface.height = 1088;
    view->layoutSubviews();
    EXPECT_EQ(engine.starts, 1u);
    EXPECT_EQ(gWidth, 1920);
    EXPECT_EQ(g_ViewWidth, 960u);
}

TEST_F(ShellFrame, AGamePathTooLongForItsBufferStopsTheStart)
{
    const std::string longFolder = folders->Game() + "/" + std::string(250, 'x');
    std::filesystem::create_directories(longFolder);
    SetGameFolder(longFolder);
    view->layoutSubviews();
    EXPECT_FALSE(engine.started);
    EXPECT_EQ(view->GetFrameCount(), 0u);
}

TEST_F(ShellFrame, TimersDrawEvery32MsAndCountLifetimeMinutes)
{
    Launch();
    view->AdvanceTimers(31);
    EXPECT_EQ(view->GetFrameCount(), 1u);
    view->AdvanceTimers(1);
    EXPECT_EQ(view->GetFrameCount(), 2u);
    view->WaitForLogic();
    SaveStore* store = SaveStore::GetInstance();
    EXPECT_FALSE(store->Has("LifeTimeMinutes"));
    view->AdvanceTimers(59968);  // the minute is full
    view->WaitForLogic();
    EXPECT_EQ(store->GetUInt("LifeTimeMinutes"), 1u);
    view->AdvanceTimers(60000);
    view->WaitForLogic();
    EXPECT_EQ(store->GetUInt("LifeTimeMinutes"), 2u);
    // Kept in the store only: nothing is written for it.
    EXPECT_FALSE(std::filesystem::exists(store->GetPath()));
    view->stopTimer();
    view->AdvanceTimers(120000);
    EXPECT_EQ(store->GetUInt("LifeTimeMinutes"), 2u);
    store->SetUInt("LifeTimeMinutes", 41);
    view->incrementMinuteLifeTimeTimer();
    EXPECT_EQ(store->GetUInt("LifeTimeMinutes"), 42u);
}

TEST_F(ShellFrame, PerFrameDuties)
{
    // A session with two packets queued: one leaves per frame, oldest first, after the pump.
    FakeLocalSession::Install();
    NetPeerToPeerImpl peer;
    peer.startNetworkSearch(true);
    FakeLocalSession* session = FakeLocalSession::s_pNewest;
    FakeLocalSession::Uninstall();
    ASSERT_NE(session, nullptr);
    const uint8_t first[] = {1}, second[] = {2, 3};
    peer.sendSomeData(first, sizeof(first));
    peer.sendSomeData(second, sizeof(second));
    uint32_t launches = 0;
    uint32_t launchFrame = 0;
    view->onAppLaunched = [&] {
        ++launches;
        launchFrame = view->GetFrameCount();
    };
    Launch();
    EXPECT_EQ(session->sent, (std::vector<std::vector<uint8_t>>{{1}}));
    for (int i = 0; i < 70; ++i) Frame();
    EXPECT_EQ(launches, 1u);
    EXPECT_EQ(launchFrame, 60u);
    EXPECT_EQ(session->pumps, 71u);  // once per frame
    EXPECT_EQ(session->sent, (std::vector<std::vector<uint8_t>>{{1}, {2, 3}}));
    EXPECT_EQ(surface.presents, 71u);
    // The reset prompt's marker: set, written, and the request cleared.
    g_ResetPromptPending = true;
    Frame();
    EXPECT_FALSE(g_ResetPromptPending);
    EXPECT_TRUE(SaveStore::GetInstance()->GetBool("Messages.bShownResetPrompt"));
    EXPECT_NE(StorageTestFolders::ReadFile(SaveStore::GetInstance()->GetPath()).find("Messages.bShownResetPrompt"),
              std::string::npos);
}

TEST(ShellTables, DepthAndStencilByDeviceType)
{
    for (uint32_t type = 0; type <= 12; ++type) {
        const DepthStencil d = DepthStencilForDevice(type);
        EXPECT_EQ(d.depthBits, type > 3 ? 24 : 16) << type;
        EXPECT_EQ(d.stencilBits, type > 3 ? 8 : 0) << type;
    }
}

TEST(ShellTables, LanguageFromThePreferredLanguagesPrefix)
{
    const std::pair<const char*, int32_t> cases[] = {{"en-GB", 1}, {"fr-FR", 2}, {"es", 3},  {"de-AT", 4}, {"it-IT", 5},
                                                     {"pt-BR", 1}, {"", 1},      {nullptr, 1}, {"de", 4},  {"fr-", 2},
                                                     {"en-US", 1}, {"DE-de", 1}};
    for (auto [language, code] : cases) EXPECT_EQ(DetectSystemLanguage(language), code) << (language ? language : "null");
}

}  // namespace
