// The text forms of numbers and GUIDs in XML object files, independent of the C locale.
// Parsing takes the whole text (no white space, nothing after the number) and refuses values
// outside the target type.
#pragma once
#include <charconv>
#include <cstdint>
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

template <class T>
bool XmlParseNumber(const std::string& text, T* pValue)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    T value{};
    std::from_chars_result r = std::from_chars(begin, end, value);
    if (r.ec != std::errc() || r.ptr != end || begin == end) return false;
    *pValue = value;
    return true;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.
std::string XmlGuidText(const GUID& guid);
// Exactly 38 characters of that form, hexadecimal digits in either case.
bool XmlParseGuid(const std::string& text, GUID* pGuid);
