// The front-end layout lint: the shipped layouts read as they are meant and hold the windows
// their screens look up; each fault of a small text fails with its slot, line and reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "game/framework/TuningArchive.h"
#include "tests/support/StorageTestFolders.h"
#include "tools/layout/LayoutLint.h"
#include "tools/lang/LanguageSource.h"

namespace {

namespace fs = std::filesystem;

// The macro has to be a string literal, since the compiler joins it to "/tuning".
const fs::path kTuning = QIM_CONTENT_SOURCE_DIR "/tuning";

// A file that cannot be opened reads as an empty string, so its absence shows only in what the
// caller then expects of the text.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The character range covers all of Unicode, so no text is refused here for a character the game's
// font lacks. The layouts are linted against the keys alone.
std::set<std::string> EnglishKeys()
{
    std::vector<std::string> problems;
    std::set<std::string> keys;
    for (const LanguageText& t : ReadLanguageSource("en.tsv", Read(QIM_CONTENT_SOURCE_DIR "/text/en.tsv"),
                                                    LanguageCharacters{{{0, 0x10FFFF}}}, &problems))
        keys.insert(t.key);
    // Comparing with an empty list, instead of asking whether the list is empty, prints the
    // problems when the check fails.
    EXPECT_EQ(problems, std::vector<std::string>{});
    return keys;
}

// A block as the parser read it: type, id, text key, position and size, then its children.
std::string Describe(const LayoutBlock& b)
{
    // The stream's default format writes a whole number without a decimal point, so a width of 300
    // reads "300" in the expected strings.
    std::ostringstream s;
    s << LayoutBlock::kTypeNames[b.eType] << " " << b.id;
    if (b.eType == LayoutBlock::kStaticText || b.eType == LayoutBlock::kWindowBox || b.eType == LayoutBlock::kListBox)
        s << " \"" << b.text << "\"";
    s << " (" << b.fX << "," << b.fY << ")";
    // Sizes are printed just for the types named here, so the expectations say nothing of the size
    // of any other type.
    if (b.eType == LayoutBlock::kWindowBox || b.eType == LayoutBlock::kListBox) s << " " << b.fWidth << "x" << b.fHeight;
    if (b.eType == LayoutBlock::kScrolledMenu) s << " h" << b.fHeight;
    if (!b.bClosed) s << " unclosed";
    // Each child is described the same way inside brackets, so nesting shows: a menu in a box
    // reads "WindowBox ... [ScrolledMenu ...]".
    for (const LayoutBlock& c : b.children) s << " [" << Describe(c) << "]";
    return s.str();
}

// Walks the text from block to block as the parser does and describes the top-level ones; children
// appear within their parent's description.
std::vector<std::string> Blocks(const std::string& text)
{
    std::vector<std::string> lines, blocks;
    LayoutBlock::SplitLines(text.data(), text.size(), &lines);
    for (uint32_t cursor = 0; cursor < lines.size();) {
        LayoutBlock block;
        LayoutBlock::Type type;
        // The line is tested before Read, which moves the cursor on. Read is called for a line
        // that is no header too, because its return value is what takes the cursor past that line;
        // only the description is left out.
        const bool header = LayoutBlock::FindType(lines[cursor], &type);
        cursor += LayoutBlock::Read(lines, cursor, &block);
        if (header) blocks.push_back(Describe(block));
    }
    return blocks;
}

TEST(LayoutLint, TheShippedLayoutsReadAsMeantAndPassTheLint)
{
    // A file of the slots 45 to 70 that is not in this map must not exist, so a new layout needs
    // an entry here.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"FrontEnd/StartScreen.txt", {"ScrolledMenu MainMenu (0,-24) h96"}},
        {"FrontEnd/Options.txt", {"StaticText OptionsTitle \"Text.Options\" (0,-104)"}},
        {"FrontEnd/OptionsSoundGFX.txt", {"ListBox Sound \"FEText.SoundTitle\" (0,10) 300x110"}},
        {"FrontEnd/Challenges.txt",
         {"ListBox SelectTeam \"FEText.Team\" (0,72) 440x40", "ListBox SelectChallenge \"FEText.Challenge\" (0,16) 440x40",
          "ListBox Detail \"FEText.Opponents\" (-40,-58) 340x76"}},
        {"FrontEnd/QuickGame.txt",
         {"WindowBox DifficultyBox \"FEText.QuickGame\" (0,6) 300x140 [ScrolledMenu Difficulty (0,0) h110]"}},
        {"FrontEnd/WifiQuickMatch.txt", {"WindowBox QuickMatchGames \"FEText.QuickMatch\" (0,0) 150x75"}},
    };
    const std::set<std::string> english = EnglishKeys();
    for (uint32_t slot = 45; slot <= 70; ++slot) {
        const std::string name = kTuningFileNames[slot];
        SCOPED_TRACE(name);
        const auto it = expected.find(name);
        if (it == expected.end()) {
            EXPECT_FALSE(fs::exists(kTuning / name)) << "no screen builds from this slot, so it stays empty";
            continue;
        }
        const std::string text = Read(kTuning / name);
        // The two checks complement each other: the lint finds lines the parser would skip or
        // misread, while the description catches a position or size that is well formed but not
        // the intended one.
        EXPECT_EQ(Blocks(text), it->second);
        EXPECT_EQ(LintLayoutText(slot, text, english), std::vector<std::string>{});
    }
}

