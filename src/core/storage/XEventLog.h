// The event log: a compact trace of numbered, named events with optional data, handed to an
// event sink (such as a profiler connection) when one is installed. The program's entry point
// keeps one XEventLog alive around the engine's whole life.
#pragma once
#include <cstdint>

// Receives every event; Event(0xFFFF, null, 0xDEAD) ends the stream.
struct XEventSink {
    virtual void Event(uint16_t id, const void* pData, uint32_t length) = 0;

protected:
    ~XEventSink() = default;
};

constexpr uint32_t kMaxEventNames = 4096;
constexpr uint16_t kInvalidEventId = 0xFFFF;  // a name the full table refused; logging it does nothing

class XEventLog {
public:
    // Marks the log active, reads its settings, interns the built-in names and logs
    // "EventLog.Start". The time-stamp countdown starts again at 100.
    XEventLog();
    // Logs "EventLog.End" and ends the sink's stream.
    ~XEventLog();
    XEventLog(const XEventLog&) = delete;
    XEventLog& operator=(const XEventLog&) = delete;

    // The id of a name (texts compared exactly); a new name is stored, not copied, so it must
    // be a static text. Past 4096 names: kInvalidEventId.
    static uint16_t InternName(const char* pName);
    static uint32_t GetNameCount();
    static const char* GetName(uint16_t id);

    // Counts down to the next time stamp, then sends the event to the sink.
    static void LogEvent(uint16_t id);
    // Sends the data followed by the text's characters (without the terminating zero).
    static void LogEventData(uint16_t id, const void* pData, uint32_t length, const char* pText);

    // Whether the guard words around the state pointer are as construction left them.
    bool IsIntact() const { return m_uGuard0 == 0xBEEF1024u && m_uGuard1 == 0xDEAFBABEu && m_uGuard2 == 0x98761234u; }

    // Installs the sink (null removes it); none is installed by the engine itself.
    static void SetSink(XEventSink* pSink);

    // Ids of the built-in events.
    static uint16_t StartId();
    static uint16_t EndId();
    static uint16_t MarkerId();
    static uint16_t TimeStampId();
    static uint16_t OpenBracketId();
    static uint16_t CloseBracketId();

private:
    uint32_t m_uGuard0 = 0xBEEF1024u;
    uint32_t m_uGuard1 = 0xDEAFBABEu;
    struct XEventLogState* m_pState;
    uint32_t m_uGuard2 = 0x98761234u;
};
