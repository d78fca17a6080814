/*
 * Reads arbitrary bytes as a language source and aborts when a result breaks a property that must
 * hold for any input, so no expected output is needed. The texts and problems of the first read
 * feed all later steps: the checks of each text, the checks of each problem against the lines that
 * gave a text, a second read and the comparison with a two-key English.
 */
#include "tests/tools/lang/LanguageSourceFuzzInput.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tools/lang/LanguageSource.h"

namespace {

// Unlike assert, this check stays in a build with NDEBUG.
void Expect(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

void RunLanguageSourceFuzzInput(const uint8_t* pData, size_t size)
{
    const LanguageCharacters font{{{0x20, 0x7E}, {0xA0, 0x17F}, {0x2013, 0x2014}, {0x2190, 0x2193}}};
    const std::string bytes(reinterpret_cast<const char*>(pData), size);
    std::vector<std::string> problems;
    const std::vector<LanguageText> texts = ReadLanguageSource("fuzz.tsv", bytes, font, &problems);
    std::set<std::string> keys;
    std::set<unsigned> lines;
    for (const LanguageText& t : texts) {
        Expect(!t.key.empty() && !t.text.empty());
        // The second member is false for a key already in the set, so a repeated key aborts.
        Expect(keys.insert(t.key).second);
        Expect(t.text.find('\t') == std::string::npos && t.text.find('\r') == std::string::npos);
        for (const std::string& token : LanguageTokens(t.text)) Expect(token.size() >= 3 && token.front() == '%');
        lines.insert(t.line);
    }
    for (const std::string& p : problems) {
        Expect(p.rfind("fuzz.tsv:", 0) == 0);
        // A line with its own problem gave no text (the tutorial checks name lines that did).
        const unsigned line = static_cast<unsigned>(std::strtoul(p.c_str() + 9, nullptr, 10));
        // 9 is the length of "fuzz.tsv:", so "fuzz.tsv:12: ..." gives 12; a problem without a
        // number gives 0 and aborts here.
        Expect(line >= 1);
        if (p.find("tutorial") == std::string::npos) Expect(!lines.count(line));
    }
    // Read again, the same texts and problems.
    std::vector<std::string> again;
    Expect(ReadLanguageSource("fuzz.tsv", bytes, font, &again).size() == texts.size() && again == problems);

    std::vector<std::string> english;
    const std::vector<LanguageText> base =
        ReadLanguageSource("en.tsv", "A\tAlpha %PellumName%\nB\tBeta\n", font, &english);
    Expect(english.empty() && base.size() == 2);
    std::vector<std::string> compared, missing;
    CompareWithEnglish("fuzz.tsv", texts, base, &compared, &missing);
    Expect(missing.size() <= 2);
    for (const std::string& p : compared) Expect(p.rfind("fuzz.tsv:", 0) == 0);
}
