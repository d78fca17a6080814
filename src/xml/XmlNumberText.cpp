#include "XmlNumberText.h"

#include <cstdio>

std::string XmlGuidText(const GUID& g)
{
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

bool XmlParseGuid(const std::string& text, GUID* pGuid)
{
    if (text.size() != 38 || text[0] != '{' || text[37] != '}') return false;
    uint8_t nibbles[32];
    uint32_t n = 0;
    for (size_t i = 1; i < 37; ++i) {
        char c = text[i];
        bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash != (c == '-')) return false;
        if (dash) continue;
        if (c >= '0' && c <= '9') nibbles[n++] = static_cast<uint8_t>(c - '0');
        else if (c >= 'a' && c <= 'f') nibbles[n++] = static_cast<uint8_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') nibbles[n++] = static_cast<uint8_t>(c - 'A' + 10);
        else return false;
    }
    auto hex = [&](uint32_t from, uint32_t count) {
        uint32_t v = 0;
        for (uint32_t i = 0; i < count; ++i) v = v << 4 | nibbles[from + i];
        return v;
    };
    GUID g;
    g.Data1 = hex(0, 8);
    g.Data2 = static_cast<uint16_t>(hex(8, 4));
    g.Data3 = static_cast<uint16_t>(hex(12, 4));
    for (uint32_t i = 0; i < 8; ++i) g.Data4[i] = static_cast<uint8_t>(hex(16 + 2 * i, 2));
    *pGuid = g;
    return true;
}
