/*
 * Checks whether bytes can stand in an XML document, and converts GUIDs to and from their braced
 * text form. The functions keep no state and do not depend on each other, except that parsing uses
 * the digit helper.
 */
#include "src/xml/XmlNumberText.h"

#include <cstdio>

namespace {

// Returns -1 for a character that is no hexadecimal digit, which XmlParseGuid uses to pass over
// it.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool XmlIsDocumentText(const char* pText, size_t n)
{
    const auto* p = reinterpret_cast<const unsigned char*>(pText);
    for (size_t i = 0; i < n;) {
        uint32_t c = p[i];
        // The lead byte gives the sequence length; 0 marks a byte that cannot start one, such as a
        // stray continuation byte.
        size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || n - i < length) return false;
        // Keeps the payload bits of the lead byte: 5, 4 or 3 for lengths 2, 3 and 4. For C3 A9, C3
        // leaves 3, and 3 << 6 | 0x29 gives U+00E9.
        if (length > 1) c &= 0x3F >> (length - 1);
        for (size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            c = c << 6 | (p[i + k] & 0x3F);
        }
        // Smallest code point that needs each length, indexed by length; C0 80 decodes to 0, below
        // 0x80, and is refused.
        static const uint32_t s_least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (length > 1 && c < s_least[length]) return false;  // an overlong form
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

std::string XmlGuidText(const GUID& g)
{
    // The text takes 38 characters and a terminating zero.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

bool XmlParseGuid(const std::string& whole, GUID* pGuid)
{
    std::string text = whole.substr(0, 127);
    if (text.size() < 38 || text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' ||
        text[24] != '-' || text[37] != '}')
        return false;
    // Both bounds are inclusive. A skipped character adds no digit, so "1G" reads as 1.
    auto hex = [&](size_t from, size_t to) {
        uint32_t v = 0;
        for (size_t i = from; i <= to; ++i)
            if (int d = HexDigit(text[i]); d >= 0) v = v << 4 | static_cast<uint32_t>(d);
        return v;
    };
    GUID g;
    g.Data1 = hex(1, 8);
    g.Data2 = static_cast<uint16_t>(hex(10, 13));
    g.Data3 = static_cast<uint16_t>(hex(15, 18));
    g.Data4[0] = static_cast<uint8_t>(hex(20, 21));
    g.Data4[1] = static_cast<uint8_t>(hex(22, 23));
    for (size_t i = 0; i < 6; ++i) g.Data4[2 + i] = static_cast<uint8_t>(hex(25 + 2 * i, 26 + 2 * i));
    *pGuid = g;
    return true;
}
