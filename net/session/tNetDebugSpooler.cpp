/*
 * Formats debug text printf-style; Log passes its arguments to the virtual LogV, so overriding
 * LogV redirects both.
 */
#include "net/session/tNetDebugSpooler.h"

#include <cstdio>

void tNetDebugSpooler::Log(const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    LogV(pFormat, args);
    va_end(args);
}

void tNetDebugSpooler::LogV(const char* pFormat, va_list args) { std::vprintf(pFormat, args); }
