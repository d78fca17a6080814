// What a hostile or unlucky machine leaves where the game expects one of its files: the kinds
// the table tests of the file readers and writers go through.
#pragma once
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

enum class PlantedKind { kLink, kNamedPipe, kSocket, kFolder, kOver4GB, kEmpty };

struct PlantedCase {
    PlantedKind kind;
    const char* pName;
    // What the storage's line calls it, or null for a kind that opens.
    const char* pCalled;
    // What the line of a reader of a text (a store, the remote configuration) calls it.
    const char* pUnusableAs;
};

// Every kind, with the words the refusal lines use.
inline constexpr PlantedCase kPlantedCases[] = {
    {PlantedKind::kLink, "a link", "a symbolic link", "a symbolic link"},
    {PlantedKind::kNamedPipe, "a named pipe", "a named pipe", "a named pipe"},
    {PlantedKind::kSocket, "a socket", "a socket", "a socket"},
    {PlantedKind::kFolder, "a folder", "a folder", "a folder"},
    {PlantedKind::kOver4GB, "a sparse file of 4 GB", nullptr, "a file of 4 GB or more"},
    {PlantedKind::kEmpty, "an empty file", nullptr, "a file that does not parse"},
};

// Puts the kind at the path (a link leads to linkTarget). False when this machine cannot make
// it (no sparse files, a socket path too long): the case is then skipped.
inline bool Plant(PlantedKind kind, const std::string& path, const std::string& linkTarget)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    switch (kind) {
    case PlantedKind::kLink: std::filesystem::create_symlink(linkTarget, path, error); return !error;
    case PlantedKind::kNamedPipe: return mkfifo(path.c_str(), 0644) == 0;
    case PlantedKind::kSocket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0) close(fd);  // the socket file stays
        return bound;
    }
    case PlantedKind::kFolder: return std::filesystem::create_directory(path, error);
    case PlantedKind::kOver4GB:
        std::ofstream(path, std::ios::binary).put('x');
        std::filesystem::resize_file(path, 0x100000001ull, error);  // sparse: no space taken
        return !error;
    case PlantedKind::kEmpty: std::ofstream(path, std::ios::binary).flush(); return true;
    }
    return false;
}
