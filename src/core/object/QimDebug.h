// Error and debug hooks: the error-report callback, the debug-output line writer and the
// numbered profiling events.
#pragma once
#include <cstdint>

#include "src/core/object/QimTypes.h"

// Called with every reported error; none is installed by default.
using QimErrorReportCallback = void (*)(const char* pMessage, HRESULT code);
// Installs the error-report callback (null removes it); returns the previous one.
QimErrorReportCallback SetErrorReportCallback(QimErrorReportCallback pfnCallback);
// Hands the message and the code to the error-report callback when one is installed.
void QimReportError(const char* pMessage, HRESULT code);

// Prints the text to standard output ("%s") while the debug-output flag is set. The flag
// starts set. Safe to call from several threads.
void WriteDebugOutput(const char* pText);
// Formats into a 512-byte buffer (longer text is cut) and writes it as WriteDebugOutput does.
void WriteDebugOutputF(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
bool IsDebugOutputEnabled();
void SetDebugOutputEnabled(bool enabled);

// Receives the debug output in place of standard output while installed (tests capture the
// log this way). Returns the previous hook; null restores standard output.
using QimDebugOutputHook = void (*)(const char* pText, void* pContext);
struct QimDebugOutputTarget {
    QimDebugOutputHook pfnHook;
    void* pContext;
};
QimDebugOutputTarget SetDebugOutputHook(QimDebugOutputTarget target);

// A named event of the profiler; each construction takes the next number of one
// process-wide counter (the first event is number 0).
struct ProfileEvent {
    explicit ProfileEvent(const char* pName);
    const char* pName;
    uint32_t uNumber;
};
