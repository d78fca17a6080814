/*
 * Checks how storage treats folders and names: normalising a path as text, choosing the game or
 * the writable folder for a name, and comparing a file's real location with the folder it must
 * stay in. Both folders are state of the whole process, so the fixture puts fixed ones in place
 * before a test and the former ones back after it. The early tests compare path text, while the
 * last two build real directories and links under /tmp and remove them at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "src/core/storage/XFileFolders.h"

namespace {

class XFileFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before the setters below overwrite them; TearDown has no other source for the old
        // values.
        m_game = GetGameFolder();
        m_writable = GetWritableFolder();
        SetGameFolder("/games/pellums/data");
        SetWritableFolder("/home/u/.local/share/pellums");
    }
    void TearDown() override
    {
        SetGameFolder(m_game);
        SetWritableFolder(m_writable);
    }
    std::string m_game, m_writable;
};

TEST_F(XFileFoldersTest, LexicalNormalForm)
{
    // In "a/../.." the first ".." cancels "a" and the second has nothing left to cancel, so it
    // stays. Below the root there is no parent, so "/../a" becomes "/a".
    static const char* const cases[][2] = {
        {"/a//b/./c/", "/a/b/c"}, {"/a/b/../c", "/a/c"}, {"/../a", "/a"}, {"a/../..", ".."},
        {"", "."},                {"/", "/"},            {"./x", "x"},    {"a/./b/..", "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(LexicallyNormal(c[0]), c[1]) << c[0];
}

TEST_F(XFileFoldersTest, RelativeFoldersAreTakenFromTheCurrentDirectoryWhenSet)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    SetGameFolder("sub/./dir/");
    EXPECT_EQ(GetGameFolder(), LexicallyNormal(std::string(cwd) + "/sub/dir"));
}

TEST_F(XFileFoldersTest, PathsLandInTheFolderOfTheirKindOrAreRefused)
{
    // A relative name goes to the game folder for reading and to the writable folder for writing.
    // "/games/pellums/dataX/a" begins with the game folder's text but not with its whole last
    // component. "../data/a.bin" would normalise to a path inside the game folder, yet the ".."
    // alone gets it refused.
    static const struct {
        const char* path;
        bool writing;
        const char* file;  // null: refused
    } cases[] = {
        {"Bundles/a.bin", false, "/games/pellums/data/Bundles/a.bin"},
        {"/games/pellums/data//Bundles/a.bin", false, "/games/pellums/data/Bundles/a.bin"},
        {"/home/u/.local/share/pellums/save.dat", false, "/home/u/.local/share/pellums/save.dat"},
        {"save.dat", true, "/home/u/.local/share/pellums/save.dat"},
        {"./saves/./one.dat", true, "/home/u/.local/share/pellums/saves/one.dat"},
        {"/home/u/.local/share/pellums/x", true, "/home/u/.local/share/pellums/x"},
        {"/games/pellums/data/Bundles/a.bin", true, nullptr},
        {"/etc/passwd", false, nullptr},
        {"/games/pellums/dataX/a", false, nullptr},
        {"/games/pellums", false, nullptr},
        {"/games/pellums/data", false, nullptr},
        {"../data/a.bin", false, nullptr},
        {"Bundles/../../x", false, nullptr},
        {"/games/pellums/data/../data/a", false, nullptr},
        {"", false, nullptr},
    };
    for (const auto& c : cases) {
        // A marker that must survive a refusal: the output is written on success alone.
        std::string file = "untouched";
        HRESULT hr = ConfineStoragePath(c.path, c.writing, &file);
        if (c.file) {
            EXPECT_EQ(hr, S_OK) << c.path;
            EXPECT_EQ(file, c.file) << c.path;
        } else {
            EXPECT_EQ(hr, E_ACCESSDENIED) << c.path;
            EXPECT_EQ(file, "untouched") << c.path;
        }
    }
}

TEST_F(XFileFoldersTest, TheWritableFolderIsMadeOnDemand)
{
    char pattern[] = "/tmp/qim_folders_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string top = pattern;
    SetWritableFolder(top + "/a/b/c");
    EXPECT_EQ(MakeWritableFolder(), S_OK);
    EXPECT_EQ(MakeWritableFolder(), S_OK) << "already there";
    EXPECT_TRUE(std::filesystem::is_directory(top + "/a/b/c"));
    std::ofstream(top + "/file") << "x";
    // The parent is a regular file, so no directory can be made below it.
    SetWritableFolder(top + "/file/sub");
    EXPECT_EQ(MakeWritableFolder(), E_FAIL) << "a file stands in the way";
    std::filesystem::remove_all(top);
}


// The game folder's real location is found once while it is set; setting a folder again finds it
// anew, here after its link was pointed at another folder.
TEST_F(XFileFoldersTest, AFolderSetAgainIsResolvedAgain)
{
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/qim_folders_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string top = pattern;
    for (const char* name : {"/one", "/two"}) {
        fs::create_directories(top + name);
        std::ofstream(top + name + "/file.txt") << "x";
    }
    fs::create_directory_symlink(top + "/one", top + "/game");
    SetGameFolder(top + "/game");
    const std::string file = top + "/game/file.txt";
    EXPECT_EQ(ConfineRealLocation(file, false), S_OK);
    EXPECT_EQ(ConfineRealLocation(file, false), S_OK) << "asked again";
    // Swapping the link does not touch the location stored by SetGameFolder. The file now resolves
    // into "two" while the stored folder is still "one", hence the refusal until the folder is set
    // again.
    fs::remove(top + "/game");
    fs::create_directory_symlink(top + "/two", top + "/game");
    EXPECT_EQ(ConfineRealLocation(file, false), E_ACCESSDENIED) << "outside the folder as it was set";
    SetGameFolder(top + "/game");
    EXPECT_EQ(ConfineRealLocation(file, false), S_OK);
    fs::remove_all(top);
}

}  // namespace
