/*
 * Checks the front-end layout texts with the game's own parser, LayoutBlock, and reports what that
 * parser would silently skip or misread. RunLayoutLint collects the English keys and hands each
 * layout file to LintLayoutText, which splits it as the parser does and walks its blocks through
 * LintState. CheckBlock descends into nested blocks and gathers window ids as it goes; once the
 * text is walked, those ids are held against kLayoutWindows. Whether a line is a key is found by
 * probing the parser with tiny blocks, so these checks follow its key names without a list of
 * their own.
 */
#include "tools/layout/LayoutLint.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>

#include "game/framework/TuningArchive.h"
#include "tools/lang/LanguageSource.h"

// A slot may stand here several times, as 56 does for its three list boxes. A slot named here must
// also have its file, while the others in the range may be absent.
const LayoutWindow kLayoutWindows[] = {
    {45, "MainMenu", LayoutBlock::kScrolledMenu},     {50, "Sound", LayoutBlock::kListBox},
    {56, "SelectChallenge", LayoutBlock::kListBox},   {56, "SelectTeam", LayoutBlock::kListBox},
    {56, "Detail", LayoutBlock::kListBox},            {61, "Difficulty", LayoutBlock::kScrolledMenu},
    {70, "QuickMatchGames", LayoutBlock::kWindowBox},
};
const uint32_t kLayoutWindowCount = static_cast<uint32_t>(std::size(kLayoutWindows));

