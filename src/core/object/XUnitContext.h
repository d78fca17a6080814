// A unit's log context: while the unit runs, four event-log streams (message, debug, warning,
// error) over the context streams of the unit's log group, each line prefixed with the unit's
// name left-aligned in 10 characters and " | ". The streams reach the log's context streams
// through fixed forwarders that look the context stream up on every write, so they stay sound
// when logging stops and starts again while the unit runs (lines written while logging is down
// are dropped).
#pragma once
#include "src/core/object/XUnit.h"
#include "src/core/storage/XLog.h"

class XEventLogStream;

// The four log output streams of a context, null until it starts.
class XLogContext {
public:
    // The stream of the given kind, or null while the context is stopped.
    XEventLogStream* GetStream(XLogStreamKind kind) const { return kind <= kLogError ? m_apStreams[kind] : nullptr; }

protected:
    constexpr XLogContext() = default;
    ~XLogContext() = default;
    XEventLogStream* m_apStreams[4] = {};
};

class XUnitContext : public XLogContext, public IXUnitHook {
public:
    constexpr XUnitContext() = default;
    ~XUnitContext() = default;

    // Builds the streams over the group the unit's record names (none while logging is down).
    void Start(XUnitInfo* pUnit) override;
    // Ends the streams and sets them to null.
    void Stop(XUnitInfo* pUnit) override;
};
