#include "src/core/text/LeadingNumber.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <string>
#include <system_error>

namespace {

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipSpace(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    return i;
}

// The C locale, so that a program's locale never changes what a text means.
locale_t CLocale()
{
    static locale_t s_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return s_locale;
}

}  // namespace

LeadingInteger ParseLeadingInteger(std::string_view text)
{
    size_t i = SkipSpace(text);
    LeadingInteger n{false, 0};
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) n.negative = text[i++] == '-';
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
        n.magnitude = n.magnitude > (UINT64_MAX - digit) / 10 ? UINT64_MAX : n.magnitude * 10 + digit;
    }
    return n;
}

// Plain decimal numbers (what the writers write, and nearly everything people write) are read
// by from_chars, which rounds them exactly as strtod does and is many times faster. The rest
// goes to strtod: a '+', hexadecimal, infinity and NaN, a text that begins with no number, and
// a value out of range (strtod's infinity or zero). strtod needs a terminated text: the view is
// copied (numbers are short).
template <class T>
T ParseLeadingFloat(std::string_view text, T (*pfnStrto)(const char*, char**, locale_t))
{
    const char* first = text.data() + SkipSpace(text);
    const char* last = text.data() + text.size();
    const char* p = first < last && *first == '-' ? first + 1 : first;
    bool plain = p < last && (IsDigit(*p) || *p == '.') && !(p + 1 < last && p[0] == '0' && (p[1] | 0x20) == 'x');
    T value;
    if (plain && std::from_chars(first, last, value, std::chars_format::general).ec == std::errc()) return value;
    return pfnStrto(std::string(text).c_str(), nullptr, CLocale());
}

float ParseLeadingFloat32(std::string_view text) { return ParseLeadingFloat<float>(text, &strtof_l); }

double ParseLeadingFloat64(std::string_view text) { return ParseLeadingFloat<double>(text, &strtod_l); }

bool BeginsWithNumber(std::string_view text)
{
    size_t i = SkipSpace(text);
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    return i < text.size() && IsDigit(text[i]);
}
