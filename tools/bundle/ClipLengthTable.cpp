/*
 * Reads a CSV text into a map keyed by model and clip and keeps track of which rows were asked
 * for. Parse comes first; Find then marks each row it returns, and FirstUnmatched reports what is
 * left over, so its answer means something only once the lookups are done. A Parse that fails
 * leaves the rows before the bad line in the map.
 */
#include "tools/bundle/ClipLengthTable.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

constexpr char kHeader[] = "model,clip,frames,length";

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (char c : line)
        if (c == ',')
            fields.emplace_back();
        else
            fields.back().push_back(c);
    return fields;
}

// A plain decimal number: digits with at most one point, nothing else.
bool Decimal(const std::string& s, double* pOut)
{
    // The character set keeps out signs, spaces, exponents, hex, inf and nan, which strtod would
    // take. It lets "1.2.3" and "." through; the end check below refuses those, as strtod stops
    // early.
    if (s.empty() || s.size() > 32 || s.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    *pOut = std::strtod(s.c_str(), &end);
    return errno == 0 && end == s.c_str() + s.size() && std::isfinite(*pOut);
}

}  // namespace

bool ClipLengthTable::Parse(const std::string& text, std::string* pError)
{
    m_rows.clear();
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string at = "line " + std::to_string(number) + ": ";
        if (number == 1) {
            if (line != kHeader) {
                *pError = at + "the header is not \"" + kHeader + "\"";
                return false;
            }
            continue;
        }
        if (line.empty()) continue;
        const std::vector<std::string> f = Fields(line);
        Row row;
        row.line = number;
        double frames = 0;
        // A trailing comma gives an empty last field, so "Crate,CrateBob,32," counts as four
        // fields here and is refused at the length instead.
        if (f.size() != 4 || f[0].empty() || f[1].empty() || f[0].size() > 255 || f[1].size() > 255) {
            *pError = at + "not a row of a model, a clip, frames and a length";
            return false;
        }
        if (!Decimal(f[2], &frames) || frames != std::floor(frames) || frames < 1 || frames > 65535) {
            *pError = at + "the frames are not a whole number from 1 to 65535";
            return false;
        }
        if (!Decimal(f[3], &row.length) || !(row.length > 0)) {
            *pError = at + "the length is not a number of seconds above 0";
            return false;
        }
        row.frames = static_cast<uint32_t>(frames);
        if (!m_rows.emplace(std::make_pair(f[0], f[1]), row).second) {
            *pError = at + "model \"" + f[0] + "\" clip \"" + f[1] + "\" has an earlier row";
            return false;
        }
    }
    return true;
}

ClipLengthTable::Row* ClipLengthTable::Find(const std::string& model, const std::string& clip)
{
    auto it = m_rows.find({model, clip});
    if (it == m_rows.end()) return nullptr;
    it->second.matched = true;
    return &it->second;
}

const ClipLengthTable::Row* ClipLengthTable::FirstUnmatched(std::string* pModel, std::string* pClip) const
{
    const Row* first = nullptr;
    // The map runs in order of model and clip, so the line numbers decide which row comes first in
    // the text.
    for (const auto& [key, row] : m_rows)
        if (!row.matched && (!first || row.line < first->line)) {
            first = &row;
            *pModel = key.first;
            *pClip = key.second;
        }
    return first;
}
