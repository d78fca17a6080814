/*
 * Decides which file a storage path may reach, first by comparing texts and then by following
 * links on the disk. An open calls ConfineStoragePath to get a normal absolute path and then
 * ConfineRealLocation to see where that path really leads, which relies on the first step's
 * result. The two folder texts are shared by the whole process, start from defaults at their first
 * use and are replaced by the setters. The real paths of the folders are kept in a locked list,
 * which the setters clear.
 */
#include "src/core/storage/XFileFolders.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <utility>
#include <vector>

#include "src/core/object/QimDebug.h"
#include "src/core/object/QimNoDestroy.h"
#include "src/core/storage/XStoragePaths.h"

namespace {

std::string CurrentDirectory()
{
    char buffer[PATH_MAX];
    // The root stands in when the current directory cannot be read, so Absolute gets an absolute
    // path in every case.
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

std::string Absolute(std::string_view folder)
{
    if (!folder.empty() && folder[0] == '/') return LexicallyNormal(folder);
    return LexicallyNormal(CurrentDirectory() + "/" + std::string(folder));
}

std::string DefaultGameFolder()
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the text is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return Absolute("gamedata");
    std::string exe(buffer, static_cast<size_t>(n));
    // An executable at /opt/g/app gives /opt/g/gamedata.
    return LexicallyNormal(exe.substr(0, exe.rfind('/')) + "/gamedata");
}

std::string DefaultWritableFolder()
{
    const char* xdg = getenv("XDG_DATA_HOME");
    // Only an absolute value counts; otherwise HOME is tried, and last a folder in the current
    // directory.
    if (xdg && xdg[0] == '/') return LexicallyNormal(std::string(xdg) + "/pellums");
    const char* home = getenv("HOME");
    if (home && home[0] == '/') return LexicallyNormal(std::string(home) + "/.local/share/pellums");
    return Absolute("pellums");
}

std::string& GameFolder()
{
    // The default is worked out once. SetGameFolder assigns to this same string, so a reference
    // from GetGameFolder shows the new folder afterwards.
    static QimNoDestroy<std::string> s_folder(DefaultGameFolder());
    return *s_folder;
}

std::string& WritableFolder()
{
    static QimNoDestroy<std::string> s_folder(DefaultWritableFolder());
    return *s_folder;
}

// Compares texts only, so both must be lexically normal. The folder itself counts as within.
bool IsWithin(const std::string& file, const std::string& folder)
{
    // The root's text already ends in the slash that the test below expects after the folder.
    if (folder == "/") return true;
    // Requiring a slash or the end after the prefix keeps /d/game2/x from passing as a file within
    // /d/game.
    return file.compare(0, folder.size(), folder) == 0 && (file.size() == folder.size() || file[folder.size()] == '/');
}

}  // namespace

const std::string& GetGameFolder() { return GameFolder(); }
const std::string& GetWritableFolder() { return WritableFolder(); }

std::string LexicallyNormal(std::string_view path)
{
    bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string_view> segments;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        // The index runs one past the end, so the last segment is closed in the same way as those
        // followed by a slash.
        if (i < path.size() && path[i] != '/') continue;
        std::string_view segment = path.substr(start, i - start);
        start = i + 1;
        if (segment.empty() || segment == ".") continue;
        // A ".." removes the segment before it. With nothing to remove it is dropped from an
        // absolute path but kept in a relative one: "/../a" gives "/a", while "a/../../b" gives
        // "../b".
        if (segment == ".." && !segments.empty() && segments.back() != "..")
            segments.pop_back();
        else if (segment != ".." || !absolute)
            segments.push_back(segment);
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < segments.size(); ++i) {
        if (i) out += '/';
        out += segments[i];
    }
    return out.empty() ? "." : out;
}

HRESULT ConfineStoragePath(std::string_view path, bool writing, std::string* pFile)
{
    // This must look at the path as given, since LexicallyNormal would fold the ".." segments
    // away.
    if (path.empty() || HasParentSegment(path)) return E_ACCESSDENIED;
    const std::string& base = writing ? GetWritableFolder() : GetGameFolder();
    std::string file = path[0] == '/' ? LexicallyNormal(path) : LexicallyNormal(base + "/" + std::string(path));
    // With game folder /g and writable folder /w, "a/b" is read as /g/a/b and written as /w/a/b.
    // The absolute path /g/a/b may be read, but a writing open of it is refused.
    bool allowed = IsWithin(file, GetWritableFolder()) || (!writing && IsWithin(file, GetGameFolder()));
    if (!allowed || file == GetGameFolder() || file == GetWritableFolder()) return E_ACCESSDENIED;
    *pFile = file;
    return S_OK;
}

namespace {

// The real path of a file or folder, or the empty text (errno tells why).
std::string RealPath(const std::string& path)
{
    // Given a null buffer, realpath allocates the result, which has to be released with free.
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return std::string();
    std::string out = real;
    free(real);
    return out;
}

// The real path of a folder the storage serves, found once for each folder text: opens ask it
// for every file, and its links resolve the same way while the program sets no other folder.
// Not kept while the folder does not exist (the writable folder is made later).
class RealFolders {
public:
    // Returns a copy, because a reference into the list would dangle once Forget clears it.
    std::string Of(const std::string& folder)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (const auto& [given, real] : m_known)
            if (given == folder) return real;
        std::string real = RealPath(folder);
        if (!real.empty()) m_known.emplace_back(folder, real);
        return real;
    }
    void Forget()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_known.clear();
    }

