/*
 * Formats through vsnprintf; a null or zero-sized buffer is returned untouched, and a formatting
 * error leaves an empty text.
 */
#include "src/core/text/FormatString.h"

#include <cstdarg>
#include <cstdio>

char* FormatString(char* pBuffer, size_t size, const char* pFormat, ...)
{
    if (!pBuffer || size == 0) return pBuffer;
    pBuffer[0] = '\0';
    va_list args;
    va_start(args, pFormat);
    int n = std::vsnprintf(pBuffer, size, pFormat, args);
    va_end(args);
    if (n < 0) pBuffer[0] = '\0';
    return pBuffer;
}
