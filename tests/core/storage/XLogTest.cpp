/*
 * Checks which log messages the mask lets through, what stamp and prefix a line gets, and how
 * logging starts and stops. Text written to the stream of a group and kind passes the mask, is
 * stamped and prefixed, and ends up in the debug output, where a capture picks it up. Mask, clock
 * source and running state belong to the whole process, so the fixture starts with logging stopped
 * and a fake clock and restores the engine's setup afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "src/core/storage/QimClock.h"
#include "src/core/storage/XEventLog.h"
#include "src/core/storage/XLog.h"
#include "src/core/text/XPrefixStream.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/TestEngine.h"

namespace {

int64_t g_clockMs = 0;
// Splits milliseconds into whole seconds and nanoseconds: 8234 becomes 8 s and 234,000,000 ns.
QimClockReading FakeClock() { return {g_clockMs / 1000, static_cast<int32_t>(g_clockMs % 1000) * 1'000'000}; }

class XLogTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        StopLogging();  // the engine's start-up began logging; each test starts it itself
        SetClockSource(&FakeClock);
        g_clockMs = 7000;
        GetMilliseconds();  // the clock now counts from second 7
        // With the origin taken at 7000, a clock of 8234 gives 1234 elapsed milliseconds, the
        // stamp most tests expect, right-aligned in seven columns.
        g_clockMs = 7000 + 1234;
    }
    void TearDown() override
    {
        // Stopped first so that the start below builds the streams with the full mask and the real
        // clock.
        StopLogging();
        SetLogMask(kLogMaskAll);
        SetClockSource(nullptr);
        StartLogging();  // as the engine had it
        EngineTest::TearDown();
    }
    // Returns what a single write sends to the debug output. The capture lives for this call
    // alone, so output from earlier writes cannot leak into the comparison.
    static std::string Write(XLogGroupId group, XLogStreamKind kind, const char* text)
    {
        DebugCapture capture;
        XEventLogStream* stream = GetLogContextStream(group, kind);
        EXPECT_NE(stream, nullptr);
        if (stream) {
            EXPECT_EQ(stream->Write(text, static_cast<uint32_t>(std::strlen(text)), nullptr), S_OK);
        }
        return capture.Text();
    }
};

TEST_F(XLogTest, TheMaskRoutesEachChannel)
{
    static const struct {
        XLogGroupId group;
        XLogStreamKind kind;
        uint32_t bit;
        const char* prefix;
    } channels[] = {
        {kLogGroupGame, kLogMessage, 1, ""},
        {kLogGroupGame, kLogWarning, 2, "***Warning : "},
        {kLogGroupGame, kLogError, 4, "***Error   : "},
        {kLogGroupEngine, kLogMessage, 8, "+ "},
        {kLogGroupEngine, kLogError, 16, "* "},
        {kLogGroupEngine, kLogWarning, 32, "! "},
    };
    ASSERT_EQ(StartLogging(), S_OK);
    // Each channel has its own bit. 54 is 2 + 4 + 16 + 32, the warnings and errors of both groups;
    // 20 is 4 + 16, the errors alone. Ending with 63 shows that closed channels open again without
    // a restart.
    static const uint32_t masks[] = {63, 54, 20, 0, 1, 2, 4, 8, 16, 32, 63};
    for (uint32_t mask : masks) {
        SetLogMask(mask);
        EXPECT_EQ(GetLogMask(), mask);
        for (const auto& c : channels) {
            std::string expected = (mask & c.bit) ? std::string("   1234 | ") + c.prefix + "line\n" : "";
            EXPECT_EQ(Write(c.group, c.kind, "line\n"), expected) << "mask " << mask << ", bit " << c.bit;
        }
    }
}

TEST_F(XLogTest, WithMask20OnlyErrorsPass)
{
    SetLogMask(20);  // set before the start: it takes effect at the start
    ASSERT_EQ(StartLogging(), S_OK);
    EXPECT_EQ(Write(kLogGroupGame, kLogMessage, "quiet\n"), "");
    EXPECT_EQ(Write(kLogGroupGame, kLogError, "bad\n"), "   1234 | ***Error   : bad\n");
    EXPECT_EQ(Write(kLogGroupEngine, kLogError, "worse\n"), "   1234 | * worse\n");
    EXPECT_EQ(Write(kLogGroupEngine, kLogWarning, "hm\n"), "");
}

TEST_F(XLogTest, DebugStreamsBypassTheMaskAndTheClock)
{
    // Closes all six masked channels, yet both debug streams still write, without a stamp.
    SetLogMask(0);
    ASSERT_EQ(StartLogging(), S_OK);
    EXPECT_EQ(Write(kLogGroupGame, kLogDebug, "plain\n"), "plain\n");
    EXPECT_EQ(Write(kLogGroupEngine, kLogDebug, "engine\n"), "> engine\n");
}

TEST_F(XLogTest, EveryLineIsStampedWithTheClock)
{
    ASSERT_EQ(StartLogging(), S_OK);
    // No newline follows, so the line stays open. The "b" written next continues it without stamp
    // or prefix, and the line after that is stamped with the later time. Its eight digits widen
    // the column instead of being cut.
    EXPECT_EQ(Write(kLogGroupEngine, kLogMessage, "a"), "   1234 | + a");
    g_clockMs = 7000 + 99999999;
    EXPECT_EQ(Write(kLogGroupEngine, kLogMessage, "b\nc\n"), "b\n99999999 | + c\n") << "the line went on";
    g_clockMs = 7000 + 5;
    EXPECT_EQ(Write(kLogGroupGame, kLogWarning, "w1\nw2\n"), "      5 | ***Warning : w1\n      5 | ***Warning : w2\n");
}

TEST_F(XLogTest, StartingTwiceBuildsOnceAndStoppingAllowsAFreshStart)
{
    EXPECT_EQ(GetLogContextStream(kLogGroupGame, kLogMessage), nullptr) << "not ready";
    ASSERT_EQ(StartLogging(), S_OK);
    EXPECT_TRUE(IsLoggingReady());
    // Kept to show that a second start returns the existing streams; a rebuild could hand out
    // another address.
    XEventLogStream* message = GetLogContextStream(kLogGroupGame, kLogMessage);
    EXPECT_EQ(StartLogging(), S_OK);
    EXPECT_EQ(GetLogContextStream(kLogGroupGame, kLogMessage), message);
    EXPECT_STREQ(XEventLog::GetName(GetLogEventId()), "Qim.Log");
    // A kind outside the known ones yields null rather than a stream.
    EXPECT_EQ(GetLogContextStream(kLogGroupEngine, static_cast<XLogStreamKind>(4)), nullptr);
    EXPECT_EQ(StopLogging(), S_OK);
    EXPECT_FALSE(IsLoggingReady());
    EXPECT_EQ(GetLogContextStream(kLogGroupGame, kLogMessage), nullptr);
    ASSERT_EQ(StartLogging(), S_OK);
    EXPECT_EQ(Write(kLogGroupGame, kLogMessage, "again\n"), "   1234 | again\n");
}

}  // namespace
