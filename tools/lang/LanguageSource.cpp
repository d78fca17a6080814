/*
 * Parses the text sources line by line and checks each text against the font and the token rules
 * of the text manager. ReadLanguageSource decodes the escapes and the UTF-8, passes the finished
 * text to TokenProblem, and at the end looks for gaps in the numbered tutorial texts.
 * CompareWithEnglish then sets a parsed translation against parsed English, using LanguageTokens
 * to compare their placeholders. Faults are appended to a list the caller owns, so one run can
 * report many of them.
 */
#include "tools/lang/LanguageSource.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <string_view>

#include "game/framework/TextMan.h"

// IsKnownToken compares whole names with case, so "%Name%" does not pass for "name".
const char* const kLanguageParameterNames[] = {
    "num",         "name",   "Quantity", "TeamName", "PellumName", "PlayerName", "Player1Name",
    "Player2Name", "Weapon", "Utility",  "Winner",   "Loser",      "Date",       "Size",
};
const unsigned kLanguageParameterCount = sizeof(kLanguageParameterNames) / sizeof(kLanguageParameterNames[0]);

bool LanguageCharacters::Holds(uint32_t c) const
{
    if (c == '\n') return true;
    for (auto [first, last] : ranges)
        if (c >= first && c <= last) return true;
    return false;
}

namespace {

// The next code point of strict UTF-8 (no overlong forms, no surrogates, at most U+10FFFF),
// or false at a byte that starts none.
bool DecodeUtf8(std::string_view s, size_t* pPos, uint32_t* pCode)
{
    // Plain char may be signed; without the cast a byte from 0x80 up could turn negative and miss
    // the lead-byte tests.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t lead = byte(*pPos);
    unsigned extra;
    // least is the smallest code point that needs this many bytes. The bytes C0 AF decode to 0x2F,
    // which is below 0x80, so that overlong form is refused.
    uint32_t code, least;
    if (lead < 0x80) {
        *pCode = lead;
        ++*pPos;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, code = lead & 0x07, least = 0x10000;
    } else {
        return false;
    }
    if (*pPos + extra >= s.size()) return false;  // cut short by the end of the line
    for (unsigned i = 1; i <= extra; ++i) {
        if ((byte(*pPos + i) & 0xC0) != 0x80) return false;
        // Each following byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC, the euro
        // sign.
        code = code << 6 | (byte(*pPos + i) & 0x3F);
    }
    // *pPos moves only on success, so after a refusal the caller's position still stands at the
    // lead byte.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    *pCode = code;
    *pPos += extra + 1;
    return true;
}

bool IsKnownToken(std::string_view name)
{
    for (const char* key : TextMan::kButtonKeys)
        if (name == key) return true;
    for (unsigned i = 0; i < kLanguageParameterCount; ++i)
        if (name == kLanguageParameterNames[i]) return true;
    return false;
}

// The first problem of a text's tokens, or empty.
std::string TokenProblem(const std::string& text)
{
    size_t pos = 0;
    while ((pos = text.find('%', pos)) != std::string::npos) {
        const size_t close = text.find('%', pos + 1);
        if (close == std::string::npos) return "a percent sign that opens no token";
        const std::string name = text.substr(pos + 1, close - pos - 1);
        if (!IsKnownToken(name)) return "\"%" + name + "%\" is neither a button token nor a parameter";
        // "%name%%num%" is refused here, while "%name% %num%" passes because a space stands
        // between the tokens.
        if (close + 1 < text.size() && text[close + 1] == '%')
            return "two tokens side by side (the character after a token is copied as it stands)";
        pos = close + 1;
    }
    return {};
}

// The tutorial number and text index of a "TUTText.<n>.<i>" key, or false.
bool TutorialIndex(std::string_view key, unsigned* pTutorial, unsigned* pIndex)
{
    constexpr std::string_view kPrefix = "TUTText.";
    if (key.substr(0, kPrefix.size()) != kPrefix) return false;
    key.remove_prefix(kPrefix.size());
    const size_t dot = key.find('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view a = key.substr(0, dot), b = key.substr(dot + 1);
    // One to four digits and nothing else, so "TUTText.3.12" gives 3 and 12. "TUTText.1.2.3" is
    // refused because "2.3" is not read to its end; such a key is then treated as an ordinary one.
    auto number = [](std::string_view s, unsigned* pOut) {
        if (s.empty() || s.size() > 4) return false;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *pOut);
        return ec == std::errc() && end == s.data() + s.size();
    };
    return number(a, pTutorial) && number(b, pIndex);
}

}  // namespace