private:
    std::mutex m_lock;
    std::vector<std::pair<std::string, std::string>> m_known;
};

RealFolders& GetRealFolders()
{
    static QimNoDestroy<RealFolders> s_folders;
    return *s_folders;
}

}  // namespace

void SetGameFolder(std::string_view folder)
{
    GameFolder() = Absolute(folder);
    // The list is keyed by folder text, so a new folder would be resolved anyway; clearing it
    // makes links resolve afresh even when the same text is set again.
    GetRealFolders().Forget();
}
void SetWritableFolder(std::string_view folder)
{
    WritableFolder() = Absolute(folder);
    GetRealFolders().Forget();
}

bool IsServedFromWritableFolder(const std::string& file, bool writing)
{
    const std::string& game = GetGameFolder();
    const std::string& writable = GetWritableFolder();
    // When one folder lies inside the other, the longer text is the inner one. With game folder /d
    // and writable folder /d/save, a read of /d/save/x is served from the writable folder; with
    // the two swapped it is served from the game folder.
    return IsWithin(file, writable) && (writing || !IsWithin(file, game) || writable.size() > game.size());
}

namespace {

const char* KindOf(const struct stat& info)
{
    // True only for information from lstat, as stat reports the target of a link instead.
    if (S_ISLNK(info.st_mode)) return "a symbolic link";
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISFIFO(info.st_mode)) return "a named pipe";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
    // A file of 4294967295 bytes, the largest size that fits 32 bits, is still "a file"; one byte
    // more is named apart.
    if (S_ISREG(info.st_mode) && info.st_size > off_t{0xFFFFFFFF}) return "a file of 4 GB or more";
    return "a file";
}

}  // namespace

const char* DescribeFile(const std::string& path)
{
    struct stat info{};
    return lstat(path.c_str(), &info) == 0 ? KindOf(info) : nullptr;
}

const char* DescribeUnopenableFile(const std::string& path, bool bRefuseLinks)
{
    struct stat info{};
    if (lstat(path.c_str(), &info) != 0) return nullptr;
    if (S_ISLNK(info.st_mode)) {
        if (bRefuseLinks) return KindOf(info);
        // Replaces the link's information with its target's. A target that cannot be reached gives
        // null, which leaves the failure to the open itself.
        if (stat(path.c_str(), &info) != 0) return nullptr;
    }
    return S_ISREG(info.st_mode) ? nullptr : KindOf(info);
}

bool RefuseUnopenableFile(const std::string& path, bool bRefuseLinks)
{
    const char* what = DescribeUnopenableFile(path, bRefuseLinks);
    if (what) WriteDebugOutputF("%s is %s: not opened\n", path.c_str(), what);
    return what != nullptr;
}

// Links are resolved on both sides before comparing, so a served folder that is itself reached
// through a link still matches its files. If /w links to /data/w, then /w/a resolves to /data/w/a
// and lies inside /data/w.
HRESULT ConfineRealLocation(const std::string& file, bool writing)
{
    // The folder the file is served from.
    const bool writable = IsServedFromWritableFolder(file, writing);
    std::string folder = GetRealFolders().Of(writable ? GetWritableFolder() : GetGameFolder());
    if (folder.empty()) return S_OK;  // no folder, no file in it: the open fails by itself
    auto inside = [&](const std::string& real) { return real != folder && IsWithin(real, folder); };
    std::string real = RealPath(file);
    if (!real.empty()) {
        if (!inside(real)) return E_ACCESSDENIED;  // a link leads out of the folder
        struct stat info{};
        if (stat(real.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return kStreamOpenFailed;
        return S_OK;
    }
    // errno still comes from the realpath call inside RealPath, so no call that may change it can
    // be put in between.
    if (errno != ENOENT) return kStreamOpenFailed;  // a loop of links, a file used as a folder
    struct stat info{};
    if (lstat(file.c_str(), &info) == 0) return E_ACCESSDENIED;  // a link to nowhere: a write would make its target
    // The file does not exist: its folder decides where a write would create it.
    std::string parent = RealPath(file.substr(0, file.rfind('/')));
    if (parent.empty()) return S_OK;  // nor its folder: the open fails by itself
    // Unlike a file, the parent may be the served folder itself: a new /w/a has the parent /w,
    // which the lambda alone would refuse.
    return parent == folder || inside(parent) ? S_OK : E_ACCESSDENIED;
}

HRESULT MakeWritableFolder()
{
    const std::string& folder = GetWritableFolder();
    // Makes each leading part in turn: "/a/b/c" gives /a, /a/b and /a/b/c. The search starts at 1
    // to pass over the root slash, and the last round, with no slash left, takes the whole text.
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return E_FAIL;
        if (slash == std::string::npos) break;
    }
    // EEXIST is also reported when a plain file has the name, so the result is checked to be a
    // folder.
    struct stat info{};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? S_OK : E_FAIL;
}
