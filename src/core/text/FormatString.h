// printf-style formatting into a caller's fixed buffer.
#pragma once
#include <cstddef>

// Formats into the buffer of the given size (always NUL-terminated; longer text is cut)
// and returns the buffer.
char* FormatString(char* pBuffer, size_t size, const char* pFormat, ...) __attribute__((format(printf, 3, 4)));
