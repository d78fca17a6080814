// The text forms of numbers and GUIDs in XML object files, independent of the C locale.
#pragma once
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

#include "src/core/object/QimTypes.h"
#include "src/core/text/LeadingNumber.h"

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

// Numbers are read with ParseLeadingNumber (LeadingNumber.h), as atoi and atof read them.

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
