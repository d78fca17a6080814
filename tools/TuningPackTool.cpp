/*
 * Checks a folder of tuning texts and packs them into one archive. RunTuningPackTool reads the
 * texts in slot order, passes each to LintTuningText and prints every problem before it gives up,
 * so one run shows all that is wrong. Only when no text failed is the archive built, written to a
 * temporary file and renamed over the target. The position in the list of texts is the slot
 * number, which also decides the rules a text is checked by.
 */
#include "tools/TuningPackTool.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "game/framework/PersonalityKeys.h"
#include "game/framework/TuningArchive.h"

namespace {

constexpr unsigned kMaxLayoutLines = 512;

bool ReadWhole(const std::filesystem::path& path, std::string* pText)
{
    std::error_code ec;
    // Refuses folders, which some platforms would open and read as nothing. An empty file is
    // accepted and gives an empty text.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    *pText = s.str();
    return in.good() || in.eof();
}

// The lines as the game's parser sees them: runs between carriage returns and line feeds,
// numbered as an editor numbers them.
template <class Fn>
void ForEachLine(const std::string& text, Fn&& fn)
{
    unsigned number = 1;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        fn(number, std::string_view(text).substr(pos, end - pos));
        pos = end;
        if (pos < text.size() && text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
        if (pos < text.size()) {
            ++pos;
            ++number;
        }
    }
}

}  // namespace

std::vector<std::string> LintTuningText(unsigned slot, const std::string& text)
{
    std::vector<std::string> problems;
    auto problem = [&](unsigned line, const std::string& what) {
        problems.push_back("line " + std::to_string(line) + ": " + what);
    };
    // Layout texts have no keys to check, only a limit on their lines, empty ones included.
    if (!IsKeyValueTuningFile(slot)) {
        unsigned lines = 0;
        ForEachLine(text, [&](unsigned, std::string_view) { ++lines; });
        if (lines > kMaxLayoutLines) problem(lines, "more than " + std::to_string(kMaxLayoutLines) + " lines");
        return problems;
    }
    // A personality knows only its own keys, each given once: the game's parser would take a
    // misspelt key as no key at all, and fill a repeated one into the next element.
    std::map<std::string, unsigned, std::less<>> seen;
    ForEachLine(text, [&](unsigned n, std::string_view line) {
        if (line.empty() || line[0] == '/') return;
        const size_t eq = line.find('=');  // the first one: a value may hold more
        if (eq == std::string_view::npos) return problem(n, "neither a comment nor \"Key = value\"");
        // The length tests come first and keep the indices inside the line. They also rule out an
        // empty key or value. In "Speed = 5" the sign is at 6, with blanks at 5 and 7 and other
        // characters at 4 and 8.
        const bool spaced = eq >= 2 && line[eq - 1] == ' ' && line[eq - 2] != ' ' && eq + 2 < line.size() &&
                            line[eq + 1] == ' ' && line[eq + 2] != ' ';
        if (!spaced) return problem(n, "write the key, \" = \" and the value with one space on each side");
        if (line[0] == ' ' || line[0] == '\t') return problem(n, "the key starts with white space");
        if (line.find('\t') != std::string_view::npos) return problem(n, "a tab character");
        if (!IsPersonalitySlot(slot)) return;
        const std::string key(line.substr(0, eq - 1));
        if (!IsPersonalityKey(key)) return problem(n, "\"" + key + "\" is no key of a computer personality");
        // On a repeated key emplace keeps the old entry, so the message can name the line that
        // gave the key first.
        const auto [it, added] = seen.emplace(key, n);
        if (!added) problem(n, "\"" + key + "\" again (first on line " + std::to_string(it->second) + ")");
    });
    return problems;
}

int RunTuningPackTool(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    const bool allowMissing = argc == 4 && std::string_view(argv[1]) == "--allow-missing";
    const bool options = argc > 1 && std::string_view(argv[1]).substr(0, 2) == "--";
    // With three arguments in all, a first one beginning with "--" is taken for an unknown option,
    // not for a folder.
    if (allowMissing ? argc != 4 : argc != 3 || options) {
        err << "usage: txtpack [--allow-missing] DIR OUT\n"
               "  packs the 73 tuning and layout texts of DIR into the tuning archive OUT;\n"
               "  --allow-missing packs a missing text as an empty one (its readers keep their defaults)\n";
        return 2;
    }
    const std::filesystem::path dir = argv[argc - 2], target = argv[argc - 1];
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) {
        err << "txtpack: " << target.string() << ": is a folder, not an archive to write\n";
        return 1;
    }
    // Starts with an empty text in every slot, so a skipped missing file keeps its place and later
    // slots do not shift.
    std::vector<std::string> texts(kTuningFileCount);
    bool failed = false;
    unsigned missing = 0;
    for (unsigned i = 0; i < kTuningFileCount; ++i) {
        const std::filesystem::path path = dir / kTuningFileNames[i];
        if (allowMissing && !std::filesystem::exists(path)) {
            ++missing;
            continue;
        }
        if (!ReadWhole(path, &texts[i])) {
            err << "txtpack: " << path.string() << ": missing or unreadable\n";
            failed = true;
            continue;
        }
        for (const std::string& p : LintTuningText(i, texts[i])) {
            err << "txtpack: " << path.string() << ": " << p << "\n";
            failed = true;
        }
    }
    if (failed) return 1;
    if (missing) out << "txtpack: " << missing << " missing texts packed empty\n";
    const std::vector<uint8_t> archive = BuildTuningArchive(texts);
    // Written beside the target and renamed over it, so no half-written archive is ever left.
    const std::filesystem::path temporary = target.string() + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
        // Flushed before the test, since a full disk may show only when buffered bytes are written
        // out.
        file.flush();
        if (!file) {
            err << "txtpack: " << target.string() << ": cannot be written\n";
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return 1;
        }
    }
    // The block above has closed the stream by now; some platforms refuse to rename an open file.
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        err << "txtpack: " << target.string() << ": " << ec.message() << "\n";
        std::filesystem::remove(temporary, ec);
        return 1;
    }
    out << "txtpack: " << target.string() << ": " << kTuningFileCount << " files, " << archive.size() << " bytes\n";
    return 0;
}
