/*
 * Checks the event log through a recording sink and a fake clock. Events go from the static log
 * functions to the sink, a countdown of events decides when a time stamp is put between them, and
 * the life of an XEventLog object marks the start and end of the log. Sink and clock source are
 * global, so the fixture sets both before a test and clears them after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/storage/QimClock.h"
#include "src/core/storage/XEventLog.h"

namespace {

struct RecordedEvent {
    uint16_t id;
    // Keeps a null pointer apart from a block of no bytes, which an empty data vector alone would
    // not show.
    bool hasData;
    std::vector<uint8_t> data;
    uint32_t length;
    bool operator==(const RecordedEvent&) const = default;
};

struct RecordingSink : XEventSink {
    void Event(uint16_t id, const void* pData, uint32_t length) override
    {
        // The bytes are copied, so the record does not depend on the caller's buffer. A length of
        // 0xDEAD is stored but not used as a byte count.
        const auto* p = static_cast<const uint8_t*>(pData);
        events.push_back({id, p != nullptr, p && length != 0xDEAD ? std::vector<uint8_t>(p, p + length) : std::vector<uint8_t>{},
                          length});
    }
    std::vector<RecordedEvent> events;
};

int64_t g_clockMs = 0;
// 5010 ms becomes {5, 10'000'000}: whole seconds and the rest in nanoseconds.
QimClockReading FakeClock() { return {g_clockMs / 1000, static_cast<int32_t>(g_clockMs % 1000) * 1'000'000}; }

class XEventLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pins the clock's start at second 5, so GetMilliseconds() is g_clockMs - 5000.
        SetClockSource(&FakeClock);
        g_clockMs = 5000;
        GetMilliseconds();
        XEventLog::SetSink(&m_sink);
    }
    void TearDown() override
    {
        // The sink is a member of the fixture, so the log must drop its pointer before the fixture
        // is destroyed.
        XEventLog::SetSink(nullptr);
        SetClockSource(nullptr);
    }
    RecordingSink m_sink;
};

TEST_F(XEventLogTest, StartAndEndOfTheLog)
{
    {
        XEventLog log;
        EXPECT_TRUE(log.IsIntact());
        uint16_t start = XEventLog::StartId();
        EXPECT_STREQ(XEventLog::GetName(start), "EventLog.Start");
        // The six built-in names are interned one after another.
        EXPECT_EQ(XEventLog::EndId(), start + 1);
        EXPECT_EQ(XEventLog::MarkerId(), start + 2);
        EXPECT_EQ(XEventLog::TimeStampId(), start + 3);
        EXPECT_EQ(XEventLog::OpenBracketId(), start + 4);
        EXPECT_EQ(XEventLog::CloseBracketId(), start + 5);
        EXPECT_STREQ(XEventLog::GetName(XEventLog::CloseBracketId()), "EventLog.CloseBracket");
    }
    // Leaving the scope ends the log, which sends the end event and then id 0xFFFF with a null
    // pointer and the length 0xDEAD.
    const std::vector<RecordedEvent> expected = {
        {XEventLog::StartId(), false, {}, 0},
        {XEventLog::EndId(), false, {}, 0},
        {0xFFFF, false, {}, 0xDEAD},
    };
    EXPECT_EQ(m_sink.events, expected);
}

TEST_F(XEventLogTest, NamesAreComparedAsTexts)
{
    static const char kName[] = "Test.Name";
    std::string copy = kName;  // another buffer with the same characters
    uint16_t id = XEventLog::InternName(kName);
    EXPECT_EQ(XEventLog::InternName(kName), id);
    EXPECT_EQ(XEventLog::InternName(copy.c_str()), id);
    EXPECT_NE(XEventLog::InternName("test.name"), id) << "case-sensitive";
    EXPECT_EQ(XEventLog::InternName(nullptr), kInvalidEventId);
}

// The clock is looked at 100 events after the start or a stamp, and 50 events after a look that
// gave no stamp. A stamp goes out ahead of the event that caused it. The start event and 99
// markers make up the first 100.
TEST_F(XEventLogTest, TimeStampCountdown)
{
    XEventLog log;  // its start event is the first of the countdown
    const uint16_t marker = XEventLog::MarkerId();
    const uint16_t stamp = XEventLog::TimeStampId();
    auto logMarkers = [&](int n) {
        for (int i = 0; i < n; ++i) XEventLog::LogEvent(marker);
    };
    auto stamps = [&] {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& e : m_sink.events)
            if (e.id == stamp) out.push_back(e.data);
        return out;
    };

    // The 100th event comes 0 ms after the last stamp (time 0): no stamp, look again after 50.
    logMarkers(99);
    EXPECT_TRUE(stamps().empty());
    g_clockMs = 5010;
    logMarkers(49);
    EXPECT_TRUE(stamps().empty());
    size_t before = m_sink.events.size();
    logMarkers(1);  // the 150th event: 10 ms, a stamp with the time as 4 bytes, then the event
    ASSERT_EQ(m_sink.events.size(), before + 2);
    EXPECT_EQ(m_sink.events[before], (RecordedEvent{stamp, true, {10, 0, 0, 0}, 4}));
    EXPECT_EQ(m_sink.events[before + 1], (RecordedEvent{marker, false, {}, 0}));

    // 100 events later only 2 ms have passed: none; 50 later 3 ms: one.
    g_clockMs = 5012;
    // The look at the end of these comes 12 - 10 = 2 ms after the last stamp, too soon for
    // another.
    logMarkers(100);
    EXPECT_EQ(stamps().size(), 1u);
    g_clockMs = 5013 + 0x1234 * 256;  // 0x123400 + 3 ms after the start
    logMarkers(49);
    EXPECT_EQ(stamps().size(), 1u);
    logMarkers(1);
    ASSERT_EQ(stamps().size(), 2u);
    // The time since the start is 13 + 0x1234 * 256 = 0x12340D ms, stored lowest byte first.
    EXPECT_EQ(stamps()[1], (std::vector<uint8_t>{0x0D, 0x34, 0x12, 0x00}));
}

TEST_F(XEventLogTest, DataIsFollowedByTheText)
{
    XEventLog log;
    m_sink.events.clear();
    const uint8_t data[4] = {1, 2, 3, 4};
    // The 0x8000 bit is gone from the id that reaches the sink. The text follows the data without
    // its terminator, so the length is 4 + 2 = 6.
    XEventLog::LogEventData(XEventLog::MarkerId() | 0x8000, data, 4, "ab");
    XEventLog::LogEventData(XEventLog::MarkerId(), data, 2, nullptr);
    XEventLog::LogEventData(XEventLog::MarkerId(), nullptr, 0, "xyz");
    XEventLog::LogEventData(XEventLog::MarkerId(), nullptr, 5, nullptr);  // no bytes behind a length: dropped
    const std::vector<RecordedEvent> expected = {
        {XEventLog::MarkerId(), true, {1, 2, 3, 4, 'a', 'b'}, 6},
        {XEventLog::MarkerId(), true, {1, 2}, 2},
        {XEventLog::MarkerId(), true, {'x', 'y', 'z'}, 3},
    };
    EXPECT_EQ(m_sink.events, expected);
}

TEST_F(XEventLogTest, WithoutASinkOnlyTheBookkeepingRuns)
{
    XEventLog::SetSink(nullptr);
    XEventLog log;
    for (int i = 0; i < 300; ++i) XEventLog::LogEvent(XEventLog::MarkerId());
    XEventLog::LogEventData(XEventLog::MarkerId(), "x", 1, "y");
    XEventLog::SetSink(&m_sink);
    // The fake clock has stood still, so no time stamp comes before this event.
    XEventLog::LogEvent(XEventLog::MarkerId());
    ASSERT_EQ(m_sink.events.size(), 1u) << "a sink added later receives what follows";
}

TEST_F(XEventLogTest, TheNameTableHoldsAtMost4096Names)
{
    XEventLog log;
    static std::vector<std::string> names;  // interned names must outlive the table
    uint32_t free = kMaxEventNames - XEventLog::GetNameCount();
    names.reserve(free + 1);
    // The strings are all built before the first is interned, because a growing vector could move
    // characters the table points to.
    for (uint32_t i = 0; i <= free; ++i) names.push_back("Test.Event." + std::to_string(i));
    // A new name's id is its position in the table: the old count, kMaxEventNames - free, plus i.
    for (uint32_t i = 0; i < free; ++i) ASSERT_EQ(XEventLog::InternName(names[i].c_str()), kMaxEventNames - free + i);
    EXPECT_EQ(XEventLog::GetNameCount(), kMaxEventNames);
    EXPECT_EQ(XEventLog::InternName(names[free].c_str()), kInvalidEventId) << "the 4097th name is refused";
    EXPECT_EQ(XEventLog::GetNameCount(), kMaxEventNames);
    EXPECT_EQ(XEventLog::InternName("EventLog.Marker"), XEventLog::MarkerId()) << "known names are still found";
    m_sink.events.clear();
    XEventLog::LogEvent(kInvalidEventId);
    XEventLog::LogEventData(kInvalidEventId, nullptr, 0, "x");
    EXPECT_TRUE(m_sink.events.empty()) << "a refused name logs nothing";
}

}  // namespace
