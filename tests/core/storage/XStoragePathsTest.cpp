/*
 * Checks the path helpers against tables of inputs and exact results: separator clean-up, joining
 * a root and a name for streams and for sub-storages, C library open modes and the search for
 * parent segments. The two joins treat their flags, roots ending in a colon and trailing slashes
 * differently, so a row cannot be moved from one table to the other unchecked.
 */
#include <gtest/gtest.h>

#include "src/core/storage/XStoragePaths.h"

namespace {

struct PathCase {
    const char* in;
    const char* out;
};

// A run of separators at the very start is kept as it is; each later run, mixed or not, becomes
// one slash.
TEST(XStoragePathsTest, ChainNormalisationKeepsTheLeadingRunAndCollapsesTheRest)
{
    static const PathCase cases[] = {
        {"//a\\b", "//a/b"},
        {"\\/\\x//y/", "\\/\\x/y/"},
        {"common:/Landscape/Sport", "common:/Landscape/Sport"},
        {"/g//Landscape/Sport", "/g/Landscape/Sport"},
        {"a\\\\/b", "a/b"},
        {"a/b\\", "a/b/"},
        {"////", "////"},
        {"", ""},
        {"Common:\\\\x", "Common:/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormaliseChainPath(c.in), c.out) << c.in;
}

TEST(XStoragePathsTest, SeparatorNormalisationTurnsBackslashRunsIntoOneSlash)
{
    static const PathCase cases[] = {
        {"dir\\\\file", "dir/file"}, {"a//b", "a//b"}, {"\\\\\\a", "/a"}, {"a\\/\\b", "a///b"}, {"", ""}, {"\\", "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormaliseSeparators(c.in), c.out) << c.in;
}

// Bit 2 drops the root: flags 3 and 10 give x, while 1, 5 and 8 give /g/x. A slash is added only
// after a non-empty root that does not end in a slash, backslash or colon.
TEST(XStoragePathsTest, StreamPaths)
{
    static const struct {
        const char* root;
        const char* name;
        uint32_t flags;
        const char* path;
    } cases[] = {
        {"", "x", 1, "x"},
        {"/g", "x", 1, "/g/x"},
        {"/g/", "x", 1, "/g/x"},
        {"/g\\", "x", 1, "/g/x"},
        {"common:", "x", 1, "common:x"},
        {"/g", "/x", 1, "/g//x"},
        {"/g", "dir\\\\file", 1, "/g/dir/file"},
        {"/g", "x", 5, "/g/x"},
        {"/g", "x", 8, "/g/x"},
        {"/g", "x", 2, "x"},
        {"/g", "x", 3, "x"},
        {"/g", "x", 10, "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildStreamPath(c.root, c.name, c.flags), c.path) << c.root << " + " << c.name << " / " << c.flags;
}

// Here mode 3 keeps the root and mode 2 drops it, unlike the stream flags. A root of c: does get a
// slash, and the result ends in one unless it is empty or the name ends in a colon.
TEST(XStoragePathsTest, SubStoragePaths)
{
    static const struct {
        const char* root;
        const char* name;
        uint32_t mode;
        const char* path;
    } cases[] = {
        {"", "sub", 1, "sub/"},
        {"/g", "sub", 1, "/g/sub/"},
        {"/g/", "sub/", 1, "/g/sub/"},
        {"c:", "sub", 1, "c:/sub/"},
        {"/g", "x:", 1, "/g/x:"},
        {"/g", "sub", 2, "sub/"},
        {"/g", "sub", 3, "/g/sub/"},
        {"/g", "a\\\\b", 0, "/g/a/b/"},
        {"", "", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildStoragePath(c.root, c.name, c.mode), c.path) << c.root << " + " << c.name << " / " << c.mode;
}

TEST(XStoragePathsTest, EveryFlagCombinationHasAnExplicitMode)
{
    // Indexed by flags 0-15; bit 4 never matters. No combination builds "rwb", which the C
    // library reads as read-only.
    static const char* const modes[16] = {
        nullptr, "rb", "wb", "w+b", nullptr, "rb", "wb", "w+b", "ab", "a+b", "ab", "a+b", "ab", "a+b", "ab", "a+b",
    };
    // Bit 8 wins over bit 2, and bit 1 adds the plus to either: flags 11 = 8 + 2 + 1 give a+b.
    for (uint32_t flags = 0; flags < 16; ++flags) {
        const char* mode = FileOpenMode(flags);
        if (!modes[flags])
            EXPECT_EQ(mode, nullptr) << flags;
        else
            EXPECT_STREQ(mode, modes[flags]) << flags;
    }
    EXPECT_STREQ(FileOpenMode(0x101), "rb") << "bits above the four flags are ignored";
}

// Only a whole segment of two dots counts, bordered by either kind of slash or an end of the text;
// a colon is no border.
TEST(XStoragePathsTest, ParentSegments)
{
    static const struct {
        const char* path;
        bool parent;
    } cases[] = {
        {"..", true},    {"a/..", true},   {"../a", true},  {"a/../b", true},  {"a\\..\\b", true},
        {"/..", true},   {"a/..b", false}, {"...", false},  {"a/b..", false},  {".a/.", false},
        {"", false},     {"common:..", false}, {"x/..\\", true},
    };
    for (const auto& c : cases) EXPECT_EQ(HasParentSegment(c.path), c.parent) << c.path;
}

}  // namespace
