// The frame of the task application: clamped and scaled steps, paused time, nested pauses,
// events, the frame loop, the display-settings path and one drawn frame.
#include <gtest/gtest.h>

#include "src/XSOGLES/XglApi.h"
#include "src/core/text/XMemoryStream.h"
#include "src/qimhelp/FrameRateAverage.h"
#include "tests/qimhelp/AppTest.h"

namespace {

using AppFrame = AppTest;

TEST_F(AppFrame, StepsAreClampedScaledAndNeverZeroWhileRunning)
{
    Start();
    struct Case {
        float scale;
        uint32_t ms;
        uint32_t step;
    };
    const Case cases[] = {{1.0f, 400, 150}, {1.0f, 150, 150}, {1.0f, 149, 149}, {1.0f, 0, 1},   {0.5f, 1, 1},
                          {0.5f, 301, 75},  {2.0f, 100, 200}, {0.0f, 50, 1},    {-1.0f, 50, 1}, {0.333f, 30, 9}};
    for (const Case& c : cases) {
        app->SetTimeScale(c.scale);
        EXPECT_EQ(app->ComputeStep(c.ms), c.step) << c.ms << " ms at scale " << c.scale;
    }
    EXPECT_EQ(app->SetTimeScale(1.0f), 0.333f);

    // N frames: each update gets its step and the task manager the running total.
    app->steps.clear();
    AppTrace().clear();
    const uint32_t frames[] = {32, 400, 0, 33};
    for (uint32_t ms : frames) {
        app->FrameUpdate(ms);
        app->FrameRender(ms);
    }
    EXPECT_EQ(app->steps, (std::vector<uint32_t>{32, 150, 1, 33}));
    EXPECT_EQ(app->GetRunTime(), 216u);
    EXPECT_EQ(app->GetTaskManager()->GetCurrentTime(), 216u);
    EXPECT_EQ(app->GetFrameCount(), 4u);
    EXPECT_EQ(AppTrace(), (std::vector<std::string>{"audio.Update 32", "audio.Update 150", "audio.Update 1",
                                                     "audio.Update 33"}));
}

TEST_F(AppFrame, PausesNestAndPausedTimeIsAccountedApart)
{
    Start();
    TaskManager* tasks = app->GetTaskManager();
    app->FrameUpdate(100);
    EXPECT_EQ(app->Pause(), S_OK);  // the outer level reaches the task manager
    EXPECT_EQ(app->Pause(), 1);
    EXPECT_EQ(app->GetPauseDepth(), 2);
    app->FrameUpdate(40);  // the task manager takes the pause in this update
    EXPECT_TRUE(tasks->IsPaused());
    EXPECT_EQ(app->GetRunTime(), 140u);
    app->steps.clear();
    app->FrameUpdate(40);  // paused: a step of 0, the paused time grows by it
    app->FrameUpdate(400);
    EXPECT_EQ(app->steps, (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(app->ComputeStep(400), 0u);
    EXPECT_EQ(app->Resume(), 1);  // still one level deep
    EXPECT_TRUE(tasks->IsPaused());
    EXPECT_EQ(app->Resume(), S_OK);
    app->FrameUpdate(20);  // the task manager takes the resume in this update, whose step is 0
    EXPECT_FALSE(tasks->IsPaused());
    EXPECT_EQ(app->GetRunTime(), 140u);
    EXPECT_EQ(app->GetPausedTime(), 0u);  // paused frames give steps of 0
    app->FrameUpdate(10);
    EXPECT_EQ(app->GetRunTime(), 150u);
    // The task manager is back at the running total (its clock restarts where it paused).
    EXPECT_EQ(app->SetTime(500), S_OK);
    EXPECT_EQ(app->GetRunTime(), 500u);
    EXPECT_EQ(tasks->GetCurrentTime(), 500u);
}

TEST_F(AppFrame, PausedTimeAddsToTheTaskTime)
{
    Start();
    app->Pause();
    app->FrameUpdate(30);  // running: 30; the pause is taken now
    app->Update(25);       // paused steps still count as paused time
    app->Update(5);
    EXPECT_EQ(app->GetRunTime(), 30u);
    EXPECT_EQ(app->GetPausedTime(), 30u);
    EXPECT_EQ(app->GetTaskManager()->GetCurrentTime(), 60u);  // run + paused
}

TEST_F(AppFrame, EventsEndTheRunOrReachTheirHooks)
{
    struct Case {
        uint16_t id;
        uint32_t result;
        bool running;
        std::vector<std::string> hooks;
        uint8_t displayFlags;
    };
    const uint8_t fs = QimHelp::kDisplayFullScreen;
    const Case cases[] = {{259, 1, true, {"OnEvent259"}, fs},
                          {260, 1, true, {"OnEvent260"}, fs},
                          {513, 1, true, {}, static_cast<uint8_t>(fs | QimHelp::kDisplayEvent513)},
                          {257, 1, true, {}, fs},
                          {256, 0, false, {}, fs},
                          {512, 0, false, {}, fs}};
    for (const Case& c : cases) {
        AppTrace().clear();
        TestApp fresh;
        XAppEvent event{};
        event.uId = c.id;
        EXPECT_EQ(fresh.HandleEvent(&event), c.result) << c.id;
        EXPECT_EQ((fresh.GetRunFlags() & QimHelp::kAppRunning) != 0, c.running) << c.id;
        EXPECT_EQ(AppTrace(), c.hooks) << c.id;
        EXPECT_EQ(fresh.GetDisplayFlags(), c.displayFlags) << c.id;
    }
    TestApp fresh;
    EXPECT_EQ(fresh.Quit(), S_OK);
    EXPECT_EQ(fresh.GetRunFlags() & QimHelp::kAppRunning, 0);
}

TEST_F(AppFrame, RunLoopsUntilQuitAndComposesTheFrameRateLine)
{
    Start();
    QimPtr<XMemoryStream> text = XMemoryStream::Create();
    app->GetFrameRateText().SetTarget(text);
    app->quitAfterFrames = 5;
    app->Run();
    EXPECT_EQ(app->steps.size(), 5u);
    EXPECT_EQ(app->GetFrameCount(), 5u);
    EXPECT_EQ(AppTrace()[3], "OnRunBegin");
    XStreamBuffer buffer = {};
    XStreamStat stat = {};
    text->GetBuffer(&buffer);
    text->Stat(&stat);
    const std::string lines(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
    // One line before each frame; before the first the average has no samples.
    EXPECT_EQ(lines.substr(0, 9), "FPS: 0.0\n");
    size_t count = 0;
    for (size_t at = lines.find("FPS: "); at != std::string::npos; at = lines.find("FPS: ", at + 1)) ++count;
    EXPECT_EQ(count, 5u);
    app->GetFrameRateText().SetTarget(nullptr);
}

TEST_F(AppFrame, ChangedDisplaySettingsAreAppliedAtTheNextUpdate)
{
    Start();
    IXRenderManager* render = app->GetRenderManager();
    app->SetSize(16, 4);
    app->FrameUpdate(10);  // nothing asked for yet
    EXPECT_EQ(render->GetScreenDescription()->width, 8);
    app->SetDisplayFlags(QimHelp::kDisplayChanged | QimHelp::kDisplayVSync);
    app->FrameUpdate(10);
    const XScreenSettings* s = render->GetScreenDescription();
    EXPECT_EQ(s->width, 16);
    EXPECT_EQ(s->height, 4);
    EXPECT_EQ(s->flagBytes[1], 0);  // not full screen
    EXPECT_EQ(s->flagBytes[3], 1);  // vertical sync
    EXPECT_EQ(app->GetDisplayFlags(), QimHelp::kDisplayApplied | QimHelp::kDisplayVSync);
}

TEST_F(AppFrame, RenderDrawsAnEmptySceneWithTheClearColour)
{
    Start();
    const XMath::XColor4f green = {0.0f, 1.0f, 0.0f, 1.0f};
    app->GetRenderManager()->SetClearColour(1, &green);
    app->FrameRender(32);
    EXPECT_EQ(ReadPixel(3, 3), (std::array<uint8_t, 4>{0, 255, 0, 255}));
}

TEST(FrameRateAverage, RingOfOneHundredSamples)
{
    QimHelp::FrameRateAverage average;
    EXPECT_EQ(average.GetRate(), 0.0f);  // no milliseconds yet
    average.AddSample(7, 10.0f);          // the first sample counts no frames
    EXPECT_EQ(average.GetRate(), 0.0f);
    average.AddSample(9, 10.0f);  // two frames in 20 ms
    EXPECT_FLOAT_EQ(average.GetRate(), 100.0f);
    // 148 more samples of one frame each: 100 for 10 ms, then 48 for 20 ms. The ring then
    // holds 52 samples of 10 ms (the first two overwritten) and 48 of 20 ms, all one frame.
    uint32_t frame = 9;
    for (int i = 0; i < 100; ++i) average.AddSample(++frame, 10.0f);
    for (int i = 0; i < 48; ++i) average.AddSample(++frame, 20.0f);
    EXPECT_FLOAT_EQ(average.GetRate(), 1000.0f * 100.0f / (52 * 10.0f + 48 * 20.0f));
    average.Reset();
    average.AddSample(3, 0.0005f);
    average.AddSample(4, 0.0f);
    EXPECT_EQ(average.GetRate(), 0.0f);  // at most 0.001 ms in all
}

}  // namespace
