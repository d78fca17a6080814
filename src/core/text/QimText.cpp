/*
 * Converts numbers with to_chars and from_chars, which ignore the locale, and compares texts by
 * folding ASCII letters alone. Parsing first narrows the text with Trim, then demands that the
 * number fill what remains.
 */
#include "src/core/text/QimText.h"

#include <charconv>
#include <cstring>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The text without the spaces around it, as [first, last).
bool Trim(const char* pText, const char** pFirst, const char** pLast)
{
    if (!pText) return false;
    const char* first = pText;
    while (IsSpace(*first)) ++first;
    const char* last = first + std::strlen(first);
    while (last > first && IsSpace(last[-1])) --last;
    *pFirst = first;
    *pLast = last;
    // False for a null, empty or all-space text, so after true the caller may read *first.
    return first != last;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool QimTextEqualNoCase(const char* a, const char* b)
{
    if (!a || !b) return a == b;
    // Stops at the first difference or at the end of a. A shorter b ends the loop too, since its
    // NUL differs from a's character, so neither text is read past its end.
    for (; *a && AsciiLower(*a) == AsciiLower(*b); ++a, ++b) {
    }
    return AsciiLower(*a) == AsciiLower(*b);
}

template <std::integral T>
size_t QimFormatNumber(char (&buffer)[kQimNumberTextSize], T value)
{
    auto r = std::to_chars(buffer, buffer + kQimNumberTextSize - 1, value);
    *r.ptr = '\0';
    return static_cast<size_t>(r.ptr - buffer);
}

size_t QimFormatNumber(char (&buffer)[kQimNumberTextSize], double value, int precision)
{
    if (precision < 0) precision = 0;
    if (precision > 30) precision = 30;
    // to_chars writes no NUL, so one byte is held back for it. The longest double needs a sign,
    // 309 digits, a point and 30 decimals: 341 characters, which fit.
    auto r = std::to_chars(buffer, buffer + kQimNumberTextSize - 1, value, std::chars_format::fixed, precision);
    *r.ptr = '\0';
    return static_cast<size_t>(r.ptr - buffer);
}

template <class T>
bool QimParseNumber(const char* pText, T* pValue)
{
    const char *first, *last;
    if (!Trim(pText, &first, &last)) return false;
    // from_chars takes a minus sign but no plus sign.
    if (*first == '+') {
        ++first;
        // Without this check "+-5" would be read as -5, since from_chars accepts the minus left
        // after the plus.
        if (first == last || *first == '-' || *first == '+') return false;
    }
    T value{};
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(first, last, value, std::chars_format::general);
    else
        r = std::from_chars(first, last, value, 10);
    // Stopping early is a failure as well: "12x" leaves r.ptr at the 'x'. For uint8_t, "300" fails
    // through r.ec.
    if (r.ec != std::errc() || r.ptr != last) return false;
    *pValue = value;
    return true;
}

// The templates are defined in this source file, so a type used elsewhere must be instantiated
// here to link.
#define QIM_NUMBER_TEXT(T)                                              \
    template size_t QimFormatNumber<T>(char(&)[kQimNumberTextSize], T); \
    template bool QimParseNumber<T>(const char*, T*);
QIM_NUMBER_TEXT(int8_t)
QIM_NUMBER_TEXT(uint8_t)
QIM_NUMBER_TEXT(int16_t)
QIM_NUMBER_TEXT(uint16_t)
QIM_NUMBER_TEXT(int32_t)
QIM_NUMBER_TEXT(uint32_t)
QIM_NUMBER_TEXT(int64_t)
QIM_NUMBER_TEXT(uint64_t)
#undef QIM_NUMBER_TEXT
template bool QimParseNumber<float>(const char*, float*);
template bool QimParseNumber<double>(const char*, double*);
