// The text forms of numbers and GUIDs in XML object files, independent of the C locale.
// Numbers are read as atoi and atof read them: leading white space, then the longest number
// the text begins with (0 when it begins with none); what follows is ignored. Integers out of
// the target's range saturate at its limits instead of wrapping.
#pragma once
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

#include "QimTypes.h"

// Integers in decimal; floats with 9 (32-bit) or 17 (64-bit) significant digits, as "%.9g"
// and "%.17g" would give them, so that every value reads back exactly.
template <class T>
std::string XmlNumberText(T value)
{
    char text[64];
    std::to_chars_result r;
    if constexpr (std::is_same_v<T, float>)
        r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9);
    else if constexpr (std::is_same_v<T, double>)
        r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
    else
        r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

// The leading integer of the text: its sign and its magnitude (saturated at 2^64 - 1).
struct XmlLeadingInteger {
    bool negative;
    uint64_t magnitude;
};
XmlLeadingInteger XmlParseLeadingInteger(const std::string& text);
float XmlParseFloat32(const std::string& text);
double XmlParseFloat64(const std::string& text);

template <class T>
T XmlParseNumber(const std::string& text)
{
    if constexpr (std::is_same_v<T, float>) {
        return XmlParseFloat32(text);
    } else if constexpr (std::is_same_v<T, double>) {
        return XmlParseFloat64(text);
    } else {
        XmlLeadingInteger n = XmlParseLeadingInteger(text);
        using Limits = std::numeric_limits<T>;
        if (!n.negative) return n.magnitude > uint64_t(Limits::max()) ? Limits::max() : static_cast<T>(n.magnitude);
        if constexpr (std::is_unsigned_v<T>) {
            return T(0);
        } else {
            uint64_t most = uint64_t(-(Limits::min() + 1)) + 1;  // the magnitude of the minimum
            return n.magnitude >= most ? Limits::min() : static_cast<T>(-static_cast<int64_t>(n.magnitude));
        }
    }
}

// Whether the text, after leading white space, begins with a digit or a sign and a digit.
bool XmlBeginsWithNumber(const std::string& text);

// Whether the bytes are UTF-8 text that an XML document can hold: well-formed shortest
// sequences of characters other than the control characters (tab, line feed and carriage
// return allowed), the surrogates, U+FFFE and U+FFFF.
bool XmlIsDocumentText(const char* pText, size_t n);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.
std::string XmlGuidText(const GUID& guid);
// A text with "{" at position 0, "-" at 9, 14, 19 and 24 and "}" at 37 (of at most 127
// characters considered); the hexadecimal digits of each group give its value, any other
// character inside a group is skipped. False for any other text.
bool XmlParseGuid(const std::string& text, GUID* pGuid);
