// A sink of the network library's debug text: both log operations print to standard output.
#pragma once
#include <cstdarg>

class tNetDebugSpooler {
public:
    virtual ~tNetDebugSpooler() = default;
    virtual void Log(const char* pFormat, ...);
    virtual void LogV(const char* pFormat, va_list args);
    virtual void Flush() {}
};
