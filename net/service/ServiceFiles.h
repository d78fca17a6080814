// The files of our local service folders (the turn-based matches, the game service): a folder
// lock that several programs share, whole reads of regular files up to a size, and whole
// writes through a temporary file renamed over the old one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ServiceFiles {

// Holds the lock file ".lock" of a folder for as long as it lives; not held when the file
// cannot be opened or locked.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool IsHeld() const { return m_nFd >= 0; }

private:
    int m_nFd = -1;
};

// False when the path is no regular file or is larger than maxSize bytes.
bool ReadWhole(const std::string& path, int64_t maxSize, std::vector<uint8_t>& out);
// The file is written beside its place and renamed over it once it is whole and on disk.
bool WriteWhole(const std::string& path, const uint8_t* pData, size_t size);

}  // namespace ServiceFiles
