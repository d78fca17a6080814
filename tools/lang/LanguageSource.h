// The language tool's sources: one text of "key<TAB>text" lines per language
// ("content/text/en.tsv" ...), '#' lines and empty lines aside. A line break in a text is
// written as the two characters backslash and n, a backslash as two backslashes. Every text
// is checked against what the game can show and what the text manager does with it: valid
// UTF-8 in characters the game's font holds, and percent signs only in tokens the text manager
// or its callers fill (a button key or a parameter name between two percent signs), never two
// tokens side by side, since the character after a token is copied as it stands.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct LanguageText {
    std::string key;
    std::string text;  // with its line breaks in place
    unsigned line = 0;
};

// The characters a text may use: the font's code-point ranges (inclusive) and the line break.
struct LanguageCharacters {
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    bool Holds(uint32_t c) const;
};

// The parameter names the game's callers fill, without their percent signs.
extern const char* const kLanguageParameterNames[];
extern const unsigned kLanguageParameterCount;
// The most texts one tutorial holds ("TUTText.<n>.0" on, without a gap).
constexpr unsigned kMaxTutorialTexts = 37;

// Reads a source. Each problem is one line "FILE:LINE: KEY: what" (without the key where the
// line has none); the texts are those of the lines without problems, in line order.
std::vector<LanguageText> ReadLanguageSource(const std::string& file, const std::string& bytes,
                                             const LanguageCharacters& characters,
                                             std::vector<std::string>* pProblems);

// The tokens of a text, each with its percent signs, in the order they stand.
std::vector<std::string> LanguageTokens(const std::string& text);

// A translation against English: its keys that English lacks and its texts whose tokens differ
// from English's are problems; English keys it lacks are listed in *pMissing.
void CompareWithEnglish(const std::string& file, const std::vector<LanguageText>& texts,
                        const std::vector<LanguageText>& english, std::vector<std::string>* pProblems,
                        std::vector<std::string>* pMissing);
