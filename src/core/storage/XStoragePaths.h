// Path rules of the storages: the normalisation of the storage chain, the path building of
// the file-system storage and the C library mode text of each open-flag combination.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Open flags shared by every storage and by XFile::Open.
constexpr uint32_t kStorageRead = 1;
constexpr uint32_t kStorageWrite = 2;
constexpr uint32_t kStoragePassThrough = 4;  // cleared by OpenStream; no storage gives it a meaning
constexpr uint32_t kStorageAppend = 8;
constexpr uint32_t kStorageWriting = kStorageWrite | kStorageAppend;

// The chain's normalisation: the leading run of '/' and '\' stays as it is; after it every
// run of separators becomes one '/'.
std::string NormaliseChainPath(std::string_view path);

// Every run of '\' becomes one '/'; '/' characters stay as they are.
std::string NormaliseSeparators(std::string_view path);

// Full path of a stream of the file-system storage: the root, a separator unless the root
// ends in '/', ':' or '\', then the name; a write open (flag 2) takes the name alone.
std::string BuildStreamPath(std::string_view root, std::string_view name, uint32_t flags);

// Root of a sub-storage: as above (a root ending in ':' does get a separator here, mode 2
// takes the name alone), and the result ends in a separator or ':'.
std::string BuildStoragePath(std::string_view root, std::string_view name, uint32_t mode);

// The C library mode text for the open flags (bit 4 ignored), or null for a combination that
// asks neither to read nor to write.
//   1 "rb"   2 "wb"   3 "w+b"   8, 10 "ab"   9, 11 "a+b"   0 refused
const char* FileOpenMode(uint32_t flags);

// Whether a path has a ".." segment (separators '/' and '\').
bool HasParentSegment(std::string_view path);
