// The touch queue between two threads: a producer feeding touches as the view's handlers do,
// and a logic thread polling the device. Built once more under ThreadSanitizer (QIM_TSAN).
#include <atomic>
#include <thread>

#include "src/app/input/XInputModule.h"
#include "src/app/input/XJoystickDeviceIPhone.h"
#include "src/core/object/Qimmo.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/TestEngine.h"

namespace {

class TouchThreadsTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QueueInputModuleClasses();
        RegisterInputUnit();
    }
    void SetUp() override
    {
        EngineTest::SetUp();
        GetTouchQueue().RequestReset();
        m_device = static_cast<XJoystickDeviceIPhone*>(
            static_cast<IXInputDevice*>(QimCreateInstance(CLSID_XJoystickDeviceIPhone)));
        m_device->Init();
    }
    void TearDown() override
    {
        m_device = nullptr;
        EngineTest::TearDown();
    }

    // Polls whenever touches are queued, until the producer is done and the queue is empty;
    // the number of polls. (Polling an empty queue over and over would be thousands of frames
    // to the device, whose guards end fingers that stay still that long.)
    uint32_t PollUntilDone(const std::atomic<bool>& done)
    {
        uint32_t polls = 0;
        while (!done.load() || GetTouchQueue().GetCount() != 0) {
            if (GetTouchQueue().GetCount() != 0) {
                m_device->Poll(nullptr);
                ++polls;
            }
            std::this_thread::yield();
        }
        m_device->Poll(nullptr);  // a last end may have waited behind its began
        return polls;
    }

    QimPtr<XJoystickDeviceIPhone> m_device;
};

constexpr uint32_t kTouches = 400;

// Feeds touches one after another, each a began, three moves and an end, with at most one
// touch still queued when the next one starts (more touches than fingers in one poll would
// drop them all, as a sixth finger does).
void Produce(std::atomic<bool>& done)
{
    for (uint32_t t = 1; t <= kTouches; ++t) {
        while (GetTouchQueue().GetCount() > 5) std::this_thread::yield();
        SetTouchTapCount(1);
        QueueTouchBegan(t, 10.0f, static_cast<float>(t));
        for (int m = 1; m <= 3; ++m) QueueTouchMoved(t, 10.0f + m, static_cast<float>(t));
        QueueTouchEnded(t);
    }
    done.store(true);
}

TEST_F(TouchThreadsTest, EveryTouchOfTheProducerIsTakenOverByThePollingThread)
{
    DebugCapture capture;
    std::atomic<bool> done{false};
    std::thread producer(Produce, std::ref(done));
    uint32_t polls = 0;
    std::thread logic([&] { polls = PollUntilDone(done); });
    producer.join();
    logic.join();
    EXPECT_GT(polls, 0u);
    EXPECT_EQ(GetTouchQueue().GetCount(), 0u);
    EXPECT_EQ(m_device->GetActiveFingerCount(), 0u);
    EXPECT_EQ(capture.Text().find("touch queue full"), std::string::npos);
    EXPECT_EQ(capture.Text().find("cant find finger"), std::string::npos);  // no move outran its began
}

TEST_F(TouchThreadsTest, AResetFromTheMainThreadIsAppliedByThePollingThread)
{
    std::atomic<bool> done{false};
    std::thread producer(Produce, std::ref(done));
    std::thread logic([&] { PollUntilDone(done); });
    for (int i = 0; i < 50; ++i) {
        m_device->Reset();
        std::this_thread::yield();
    }
    producer.join();
    logic.join();
    m_device->Reset();
    m_device->Poll(nullptr);
    EXPECT_EQ(GetTouchQueue().GetCount(), 0u);
    EXPECT_EQ(m_device->GetActiveFingerCount(), 0u);
}

}  // namespace
