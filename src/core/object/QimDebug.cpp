/*
 * Routes error reports to a replaceable callback, and debug text to a replaceable hook or standard
 * output. The single-value settings are atomics, while the hook and its context are read and
 * swapped under one mutex.
 */
#include "src/core/object/QimDebug.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

std::atomic<QimErrorReportCallback> s_pfnErrorReport{nullptr};
std::atomic<bool> s_bDebugOutput{true};
std::atomic<uint32_t> s_uProfileCounter{0};

// The hook and its context change together, so they sit behind one lock.
std::mutex& HookMutex()
{
    static std::mutex* s_pMutex = new std::mutex;  // lives for the whole run
    return *s_pMutex;
}
QimDebugOutputTarget s_hook = {nullptr, nullptr};

}  // namespace

QimErrorReportCallback SetErrorReportCallback(QimErrorReportCallback pfnCallback)
{
    return s_pfnErrorReport.exchange(pfnCallback);
}

void QimReportError(const char* pMessage, HRESULT code)
{
    // One load serves both the test and the call, so a removal on another thread in between cannot
    // lead to a call through null.
    if (QimErrorReportCallback pfn = s_pfnErrorReport.load()) pfn(pMessage, code);
}

void WriteDebugOutput(const char* pText)
{
    if (!s_bDebugOutput.load() || !pText) return;
    // Held during the hook call too, so the hook must not call WriteDebugOutput or
    // SetDebugOutputHook: the mutex is not recursive.
    std::lock_guard<std::mutex> lock(HookMutex());
    if (s_hook.pfnHook)
        s_hook.pfnHook(pText, s_hook.pContext);
    else
        std::printf("%s", pText);
}

void WriteDebugOutputF(const char* pFormat, ...)
{
    char text[512];
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(text, sizeof text, pFormat, args);
    va_end(args);
    WriteDebugOutput(text);
}

bool IsDebugOutputEnabled() { return s_bDebugOutput.load(); }

void SetDebugOutputEnabled(bool enabled) { s_bDebugOutput.store(enabled); }

QimDebugOutputTarget SetDebugOutputHook(QimDebugOutputTarget target)
{
    std::lock_guard<std::mutex> lock(HookMutex());
    QimDebugOutputTarget previous = s_hook;
    s_hook = target;
    return previous;
}

// Keeps only the pointer, so the name must outlive the event.
ProfileEvent::ProfileEvent(const char* name) : pName(name), uNumber(s_uProfileCounter.fetch_add(1)) {}
