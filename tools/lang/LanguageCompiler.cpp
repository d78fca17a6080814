/*
 * Turns the text sources of the built languages into the banks the text manager loads.
 * RunLanguageCompiler reads the font, then English, then the other languages, and gathers the
 * faults of the texts in one list; no bank is written while that list holds a line. WriteBanks
 * then saves one language at a time through a data-resource manager of its own, and WriteManifest
 * records the result last. English has to stay first in kBuiltLanguages, since the others are
 * copied from it or compared with it.
 */
#include "tools/lang/LanguageCompiler.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/TextMan.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/core/storage/XEngineSettings.h"
#include "src/core/storage/XFileFolders.h"
#include "tools/FontCompiler.h"
#include "tools/lang/LanguageSource.h"

// uRow indexes TextMan::kLanguageTables and is not the position in this array: row 6 has no entry,
// so Dutch is row 7 at position 6. RunLanguageCompiler keeps its texts by position.
const LanguageRow kBuiltLanguages[kBuiltLanguageCount] = {
    {0, "en", "English"}, {1, "fr", "French"},  {2, "es", "Spanish"}, {3, "de", "German"},
    {4, "it", "Italian"}, {5, "ko", "Korean"},  {7, "nl", "Dutch"},
};

namespace {

constexpr std::string_view kDataAlias = "data:/";

bool ReadWhole(const std::filesystem::path& path, std::string* pBytes)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    *pBytes = s.str();
    return !in.bad();
}

// The table's path below the game folder ("data:/Language/English.qim" gives
// "Language/English.qim").
std::string GameFolderPath(const char* pPath) { return std::string(std::string_view(pPath).substr(kDataAlias.size())); }

// Writes the banks of one language: each key into the table holding fewer bytes so far, in
// key order, then both groups saved by the data-resource manager.
bool WriteBanks(const LanguageRow& row, const std::vector<LanguageText>& texts, const std::filesystem::path& outDir,
                std::ostream& err)
{
    XDataResourceManager* drm =
        XDataResourceManager::CreateWithLimits(static_cast<uint32_t>(texts.size()) * 2 + 16, 1);
    if (!drm) {
        err << "langc: no memory for the data-resource manager\n";
        return false;
    }
    size_t bytes[2] = {0, 0};
    bool ok = true;
    for (const LanguageText& t : texts) {
        // A tie goes to the game group. Entries of 30, 10 and 15 bytes go to the game group (30),
        // the front end (10) and the front end again (25).
        const uint8_t group = bytes[1] < bytes[0] ? TextMan::kFrontEndGroup : TextMan::kGameGroup;
        bytes[group] += t.key.size() + t.text.size();
        // A key that fails does not end the loop, so each one is named; the cleared ok then keeps
        // both banks from being saved.
        if (QIM_FAILED(drm->RegisterString(t.key.c_str(), t.text.c_str(), group, 0))) {
            err << "langc: " << row.pName << ": " << t.key << ": not registered\n";
            ok = false;
        }
    }
    // SaveBank gets a path without the output folder, so the writable folder is pointed at outDir
    // for both saves and put back afterwards. A return between here and the end would leave that
    // setting changed and the manager unreleased.
    const std::string writable = GetWritableFolder();
    SetWritableFolder(outDir.string());
    for (uint8_t group : {TextMan::kGameGroup, TextMan::kFrontEndGroup}) {
        const std::string path = GameFolderPath(TextMan::kLanguageTables[row.uRow][group]);
        std::error_code ec;
        std::filesystem::create_directories((outDir / path).parent_path(), ec);
        // Once ok is false nothing more is saved, and S_OK stands in for the result so that no
        // further message appears. A failed game bank thus also holds back the front end's.
        const HRESULT hr = ok ? drm->SaveBank(path.c_str(), group, kDataBankFlag) : S_OK;
        if (QIM_FAILED(hr)) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
            err << "langc: " << (outDir / path).string() << ": not written (" << code << ")\n";
            ok = false;
        }
    }
    SetWritableFolder(writable);
    drm->Release();
    return ok;
}

bool WriteManifest(const std::filesystem::path& path, const std::string& text, std::ostream& err)
{
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        // Buffered bytes can fail as late as when they are handed to the system, so the stream is
        // flushed before its state is tested.
        file.flush();
        if (!file) {
            err << "langc: " << path.string() << ": cannot be written\n";
            return false;
        }
    }
    // The block above has closed the stream by now; some platforms refuse to rename a file that is
    // still open.
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) err << "langc: " << path.string() << ": " << ec.message() << "\n";
    return !ec;
}

}  // namespace

