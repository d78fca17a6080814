// The strings of a binary object file being written: each distinct text once, numbered in
// order of first registration; the empty string is index 0 from the start. Texts are
// compared byte-wise (strcmp), which is also the order in which the file stores them.
#pragma once
#include <cstring>
#include <map>

#include "src/core/text/XString.h"

class XBinaryStringTable {
public:
    struct TextLess {
        bool operator()(const XString& a, const XString& b) const { return std::strcmp(a.c_str(), b.c_str()) < 0; }
    };
    using Map = std::map<XString, uint32_t, TextLess>;

    XBinaryStringTable() { m_map.emplace(XString(), 0); }

    // The index of the text, registering it with the next index when it is new.
    uint32_t Register(const XString& text)
    {
        auto [it, added] = m_map.emplace(text, m_uNextIndex);
        if (added) ++m_uNextIndex;
        return it->second;
    }
    uint32_t GetCount() const { return m_uNextIndex; }
    // In strcmp order.
    const Map& GetMap() const { return m_map; }

private:
    Map m_map;
    uint32_t m_uNextIndex = 1;
};