TEST(LayoutLint, TheScreensLookUpTheseWindows)
{
    // The vectors are compared in order, so the rows of kLayoutWindows have to stand in this order
    // too, the three of slot 56 included.
    const std::vector<std::tuple<uint32_t, std::string, LayoutBlock::Type>> expected = {
        {45, "MainMenu", LayoutBlock::kScrolledMenu},    {50, "Sound", LayoutBlock::kListBox},
        {56, "SelectChallenge", LayoutBlock::kListBox},  {56, "SelectTeam", LayoutBlock::kListBox},
        {56, "Detail", LayoutBlock::kListBox},           {61, "Difficulty", LayoutBlock::kScrolledMenu},
        {70, "QuickMatchGames", LayoutBlock::kWindowBox},
    };
    std::vector<std::tuple<uint32_t, std::string, LayoutBlock::Type>> table;
    for (uint32_t w = 0; w < kLayoutWindowCount; ++w)
        table.emplace_back(kLayoutWindows[w].uSlot, kLayoutWindows[w].pId, kLayoutWindows[w].eType);
    EXPECT_EQ(table, expected);
    // The table names slots by number alone. These checks tie each number to its file, so an entry
    // inserted earlier in kTuningFileNames fails here.
    EXPECT_STREQ(kTuningFileNames[45], "FrontEnd/StartScreen.txt");
    EXPECT_STREQ(kTuningFileNames[50], "FrontEnd/OptionsSoundGFX.txt");
    EXPECT_STREQ(kTuningFileNames[56], "FrontEnd/Challenges.txt");
    EXPECT_STREQ(kTuningFileNames[61], "FrontEnd/QuickGame.txt");
    EXPECT_STREQ(kTuningFileNames[70], "FrontEnd/WifiQuickMatch.txt");
}