int RunLanguageCompiler(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    uint32_t reserved = 0;
    int first = 1;
    bool usage = false;
    if (argc > 2 && std::string_view(argv[1]) == "--reserved") {
        const std::string_view n = argv[2];
        // from_chars stops at the first character that is no digit, so the end is checked as well:
        // "12x" yields 12 but is refused, as are an empty string, a sign and a number beyond 32
        // bits.
        const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), reserved);
        usage = ec != std::errc() || end != n.data() + n.size();
        first = 3;
    }
    if (usage || argc - first != 3 || std::string_view(argv[first]).substr(0, 2) == "--") {
        err << "usage: langc [--reserved N] FONT-SOURCE TEXT-DIR OUT-DIR\n"
               "  builds the language banks of OUT-DIR/Language from the texts TEXT-DIR/<code>.tsv, in\n"
               "  characters of the font FONT-SOURCE; N counts the game's other data resources\n";
        return 2;
    }
    const std::filesystem::path fontFile = argv[first], textDir = argv[first + 1], outDir = argv[first + 2];

    std::string bytes, error;
    FontSource font;
    if (!ReadWhole(fontFile, &bytes) || !ParseFontSource(bytes, &font, &error)) {
        err << "langc: " << fontFile.string() << ": " << (error.empty() ? "missing or unreadable" : error) << "\n";
        return 1;
    }
    LanguageCharacters characters{font.ranges};

    std::vector<std::string> problems;
    std::vector<std::vector<LanguageText>> texts(kBuiltLanguageCount);
    std::vector<bool> copied(kBuiltLanguageCount, false);
    for (uint32_t i = 0; i < kBuiltLanguageCount; ++i) {
        const std::filesystem::path source = textDir / (std::string(kBuiltLanguages[i].pCode) + ".tsv");
        std::error_code ec;
        // Only a translation may be absent; a missing en.tsv goes on to ReadWhole and becomes a
        // problem. If English had faults the copy is incomplete, but the list of problems then
        // ends the run before a bank is written.
        if (i > 0 && !std::filesystem::exists(source, ec)) {
            texts[i] = texts[0];
            copied[i] = true;
            continue;
        }
        if (!ReadWhole(source, &bytes)) {
            problems.push_back(source.string() + ": missing or unreadable");
            continue;
        }
        texts[i] = ReadLanguageSource(source.string(), bytes, characters, &problems);
        if (i == 0) continue;
        std::vector<std::string> missing;
        CompareWithEnglish(source.string(), texts[i], texts[0], &problems, &missing);
        for (const std::string& key : missing) out << "langc: " << source.string() << ": no text for " << key << "\n";
    }

    uint32_t capacity = XDataResourceManager::kDefaultCapacity;
    GetEngineSetting("DRM.MaxInstances", &capacity);
    size_t largest = 0;
    for (const auto& t : texts) largest = std::max(largest, t.size());
    // The largest single language counts, not the sum of them all. With 600 texts and 100 reserved
    // entries the left side is 1000, so a capacity of 1000 passes and 999 fails.
    if (largest + reserved + kFreeDataResources > capacity)
        problems.push_back("langc: " + std::to_string(largest) + " texts and " + std::to_string(reserved) +
                           " other data resources leave fewer than " + std::to_string(kFreeDataResources) + " of the " +
                           std::to_string(capacity) + " entries of DRM.MaxInstances free");
    if (!problems.empty()) {
        for (const std::string& p : problems) err << p << "\n";
        return 1;
    }

    std::string manifest =
        "# The language banks: row of the language table, language, the two banks, and the source.\n";
    for (uint32_t i = 0; i < kBuiltLanguageCount; ++i) {
        const LanguageRow& row = kBuiltLanguages[i];
        // A failure ends the run here: banks of the languages before this one stay on disk, and
        // the manifest is not renewed.
        if (!WriteBanks(row, texts[i], outDir, err)) return 1;
        manifest += std::to_string(row.uRow) + "\t" + row.pName + "\t" +
                    GameFolderPath(TextMan::kLanguageTables[row.uRow][0]) + "\t" +
                    GameFolderPath(TextMan::kLanguageTables[row.uRow][1]) + "\t" +
                    (copied[i] ? std::string("copy of English (no ") + row.pCode + ".tsv)"
                               : std::string(row.pCode) + ".tsv") +
                    "\n";
    }
    if (!WriteManifest(outDir / "Language" / "Languages.txt", manifest, err)) return 1;
    out << "langc: " << kBuiltLanguageCount << " languages, " << texts[0].size() << " English texts\n";
    return 0;
}
