/*
 * Feeds small sources to ReadLanguageSource and CompareWithEnglish and compares keys, texts, line
 * numbers and problem messages word for word. Reading comes first, because the comparison takes
 * the texts of two reads. The reader appends its problems to the caller's list, and a changed
 * wording, position or order of the messages fails these tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/lang/LanguageSource.h"

namespace {

// ASCII, Latin-1 and the arrows, as the game's font holds them.
const LanguageCharacters kFont{{{0x20, 0x7E}, {0xA0, 0xFF}, {0x2190, 0x2193}}};

// Drops the texts and keeps the problems; the file name is only the label in front of each
// message, as the bytes come from the caller.
std::vector<std::string> Problems(const std::string& bytes)
{
    std::vector<std::string> problems;
    ReadLanguageSource("en.tsv", bytes, kFont, &problems);
    return problems;
}

TEST(LanguageSource, ReadsKeysTextsBreaksAndTokens)
{
    std::vector<std::string> problems;
    const auto texts = ReadLanguageSource("en.tsv",
                                          "# a comment\n\n"
                                          "Com.Boo\tOne\\ntwo \\\\ three\n"
                                          "Menu.Weapon.Ninja Rope\tSwing, %PellumName%! \xE2\x86\x90 %Text.ButtonCross%.\n"
                                          "Last\tno line break at the end",
                                          kFont, &problems);
    // The message is evaluated only when the expectation fails, that is when there is a
    // problems[0] to print.
    EXPECT_TRUE(problems.empty()) << problems[0];
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].key, "Com.Boo");
    // The source holds a backslash and an "n", which become one line feed, and two backslashes,
    // which become one.
    EXPECT_EQ(texts[0].text, "One\ntwo \\ three");
    EXPECT_EQ(texts[0].line, 3u);
    EXPECT_EQ(texts[1].key, "Menu.Weapon.Ninja Rope");
    EXPECT_EQ(texts[1].text, "Swing, %PellumName%! \xE2\x86\x90 %Text.ButtonCross%.");
    EXPECT_EQ(texts[2].line, 5u);
    EXPECT_EQ(LanguageTokens(texts[1].text), (std::vector<std::string>{"%PellumName%", "%Text.ButtonCross%"}));
}

TEST(LanguageSource, BadTextsNameFileLineAndKey)
{
    // Byte positions count from 1 and include the key and the tab: in the first case "B" is byte
    // 1, the tab 2, "bad " 3 to 6 and the broken sequence starts at 7. A sequence cut off by the
    // end of the line is also reported at its first byte.
    const struct {
        const char* bytes;
        const char* problem;
    } cases[] = {
        {"A\tok\nB\tbad \xC3(", "en.tsv:2: B: invalid UTF-8 at byte 7 of the line"},
        {"B\tcut \xE2\x86", "en.tsv:1: B: invalid UTF-8 at byte 7 of the line"},
        {"B\t\xC0\xAF", "en.tsv:1: B: invalid UTF-8 at byte 3 of the line"},            // overlong '/'
        {"B\t\xED\xA0\x80", "en.tsv:1: B: invalid UTF-8 at byte 3 of the line"},        // a surrogate
        {"A\tone\ttwo", "en.tsv:1: A: a tab in the text"},
        {"A\tfirst line\nsecond line", "en.tsv:2: no tab between key and text (a line break in a text is written \\n)"},
        {"A\tdos\r\n", "en.tsv:1: A: a carriage return in the text"},
        {"A\tx\nA\ty", "en.tsv:2: A: a second text for the key (the first is on line 1)"},
        {"A\t%Bogus% here", "en.tsv:1: A: \"%Bogus%\" is neither a button token nor a parameter"},
        {"A\t%Text.ButtonCros%", "en.tsv:1: A: \"%Text.ButtonCros%\" is neither a button token nor a parameter"},
        {"A\t%PellumName%%TeamName%",
         "en.tsv:1: A: two tokens side by side (the character after a token is copied as it stands)"},
        {"A\t50% off", "en.tsv:1: A: a percent sign that opens no token"},
        {"A\t\xE4\xB8\x80", "en.tsv:1: A: the character U+4E00 is not in the game's font"},
        {"A\t\x01", "en.tsv:1: A: the character U+0001 is not in the game's font"},
        {"A\t\xF0\x9F\x98\x80", "en.tsv:1: A: the character U+1F600 is not in the game's font"},
        {"A\tsay \\t", "en.tsv:1: A: a backslash that is neither \\n nor \\\\"},
        {"A\ttrailing \\", "en.tsv:1: A: a backslash that is neither \\n nor \\\\"},
        {"A\t", "en.tsv:1: A: an empty text (the game takes an empty text for a missing one)"},
        {"\ttext", "en.tsv:1: the key \"\" is empty, holds other than printable ASCII or starts or ends with a space"},
        {" A\ttext", "en.tsv:1: the key \" A\" is empty, holds other than printable ASCII or starts or ends with a space"},
        {"TUTText.9.0\ta\nTUTText.9.2\tc", "en.tsv:2: TUTText.9.2: tutorial 9 has no text 1, so it never loads this one"},
        {"TUTText.9.1\tb", "en.tsv:1: TUTText.9.1: tutorial 9 has no text 0, so it never loads this one"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> problems = Problems(c.bytes);
        // Each source has to give exactly one problem, so a fault may not set off a second
        // message. The check is an ASSERT because the next line reads problems[0].
        ASSERT_EQ(problems.size(), 1u) << c.bytes;
        EXPECT_EQ(problems[0], c.problem) << c.bytes;
    }
}

TEST(LanguageSource, ATutorialHoldsAtMost37Texts)
{
    std::string bytes;
    for (int i = 0; i < 37; ++i) bytes += "TUTText.4." + std::to_string(i) + "\tstep\n";
    EXPECT_TRUE(Problems(bytes).empty());
    bytes += "TUTText.4.37\tone too many\n";
    EXPECT_EQ(Problems(bytes), std::vector<std::string>{"en.tsv:38: TUTText.4.37: a tutorial holds at most 37 texts"});
}

TEST(LanguageSource, TranslationsKeepEnglishKeysAndPlaceholders)
{
    std::vector<std::string> problems;
    // "A" has the same placeholders in another order, which is allowed, while "B" gains one that
    // English lacks. "D" is unknown to English, and "C" is absent from the French.
    const auto english = ReadLanguageSource("en.tsv", "A\t%PellumName% and %TeamName%\nB\tplain\nC\tgone", kFont, &problems);
    const auto french =
        ReadLanguageSource("fr.tsv", "A\t%TeamName% et %PellumName%\nB\t%num%\nD\tnew", kFont, &problems);
    ASSERT_TRUE(problems.empty());
    std::vector<std::string> missing;
    // The comparison adds to the list asserted empty above, so the list then holds its findings
    // alone. A missing key goes to a list of its own, as the bare key without file or line.
    CompareWithEnglish("fr.tsv", french, english, &problems, &missing);
    EXPECT_EQ(problems, (std::vector<std::string>{"fr.tsv:2: B: its placeholders differ from English's",
                                                  "fr.tsv:3: D: a key English does not have"}));
    EXPECT_EQ(missing, std::vector<std::string>{"C"});
}

}  // namespace