namespace {

constexpr uint32_t kFirstLayoutSlot = 45, kLastLayoutSlot = 70;

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// False for a path that is no plain file or cannot be read to its end.
bool ReadText(const std::filesystem::path& path, std::string* pBytes)
{
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    // Some platforms open a folder as a stream without complaint, hence the test for a regular
    // file besides the stream's own state.
    if (!std::filesystem::is_regular_file(path, ec) || !in) return false;
    pBytes->assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// The result points into the caller's characters, so it must not outlive them.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The parser's own answers, asked with small texts of one block. A body line that holds no key
// of its block is read as the header of a nested block, so the line with a block name after it
// (one that holds no key name of any block) shows which of the two the parser takes it for.
bool IsKeyLine(LayoutBlock::Type type, const std::string& line)
{
    // If the parser takes the line as a key, the first "}" closes the block and it has no
    // children. If not, "GroupWindow" makes the line a header, and the two "}" close the child and
    // then the block.
    const std::vector<std::string> lines = {LayoutBlock::kTypeNames[type], "{", line + " GroupWindow", "{", "}", "}"};
    LayoutBlock block;
    LayoutBlock::Read(lines, 0, &block);
    return block.children.empty();
}

// Whether the key's value is taken as a text (a label's text key, a box's title, an id) rather
// than read as a number or a flag.
bool IsTextKey(LayoutBlock::Type type, const std::string& key)
{
    // A control character is neither a digit nor part of a key name, so it comes back unchanged
    // only if the parser stored the value as text.
    const std::string marker = "\x01";
    const std::vector<std::string> lines = {LayoutBlock::kTypeNames[type], "{", key + "=" + marker, "}"};
    LayoutBlock block;
    LayoutBlock::Read(lines, 0, &block);
    return block.text == marker || block.id == marker;
}

// lines and english are references to data held by LintLayoutText and its caller, so a LintState
// must not outlive that call.
struct LintState {
    uint32_t uSlot;
    const std::vector<std::string>& lines;
    std::vector<uint32_t> editorLines;  // of each parser line
    const std::set<std::string>& english;
    std::map<std::string, std::pair<LayoutBlock::Type, uint32_t>> ids;  // id -> type, header line
    std::vector<std::string> problems;

    void Problem(uint32_t line, const std::string& what)
    {
        const uint32_t editor = line < editorLines.size() ? editorLines[line] : editorLines.empty() ? 1 : editorLines.back() + 1;
        problems.push_back("slot " + std::to_string(uSlot) + ", line " + std::to_string(editor) + ": " + what);
    }

    void CheckKeyLine(LayoutBlock::Type type, uint32_t i)
    {
        const std::string& line = lines[i];
        const char* const typeName = LayoutBlock::kTypeNames[type];
        const size_t equals = line.find('=');
        const std::string key(Trim(std::string_view(line).substr(0, equals)));
        // CheckBlock has already found a key somewhere in the whole line. If the part before "="
        // is no key by itself, the match depends on what follows it.
        if (!IsKeyLine(type, key)) return Problem(i, "\"" + key + "\" is no key of a " + typeName + "; the line is read by a key its value names");
        if (equals == std::string::npos) return;
        // A value may hold its own key's name ("Text=FEText.Accept"), never another's.
        const std::string_view raw = std::string_view(line).substr(equals + 1);
        std::string value;
        // Replaces each occurrence of the key within the value by a marker byte: for the key
        // "Text", "FEText.Accept" becomes "FE", the marker and ".Accept". Whatever key name is
        // left after that belongs to another key. An empty key must not be searched for, since it
        // matches everywhere and from would never advance.
        for (size_t from = 0;;) {
            const size_t at = key.empty() ? std::string_view::npos : raw.find(key, from);
            value.append(raw.substr(from, at == std::string_view::npos ? at : at - from));
            if (at == std::string_view::npos) break;
            value += '\x01';
            from = at + key.size();
        }
        if (IsKeyLine(type, value))
            return Problem(i, "the value of \"" + key + "\" holds a key name of a " + typeName +
                                  ", and the parser takes the first key it finds anywhere in the line");
        if (IsTextKey(type, key) && !value.empty() && (value[0] == ' ' || value[0] == '\t'))
            Problem(i, "a blank after the \"=\" of \"" + key + "\" would become part of its text");
    }

    // The block whose header is line h (the parser's reading of it in *pBlock): the lines it
    // takes.
    uint32_t CheckBlock(uint32_t h, LayoutBlock* pBlock)
    {
        // Read fills the whole tree under this header and returns the number of lines it took; the
        // loop below walks the same lines again to check them one by one.
        const uint32_t taken = LayoutBlock::Read(lines, h, pBlock);
        const LayoutBlock::Type type = pBlock->eType;
        const char* const typeName = LayoutBlock::kTypeNames[type];
        if (h + 1 < lines.size() && Trim(lines[h + 1]) != "{")
            Problem(h + 1, "the line after a " + std::string(typeName) + " header is to be \"{\" (the parser skips it unread)");
        if (!pBlock->bClosed) Problem(h, "the " + std::string(typeName) + " block has no \"}\", so its window keeps its defaults");
        uint32_t child = 0;
        for (uint32_t i = h + 2; i < h + taken && lines[i].find('}') == std::string::npos;) {
            // Keys are tried before block names because the parser does so; the other order would
            // take a key line that mentions a block name for a nested block.
            if (IsKeyLine(type, lines[i])) {
                CheckKeyLine(type, i++);
            } else if (LayoutBlock::Type nested; LayoutBlock::FindType(lines[i], &nested) && child < pBlock->children.size()) {
                // Children lie in the order of their headers, so child keeps pace with i. The size
                // test above keeps the index within what the parser read.
                i += CheckBlock(i, &pBlock->children[child++]);
            } else {
                if (!Trim(lines[i]).empty())
                    Problem(i, "neither a key of a " + std::string(typeName) + " nor a block: the parser skips it");
                ++i;
            }
        }
        // The text is checked only for a closed block, since a window without its "}" keeps its
        // defaults and its text would not count.
        if (type == LayoutBlock::kStaticText || type == LayoutBlock::kWindowBox || type == LayoutBlock::kListBox) {
            if (pBlock->bClosed && !english.count(pBlock->text))
                Problem(h, "the " + std::string(typeName) + "'s text key \"" + pBlock->text + "\" has no English text");
        }
        // Many windows may share the default id. Nested blocks are entered before the block around
        // them, so if the two share an id, the outer one is reported as the second. An unclosed
        // block enters no id and is therefore also missing when the screens' windows are looked
        // up.
        if (pBlock->bClosed && pBlock->id != "NOT_SET_ID" && !ids.emplace(pBlock->id, std::make_pair(type, h)).second)
            Problem(h, "a second window \"" + pBlock->id + "\"");
        return taken;
    }
};

// The editor's line number of each line the parser keeps: a line break is "\r\n", "\n" or "\r".
std::vector<uint32_t> EditorLines(const std::string& text, const std::vector<std::string>& lines)
{
    std::vector<uint32_t> numbers;
    uint32_t number = 1;
    size_t at = 0;
    for (const std::string& line : lines) {
        // Counts the breaks before each kept line, with "\r\n" as one: the "\r" is passed over and
        // the "\n" counts. In "A\r\n\r\nB" the parser lines A and B get the numbers 1 and 3.
        for (; at < text.size() && IsBreak(text[at]); ++at)
            if (text[at] == '\n' || at + 1 >= text.size() || text[at + 1] != '\n') ++number;
        numbers.push_back(number);
        at += line.size();
    }
    return numbers;
}

}  // namespace

std::vector<std::string> LintLayoutText(uint32_t slot, const std::string& text, const std::set<std::string>& englishKeys)
{
    std::vector<std::string> lines;
    const uint32_t found = LayoutBlock::SplitLines(text.data(), text.size(), &lines);
    LintState s{slot, lines, EditorLines(text, lines), englishKeys, {}, {}};
    // found counts the lines of the text even where the parser keeps fewer. The index kMaxLines
    // lies just past the kept lines, so Problem names the line after the last of them.
    if (found > LayoutBlock::kMaxLines)
        s.Problem(LayoutBlock::kMaxLines, "more than " + std::to_string(LayoutBlock::kMaxLines) +
                                              " lines; the parser reads the first " + std::to_string(LayoutBlock::kMaxLines));
    for (uint32_t cursor = 0; cursor < lines.size();) {
        LayoutBlock::Type type;
        if (LayoutBlock::FindType(lines[cursor], &type)) {
            LayoutBlock block;
            cursor += s.CheckBlock(cursor, &block);
            continue;
        }
        if (!Trim(lines[cursor]).empty()) s.Problem(cursor, "outside any block: the parser skips it");
        ++cursor;
    }
    // This has to wait until the walk is done, because a window may stand in any block of the
    // text, nested ones included.
    for (uint32_t w = 0; w < kLayoutWindowCount; ++w) {
        const LayoutWindow& window = kLayoutWindows[w];
        if (window.uSlot != slot) continue;
        const std::string wanted = LayoutBlock::kTypeNames[window.eType];
        const auto it = s.ids.find(window.pId);
        if (it == s.ids.end())
            s.Problem(lines.empty() ? 0 : static_cast<uint32_t>(lines.size() - 1), "no window \"" + std::string(window.pId) + "\" (a " + wanted +
                                                               "), which its screen looks up");
        else if (it->second.first != window.eType)
            s.Problem(it->second.second, "the window \"" + std::string(window.pId) + "\" is a " +
                                             LayoutBlock::kTypeNames[it->second.first] + "; its screen looks for a " + wanted);
    }
    return s.problems;
}

int RunLayoutLint(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    if (argc != 3 || std::string_view(argv[1]).substr(0, 2) == "--") {
        err << "usage: layoutlint ENGLISH-TSV TUNING-DIR\n"
               "  checks the front-end layout texts of TUNING-DIR with the game's layout reader against\n"
               "  the English texts ENGLISH-TSV and the windows the screens look up in them\n";
        return 2;
    }
    const std::filesystem::path englishFile = argv[1], dir = argv[2];
    std::string bytes;
    if (!ReadText(englishFile, &bytes)) {
        err << "layoutlint: " << englishFile.string() << ": missing or unreadable\n";
        return 1;
    }
    // Only the keys count here; the texts' own faults are the language tool's to report.
    std::vector<std::string> ignored;
    std::set<std::string> english;
    // The range admits all code points, so no text is dropped for lack of a glyph. Lines refused
    // for other reasons still give no key, and a layout that names such a key is reported.
    for (const LanguageText& t : ReadLanguageSource(englishFile.string(), bytes, LanguageCharacters{{{0, 0x10FFFF}}}, &ignored))
        english.insert(t.key);
    bool failed = false;
    uint32_t checked = 0;
    for (uint32_t slot = kFirstLayoutSlot; slot <= kLastLayoutSlot; ++slot) {
        const std::filesystem::path path = dir / kTuningFileNames[slot];
        std::error_code ec;
        bool needed = false;
        for (uint32_t w = 0; w < kLayoutWindowCount; ++w) needed = needed || kLayoutWindows[w].uSlot == slot;
        // An absent file is passed over unless a screen looks up a window in it; in that case
        // ReadText fails and the run with it.
        if (!std::filesystem::exists(path, ec) && !needed) continue;
        if (!ReadText(path, &bytes)) {
            err << "layoutlint: " << path.string() << ": slot " << slot << ": missing or unreadable\n";
            failed = true;
            continue;
        }
        for (const std::string& p : LintLayoutText(slot, bytes, english)) {
            err << "layoutlint: " << path.string() << ": " << p << "\n";
            // The loop carries on after a fault, so one run lists the problems of all the slots;
            // the exit code is decided after the last one.
            failed = true;
        }
        ++checked;
    }
    if (failed) return 1;
    out << "layoutlint: " << checked << " layout texts\n";
    return 0;
}
