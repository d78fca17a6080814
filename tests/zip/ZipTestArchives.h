// Zip archives for the tests, made by tools other than our reader: Python's zipfile module
// (no extra fields) and the `zip` tool (extra fields in its local headers by default).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ZipMember {
    std::string name;
    std::string bytes;
};

enum class ZipMaker { kPythonDeflated, kPythonStored, kPythonBzip2, kZipTool };

// The bytes of an archive holding the members in order, with the archive comment given; an
// empty string when the tool failed (the test then fails on it).
std::string MakeZip(ZipMaker maker, const std::vector<ZipMember>& members, const std::string& comment = "");

// Text of about n bytes that deflates to a fraction of its size but not to nothing: words
// drawn by a fixed linear congruential generator seeded with the seed.
std::string SampleText(uint32_t n, uint32_t seed);

// The offset of the first central directory header of an archive (for tests that damage it).
size_t FirstDirectoryHeader(const std::string& archive);