std::vector<LanguageText> ReadLanguageSource(const std::string& file, const std::string& bytes,
                                             const LanguageCharacters& characters,
                                             std::vector<std::string>* pProblems)
{
    std::vector<LanguageText> texts;
    std::map<std::string, unsigned, std::less<>> lineOf;
    auto problem = [&](unsigned line, std::string_view key, const std::string& what) {
        std::string p = file + ":" + std::to_string(line) + ": ";
        if (!key.empty()) p += std::string(key) + ": ";
        pProblems->push_back(p + what);
    };
    unsigned number = 0;
    for (size_t pos = 0; pos < bytes.size();) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        const std::string_view line = std::string_view(bytes).substr(pos, end - pos);
        pos = end + 1;
        // Skipped lines count too, so the number agrees with what an editor shows. A last line
        // without a line break is still read, and pos then lies past the end and stops the loop.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            problem(number, {}, "no tab between key and text (a line break in a text is written \\n)");
            continue;
        }
        const std::string_view key = line.substr(0, tab), raw = line.substr(tab + 1);
        bool keyOk = !key.empty() && key.front() != ' ' && key.back() != ' ';
        for (char c : key) keyOk = keyOk && c >= ' ' && c < 0x7F;
        if (!keyOk) {
            problem(number, {}, "the key \"" + std::string(key) +
                                    "\" is empty, holds other than printable ASCII or starts or ends with a space");
            continue;
        }
        std::string text, what;
        // The first fault ends the scan, so a line yields at most one problem.
        for (size_t i = 0; i < raw.size() && what.empty();) {
            const char c = raw[i];
            if (c == '\t') {
                what = "a tab in the text";
            } else if (c == '\r') {
                // Lines are cut at '\n' alone, so a source saved with CRLF line ends is caught
                // here.
                what = "a carriage return in the text";
            } else if (c == '\\') {
                // A backslash at the very end of the line gets '\0' as its partner and so falls
                // into the error case.
                const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
                if (next == 'n') text += '\n';
                else if (next == '\\') text += '\\';
                else what = "a backslash that is neither \\n nor \\\\";
                i += 2;
            } else {
                uint32_t code = 0;
                const size_t start = i;
                if (!DecodeUtf8(raw, &i, &code)) {
                    // The position counts bytes of the whole line from 1: with a three-byte key,
                    // tab is 3, and a fault at the text's first byte is reported as byte 5.
                    what = "invalid UTF-8 at byte " + std::to_string(tab + 1 + start + 1) + " of the line";
                } else if (!characters.Holds(code) || code < ' ') {
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "U+%04X", code);
                    what = std::string("the character ") + hex + " is not in the game's font";
                } else {
                    // The source bytes are copied as they stand; code serves only the checks.
                    text.append(raw.substr(start, i - start));
                }
            }
        }
        if (what.empty() && text.empty()) what = "an empty text (the game takes an empty text for a missing one)";
        if (what.empty()) what = TokenProblem(text);
        if (!what.empty()) {
            problem(number, key, what);
            continue;
        }
        // Only a line that passed the checks above claims its key. If the first line for a key is
        // faulty and a later one is good, the later one is taken and not called a second text.
        const auto [it, added] = lineOf.emplace(std::string(key), number);
        if (!added) {
            problem(number, key, "a second text for the key (the first is on line " + std::to_string(it->second) + ")");
            continue;
        }
        texts.push_back({std::string(key), std::move(text), number});
    }
    // Each tutorial loads its texts from index 0 until the first one missing.
    std::map<unsigned, std::vector<std::pair<unsigned, const LanguageText*>>> tutorials;
    // The map keeps pointers into texts, so texts must not grow or be reordered from here on.
    for (const LanguageText& t : texts) {
        unsigned tutorial = 0, index = 0;
        if (TutorialIndex(t.key, &tutorial, &index)) tutorials[tutorial].push_back({index, &t});
    }
    for (auto& [tutorial, indices] : tutorials) {
        std::sort(indices.begin(), indices.end());
        for (unsigned n = 0; n < indices.size(); ++n) {
            const LanguageText& t = *indices[n].second;
            // After sorting, position n must hold index n. Indices 0, 1 and 3 fail at n = 2, with
            // text 3 reported because text 2 is absent; the break leaves it at one problem for
            // that tutorial.
            if (indices[n].first != n) {
                problem(t.line, t.key, "tutorial " + std::to_string(tutorial) + " has no text " + std::to_string(n) +
                                           ", so it never loads this one");
                break;
            }
            // n counts from 0, so this is reached at the 38th text.
            if (n == kMaxTutorialTexts) {
                problem(t.line, t.key, "a tutorial holds at most " + std::to_string(kMaxTutorialTexts) + " texts");
                break;
            }
        }
    }
    return texts;
}

std::vector<std::string> LanguageTokens(const std::string& text)
{
    std::vector<std::string> tokens;
    size_t pos = 0;
    while ((pos = text.find('%', pos)) != std::string::npos) {
        const size_t close = text.find('%', pos + 1);
        // An unpaired percent sign ends the scan, and the tokens before it are kept.
        if (close == std::string::npos) break;
        tokens.push_back(text.substr(pos, close - pos + 1));
        pos = close + 1;
    }
    return tokens;
}

void CompareWithEnglish(const std::string& file, const std::vector<LanguageText>& texts,
                        const std::vector<LanguageText>& english, std::vector<std::string>* pProblems,
                        std::vector<std::string>* pMissing)
{
    std::map<std::string_view, const LanguageText*> ours, theirs;
    for (const LanguageText& t : texts) ours[t.key] = &t;
    for (const LanguageText& t : english) theirs[t.key] = &t;
    for (const LanguageText& t : texts) {
        const auto found = theirs.find(t.key);
        const std::string where = file + ":" + std::to_string(t.line) + ": " + t.key + ": ";
        if (found == theirs.end()) {
            // An English line that was refused gives no key, so its translations are reported here
            // as well.
            pProblems->push_back(where + "a key English does not have");
            continue;
        }
        std::vector<std::string> a = LanguageTokens(t.text), b = LanguageTokens(found->second->text);
        // Sorting lets a translation put its tokens in another order, but repeats still count: a
        // token used twice here and once in English is a difference.
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b) pProblems->push_back(where + "its placeholders differ from English's");
    }
    for (const LanguageText& t : english)
        if (!ours.count(t.key)) pMissing->push_back(t.key);
}
