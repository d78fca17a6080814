// The bytes of a tuning archive written by hand as the format gives them: the count word, an
// offset and size pair a text, then the texts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline std::string HandArchive(const std::vector<std::string>& texts, uint32_t countWord)
{
    auto word = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    std::string table = word(countWord), data;
    for (const std::string& t : texts) {
        table += word(static_cast<uint32_t>(data.size())) + word(static_cast<uint32_t>(t.size()));
        data += t;
    }
    return table + data;
}
