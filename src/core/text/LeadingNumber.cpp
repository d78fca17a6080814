#include "LeadingNumber.h"

#include <locale.h>
#include <stdlib.h>

#include <string>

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

// strtod needs a terminated text: the view is copied (numbers are short).
float ParseLeadingFloat32(std::string_view text) { return strtof_l(std::string(text).c_str(), nullptr, CLocale()); }

double ParseLeadingFloat64(std::string_view text) { return strtod_l(std::string(text).c_str(), nullptr, CLocale()); }

bool BeginsWithNumber(std::string_view text)
{
    size_t i = SkipSpace(text);
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    return i < text.size() && IsDigit(text[i]);
}
