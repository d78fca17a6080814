/*
 * Turns command and settings text into the form the program reads, and settings entries back into
 * lines. FilterCommandText makes one pass from left to right, in which only quotes outside
 * comments switch the quoted state. ParseSettingsKey and FormatSettingsLine are counterparts: a
 * disabled "/W" is written as "//W", which parses back to the same entry.
 */
#include "src/qimhelp/CommandText.h"

namespace QimHelp {

namespace {

// The plain space is left out, so runs of spaces are copied unchanged.
bool IsLineSpace(char c) { return c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string FilterCommandText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool quoted = false;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (IsLineSpace(c)) {
            if (!out.empty() && out.back() != ' ') out += ' ';
            ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            i += 2;
            // Both scans stop at the ending character without consuming it, so the main loop still
            // sees the closing quote and leaves the quoted state.
            if (quoted) {
                while (i < n && text[i] != '"') ++i;
            } else {
                // Quotes inside the comment hide white space from its end.
                bool inner = false;
                for (; i < n; ++i) {
                    if (text[i] == '"') inner = !inner;
                    else if (!inner && (text[i] == ' ' || IsLineSpace(text[i]))) break;
                }
            }
        } else {
            if (c == '"') quoted = !quoted;
            out += c;
            ++i;
        }
    }
    return out;
}

SettingsEntry ParseSettingsKey(std::string_view text)
{
    std::string plain;
    for (char c : text)
        if (c != '"') plain += c;
    SettingsEntry entry;
    size_t slashes = 0;
    while (slashes < plain.size() && plain[slashes] == '/') ++slashes;
    entry.bDisabled = slashes >= 2;
    if (slashes == plain.size()) return entry;  // only slashes: an empty key
    // Keeps one slash: for "//W:1" start is 1 and the colon is at 3, giving the key "/W" and the
    // value "1".
    const size_t start = slashes ? slashes - 1 : 0;
    const size_t colon = plain.find(':', start);
    if (colon == std::string::npos) {
        entry.key = XString(plain.c_str() + start, static_cast<int>(plain.size() - start));
    } else {
        entry.key = XString(plain.c_str() + start, static_cast<int>(colon - start));
        entry.value = XString(plain.c_str() + colon + 1, static_cast<int>(plain.size() - colon - 1));
    }
    return entry;
}

std::string FormatSettingsLine(const SettingsEntry& entry)
{
    std::string line = entry.bDisabled ? "/" : "";
    line += entry.key.c_str();
    if (entry.value.GetLength()) {
        line += ':';
        line += entry.value.c_str();
    }
    if (line.find(' ') != std::string::npos) line = '"' + line + '"';
    return line + "\r\n";
}

}  // namespace QimHelp
