/*
 * Builds and checks path texts by string work alone, with no file access or shared state. Both
 * builders join root and name first and normalise last, so a '\' from either side comes out as
 * '/'.
 */
#include "src/core/storage/XStoragePaths.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string NormaliseChainPath(std::string_view path)
{
    size_t lead = 0;
    while (lead < path.size() && IsSeparator(path[lead])) ++lead;
    std::string out(path.substr(0, lead));
    for (size_t i = lead; i < path.size(); ++i) {
        if (!IsSeparator(path[i]))
            out += path[i];
        else if (out.empty() || out.back() != '/')
            out += '/';
    }
    return out;
}

std::string NormaliseSeparators(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    // The look-back is at the input, not the output: a run of '\' collapses, but a '/' before a
    // '\' does not absorb it, so "a/\b" becomes "a//b".
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '\\')
            out += path[i];
        else if (i == 0 || path[i - 1] != '\\')
            out += '/';
    }
    return out;
}

std::string BuildStreamPath(std::string_view root, std::string_view name, uint32_t flags)
{
    std::string path(root);
    if (!path.empty() && path.back() != '/' && path.back() != ':' && path.back() != '\\') path += '/';
    if (flags & kStorageWrite)
        path = name;
    else
        path += name;
    return NormaliseSeparators(path);
}

std::string BuildStoragePath(std::string_view root, std::string_view name, uint32_t mode)
{
    std::string path(root);
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    if (mode == kStorageWrite)
        path = name;
    else
        path += name;
    path = NormaliseSeparators(path);
    // An empty path stays empty, because a '/' added to it would name the root folder.
    if (!path.empty() && path.back() != '/' && path.back() != ':' && path.back() != '\\') path += '/';
    return path;
}

const char* FileOpenMode(uint32_t flags)
{
    static const char* const s_modes[8] = {
        nullptr,  // 0: neither read nor write
        "rb",     // 1 read
        "wb",     // 2 write
        "w+b",    // 3 read and write
        "ab",     // 8 append
        "a+b",    // 9 read and append
        "ab",     // 10 write and append
        "a+b",    // 11 read, write and append
    };
    // Append (8) moves down to 4 so that the index stays within the eight entries: flags 10 give 2
    // + 4 = 6, "ab".
    uint32_t index = (flags & (kStorageRead | kStorageWrite)) | ((flags & kStorageAppend) ? 4u : 0u);
    return s_modes[index];
}

bool HasParentSegment(std::string_view path)
{
    size_t start = 0;
    // Runs one step past the last character so that a final segment is tested too, as in "a/..".
    // Whole segments are compared, so "a..b" does not match.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i])) continue;
        if (path.substr(start, i - start) == "..") return true;
        start = i + 1;
    }
    return false;
}
