/*
 * Treats each line of the input as either an alias to add or a name to resolve, so aliases affect
 * only the names on later lines. Each name goes through the table, the normalising functions and
 * the confinement check, which must be stable when repeated and must not lead outside the two
 * folders. Those folders are process-wide and are put back at the end.
 */
#include "tests/fuzz/StoragePathsFuzzInput.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XMultiStorage.h"
#include "src/core/storage/XStoragePaths.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

// The slash test keeps out siblings: "/fuzz/game/a" is within "/fuzz/game", while "/fuzz/gamer/a"
// and the folder itself are not.
bool Within(const std::string& file, const std::string& folder)
{
    return file.compare(0, folder.size(), folder) == 0 && file.size() > folder.size() && file[folder.size()] == '/';
}

void CheckName(const XAliasTable& table, const std::string& name, uint32_t flags)
{
    XString resolved;
    Require(QIM_SUCCEEDED(table.ResolvePath(name.c_str(), &resolved, nullptr)));
    std::string path(resolved.c_str(), resolved.GetLength());
    Require(NormaliseChainPath(path) == path);
    std::string normal = NormaliseChainPath(name);
    Require(NormaliseChainPath(normal) == normal);
    std::string separators = NormaliseSeparators(name);
    Require(NormaliseSeparators(separators) == separators);
    std::string lexical = LexicallyNormal(path);
    Require(LexicallyNormal(lexical) == lexical);
    bool writing = (flags & kStorageWriting) != 0;
    std::string built = BuildStreamPath("/fuzz/root", path, flags);
    std::string file;
    // A refused path is a valid outcome; only accepted ones are checked further.
    if (ConfineStoragePath(built, writing, &file) == S_OK) {
        Require(!HasParentSegment(file));
        // Reading may end in either folder, writing only in the writable one.
        Require(Within(file, GetWritableFolder()) || (!writing && Within(file, GetGameFolder())));
    }
    Require(FileOpenMode(flags) != nullptr || (flags & (kStorageRead | kStorageWrite | kStorageAppend)) == 0);
}

}  // namespace

void RunStoragePathsFuzzInput(const uint8_t* pData, size_t size)
{
    std::string game = GetGameFolder(), writable = GetWritableFolder();
    SetGameFolder("/fuzz/game");
    // Lies inside the game folder, so a write that reaches only the game folder is told apart by
    // the narrower check.
    SetWritableFolder("/fuzz/game/write");
    {
        XAliasTable table;
        std::string_view text(reinterpret_cast<const char*>(pData), size);
        uint32_t flags = 0;
        int32_t added = 0;
        // The bound includes the size, so empty input still gives one empty line; the last line
        // sets start past the size and ends the loop.
        for (size_t start = 0; start <= text.size();) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string line(text.substr(start, end - start));
            start = end + 1;
            // Steps through 3, 8, 11, 0 and round again, one value per line, alias lines included.
            flags = (flags * 7 + 3) & 0xF;
            size_t equals = line.find('='), colon = line.find(':');
            // A missing colon is npos, the largest value, so "a=b" is an alias, while "a:b=c" is
            // checked as a name.
            if (equals != std::string::npos && equals < colon) {
                std::string name = line.substr(0, equals), path = line.substr(equals + 1);
                int32_t before = table.GetAliasCount();
                HRESULT hr = table.AddAlias(name.c_str(), path.c_str(), nullptr);
                // An unchanged count means no new entry was made, so the line is not added to the
                // tally.
                bool known = table.GetAliasCount() == before;
                if (QIM_SUCCEEDED(hr) && !known) ++added;
                Require(table.GetAliasCount() <= XAliasTable::kMaxAliases);
                // A full table is the only accepted reason for a failure.
                Require(QIM_SUCCEEDED(hr) || before == XAliasTable::kMaxAliases);
            } else {
                CheckName(table, line, flags);
            }
        }
        Require(added == table.GetAliasCount());
    }
    SetGameFolder(game);
    SetWritableFolder(writable);
}
