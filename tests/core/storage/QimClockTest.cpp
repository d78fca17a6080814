/*
 * Checks the millisecond clock against scripted readings and then against the system's monotonic
 * clock. A test points g_pReadings at an array and installs NextReading, so each clock read takes
 * the next element. The clock counts from the whole second of its first read after a source is
 * set. The source is global state, so TearDown puts the system clock back.
 */
#include <gtest/gtest.h>
#include <time.h>

#include "src/core/storage/QimClock.h"

namespace {

const QimClockReading* g_pReadings = nullptr;
// There is no end check: an array needs at least as many readings as the test makes clock reads.
QimClockReading NextReading() { return *g_pReadings++; }

class QimClockTest : public ::testing::Test {
protected:
    void TearDown() override { SetClockSource(nullptr); }
};

TEST_F(QimClockTest, CountsFromTheWholeSecondOfTheFirstRead)
{
    static const QimClockReading readings[] = {
        {1000, 250'000'000}, {1000, 999'999'999}, {1001, 500'000'000}, {1000 + 2147484, 0}, {1000 + 4294968, 0},
    };
    // By hand: 2147484 s = 2147484000 ms, which wraps to 2147484000 - 2^32; 4294968 s wraps
    // to 4294968000 - 2^32 = 704.
    static const int32_t expected[] = {250, 999, 1500, -2147483296, 704};
    g_pReadings = readings;
    SetClockSource(&NextReading);
    for (int32_t e : expected) EXPECT_EQ(GetMilliseconds(), e);
}

TEST_F(QimClockTest, UnsignedValueAndSeconds)
{
    static const QimClockReading readings[] = {{7, 0}, {7 + 2147484, 0}, {9, 1'000'000}};
    g_pReadings = readings;
    SetClockSource(&NextReading);
    EXPECT_EQ(GetMillisecondsUnsigned(), 0u);
    EXPECT_EQ(GetMillisecondsUnsigned(), 2147484000u);
    // Two seconds and 1 ms after second 7: the value comes from this reading alone, although the
    // one before it was later.
    EXPECT_EQ(GetMillisecondsUnsigned(), 2001u);
    EXPECT_EQ(MillisecondsToSeconds(2147484000u), 2147484u);
    EXPECT_EQ(MillisecondsToSeconds(999u), 0u);
    EXPECT_EQ(MillisecondsToSeconds(0xFFFFFFFFu), 4294967u);
}

TEST_F(QimClockTest, SettingASourceStartsTheCountAgainAndReturnsThePrevious)
{
    static const QimClockReading readings[] = {{50, 0}, {90, 3'000'000}};
    g_pReadings = readings;
    EXPECT_EQ(SetClockSource(&NextReading), nullptr);
    EXPECT_EQ(GetMilliseconds(), 0);
    EXPECT_EQ(SetClockSource(&NextReading), &NextReading);
    // Counting on from second 50 would give 40003.
    EXPECT_EQ(GetMilliseconds(), 3) << "the second of the first read after the change is the new start";
}

double MonotonicSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

TEST_F(QimClockTest, SystemClockIsTheMonotonicOne)
{
    SetClockSource(nullptr);
    double start = MonotonicSeconds();  // before the first read, so the span below covers both reads
    int32_t first = GetMilliseconds();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1000) << "the first read lies within its own second";
    timespec pause{0, 30'000'000};
    nanosleep(&pause, nullptr);
    int32_t second = GetMilliseconds();
    double elapsedMs = (MonotonicSeconds() - start) * 1000.0;
    EXPECT_GE(second - first, 29);
    // The sleep may last longer than 30 ms, so the upper bound is the measured span, plus 2 ms for
    // cutting to whole milliseconds.
    EXPECT_LE(second - first, static_cast<int32_t>(elapsedMs) + 2);
}

}  // namespace