TEST(LayoutLint, EachFaultNamesItsSlotLineAndReason)
{
    std::string long_text = "GroupWindow\n{\n";
    for (int i = 0; i < 510; ++i) long_text += "PositionX=1\n";
    long_text += "}\n";
    // Slot 46 has no window that a screen looks up, so its cases show their own faults alone,
    // while slot 45 needs "MainMenu". In the first case the value "FEText.Accept" contains "Text",
    // itself a key of a StaticText. The blank after "Title=" counts twice, since the key with its
    // blank has no English text either.
    const struct {
        uint32_t slot;
        std::string text;
        std::vector<std::string> problems;
    } cases[] = {
        {46, "StaticText\n{\nId=FEText.Accept\nText=FEText.Accept\n}\n",
         {"slot 46, line 3: the value of \"Id\" holds a key name of a StaticText, and the parser takes the first key it "
          "finds anywhere in the line"}},
        {46, "StaticText\n{\nX=FEText.Accept\nText=FEText.Accept\n}\n",
         {"slot 46, line 3: \"X\" is no key of a StaticText; the line is read by a key its value names"}},
        {46, "GroupWindow\n{\nId=Box\n", {"slot 46, line 1: the GroupWindow block has no \"}\", so its window keeps its defaults"}},
        {46, long_text,
         {"slot 46, line 513: more than 512 lines; the parser reads the first 512",
          "slot 46, line 1: the GroupWindow block has no \"}\", so its window keeps its defaults"}},
        {45, "GroupWindow\n{\nId=Other\n}\n", {"slot 45, line 4: no window \"MainMenu\" (a ScrolledMenu), which its screen looks up"}},
        {45, "GroupWindow\n{\nId=MainMenu\n}\n",
         {"slot 45, line 1: the window \"MainMenu\" is a GroupWindow; its screen looks for a ScrolledMenu"}},
        {46, "StaticText\n{\nText=FEText.Nowhere\n}\n",
         {"slot 46, line 1: the StaticText's text key \"FEText.Nowhere\" has no English text"}},
        {46, "ListBox\n{\nTitle= FEText.Accept\n}\n",
         {"slot 46, line 3: a blank after the \"=\" of \"Title\" would become part of its text",
          "slot 46, line 1: the ListBox's text key \" FEText.Accept\" has no English text"}},
        {46, "GroupWindow\nId=Box\nPositionX=3\n}\n",
         {"slot 46, line 2: the line after a GroupWindow header is to be \"{\" (the parser skips it unread)"}},
        {46, "}\nGroupWindow\n{\n}\n", {"slot 46, line 1: outside any block: the parser skips it"}},
        // Lines counted as an editor counts them, blank lines and carriage returns included.
        {46, "\r\n\r\nGroupWindow\r\n{\r\n\r\nPostionX=3\r\n}",
         {"slot 46, line 6: neither a key of a GroupWindow nor a block: the parser skips it"}},
        {46, "WindowBox\n{\nTitle=FEText.Accept\nGroupWindow\n{\nId=A\n}\nGroupWindow\n{\nId=A\n}\n}\n",
         {"slot 46, line 8: a second window \"A\""}},
    };
    for (const auto& c : cases) {
        // Cuts the trace of the long text to 60 characters; substr gives a shorter text whole.
        SCOPED_TRACE(c.text.substr(0, 60));
        EXPECT_EQ(LintLayoutText(c.slot, c.text, {"FEText.Accept"}), c.problems);
    }
}

// Runs the program's entry point in this process. The arguments are taken by value because the
// argv pointers must lead to writable strings, which live in args until the call returns.
int RunLint(std::vector<std::string> args, std::string* pOut, std::string* pErr)
{
    args.insert(args.begin(), "layoutlint");
    // The pointers are taken after the program name is inserted, since the insertion may move the
    // strings. No null pointer closes the list, so argc alone marks its end.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    const int rc = RunLayoutLint(static_cast<int>(argv.size()), argv.data(), out, err);
    *pOut = out.str();
    *pErr = err.str();
    return rc;
}

TEST(LayoutLint, TheProgramChecksEveryLayoutOfTheFolderAndFailsAMissingOne)
{
    const std::string english = QIM_CONTENT_SOURCE_DIR "/text/en.tsv";
    std::string out, err;
    EXPECT_EQ(RunLint({english, kTuning.string()}, &out, &err), 0) << err;
    // Six is the number of layouts in the map of the first test, so a new layout changes this line
    // as well.
    EXPECT_EQ(out, "layoutlint: 6 layout texts\n");
    // The exit codes differ: 0 when all layouts pass, 1 when a layout is at fault, 2 when the
    // arguments are wrong.
    EXPECT_EQ(RunLint({english}, &out, &err), 2);
    EXPECT_NE(err.find("usage: layoutlint ENGLISH-TSV TUNING-DIR"), std::string::npos);

    // A copy without the main menu's layout and with a faulty options layout.
    StorageTestFolders folders;
    const fs::path copy = folders.Game() + "/tuning";
    fs::copy(kTuning, copy, fs::copy_options::recursive);
    fs::remove(copy / "FrontEnd/StartScreen.txt");
    StorageTestFolders::WriteFile((copy / "FrontEnd/Options.txt").string(), "StaticText\n{\nText=FEText.Nowhere\n}\n");
    // One run reports both faults in slot order, so a missing file does not end the checking, and
    // the count on the normal output is left out once something failed.
    EXPECT_EQ(RunLint({english, copy.string()}, &out, &err), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "layoutlint: " + (copy / "FrontEnd/StartScreen.txt").string() + ": slot 45: missing or unreadable\n" +
                       "layoutlint: " + (copy / "FrontEnd/Options.txt").string() +
                       ": slot 46, line 1: the StaticText's text key \"FEText.Nowhere\" has no English text\n");
}

}  // namespace
