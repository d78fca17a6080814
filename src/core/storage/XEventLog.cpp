/*
 * Numbers event names by their place in one process-wide table and forwards events to the
 * installed sink. The static methods and every XEventLog object share g_state, so names and sink
 * outlive a single object. Names can be interned at any time, but LogEvent drops events until a
 * constructor has set the active flag. Time stamps are not sent on a timer: LogEvent slips one in
 * ahead of an event when its countdown runs out.
 */
#include "src/core/storage/XEventLog.h"

#include <cstring>

#include "src/core/object/QimAlloc.h"
#include "src/core/storage/QimClock.h"
#include "src/core/storage/XEngineSettings.h"

struct XEventLogState {
    const char* apNames[kMaxEventNames] = {};
    uint32_t uNameCount = 0;
    uint16_t auBuiltIn[6] = {};
    XEventSink* pSink = nullptr;
    uint32_t uCountdown = 100;
    uint32_t uLastTimeStamp = 0;
    bool bActive = false;
    uint32_t uEnable = 1;
    uint32_t uBufferSize = 65536;
    uint32_t uUseHighMemory = 1;
};

namespace {

XEventLogState g_state;

enum BuiltIn { kStart, kEnd, kMarker, kTimeStamp, kOpenBracket, kCloseBracket };

bool IsKnown(uint16_t id) { return id < g_state.uNameCount; }

}  // namespace

XEventLog::XEventLog() : m_pState(&g_state)
{
    g_state.bActive = true;
    g_state.uCountdown = 100;
    g_state.uLastTimeStamp = 0;
    GetEngineSetting("QIM.EventLog.Enable", &g_state.uEnable);
    GetEngineSetting("QIM.EventLog.BufferSize", &g_state.uBufferSize);
    GetEngineSetting("QIM.EventLog.UseHighMemory", &g_state.uUseHighMemory);
    static const char* const s_builtIn[6] = {"EventLog.Start",     "EventLog.End",         "EventLog.Marker",
                                             "EventLog.TimeStamp", "EventLog.OpenBracket", "EventLog.CloseBracket"};
    // The names must be interned before the start event is logged, since LogEvent ignores an id
    // that is not below the name count. A second construction finds the same texts and gets the
    // same ids.
    for (int i = 0; i < 6; ++i) g_state.auBuiltIn[i] = InternName(s_builtIn[i]);
    LogEvent(StartId());
}

XEventLog::~XEventLog()
{
    LogEvent(EndId());
    // Sent straight to the sink, because 0xFFFF is never an interned id and LogEvent would drop
    // it.
    if (m_pState->pSink) m_pState->pSink->Event(0xFFFF, nullptr, 0xDEAD);
}

uint16_t XEventLog::InternName(const char* pName)
{
    if (!pName) return kInvalidEventId;
    // Names are never removed or moved, so an id stays valid once given.
    for (uint32_t i = 0; i < g_state.uNameCount; ++i)
        if (std::strcmp(g_state.apNames[i], pName) == 0) return static_cast<uint16_t>(i);
    if (g_state.uNameCount == kMaxEventNames) return kInvalidEventId;
    g_state.apNames[g_state.uNameCount] = pName;
    return static_cast<uint16_t>(g_state.uNameCount++);
}

uint32_t XEventLog::GetNameCount() { return g_state.uNameCount; }

const char* XEventLog::GetName(uint16_t id) { return IsKnown(id) ? g_state.apNames[id] : nullptr; }

void XEventLog::LogEvent(uint16_t id)
{
    if (!g_state.bActive || !IsKnown(id)) return;
    // Every 100th event tries to send a stamp; if it comes too soon after the last one, the next
    // try is 50 events later.
    if (--g_state.uCountdown == 0) {
        uint32_t now = GetMillisecondsUnsigned();
        // The unsigned difference stays right when the clock wraps: now = 1 after a stamp at
        // 0xFFFFFFFF gives 2 ms, which is too soon.
        if (now - g_state.uLastTimeStamp < 3) {
            g_state.uCountdown = 50;
        } else {
            // The low byte goes first whatever the machine's byte order: 1000 ms (0x3E8) is sent
            // as E8 03 00 00.
            uint8_t bytes[4] = {static_cast<uint8_t>(now), static_cast<uint8_t>(now >> 8),
                                static_cast<uint8_t>(now >> 16), static_cast<uint8_t>(now >> 24)};
            // LogEventData leaves the countdown alone, so sending the stamp cannot start another
            // one.
            LogEventData(TimeStampId(), bytes, 4, nullptr);
            g_state.uCountdown = 100;
            g_state.uLastTimeStamp = now;
        }
    }
    if (g_state.pSink) g_state.pSink->Event(id, nullptr, 0);
}

void XEventLog::LogEventData(uint16_t id, const void* pData, uint32_t length, const char* pText)
{
    // Without its top bit kInvalidEventId becomes 0x7FFF, which is still above the 4096 possible
    // ids and is refused below.
    id &= 0x7FFF;
    if (!g_state.pSink || !IsKnown(id) || (!pData && length)) return;
    if (!pText) {
        g_state.pSink->Event(id, pData, length);
        return;
    }
    size_t textLength = std::strlen(pText);
    int32_t total = QimArrayBytes(uint64_t{length} + textLength, 1);
    auto* block = static_cast<uint8_t*>(QimMalloc(total));
    if (!block) return;
    if (length) std::memcpy(block, pData, length);
    std::memcpy(block + length, pText, textLength);
    g_state.pSink->Event(id, block, static_cast<uint32_t>(total));
    // The block lives only during the Event call, so a sink must copy what it wants to keep.
    QimFree(block);
}

void XEventLog::SetSink(XEventSink* pSink) { g_state.pSink = pSink; }

uint16_t XEventLog::StartId() { return g_state.auBuiltIn[kStart]; }
uint16_t XEventLog::EndId() { return g_state.auBuiltIn[kEnd]; }
uint16_t XEventLog::MarkerId() { return g_state.auBuiltIn[kMarker]; }
uint16_t XEventLog::TimeStampId() { return g_state.auBuiltIn[kTimeStamp]; }
uint16_t XEventLog::OpenBracketId() { return g_state.auBuiltIn[kOpenBracket]; }
uint16_t XEventLog::CloseBracketId() { return g_state.auBuiltIn[kCloseBracket]; }
