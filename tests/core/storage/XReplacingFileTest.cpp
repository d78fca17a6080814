/*
 * Drives XReplacingFile through Open, writes on its stream and Commit, and checks on disk what
 * each step leaves behind. New bytes go to the target path plus kSuffix, and only a successful
 * Commit puts them in place of the old file. The first test covers giving up, a refusing hook,
 * success and a missing folder; the second puts obstacles at the temporary name before saving. The
 * commit hook is static state shared by all instances, so the fixture clears it after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "src/core/storage/XReplacingFile.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/StorageTestFolders.h"
#include "tests/support/TestEngine.h"

namespace {

class XReplacingFileTest : public EngineTest {
protected:
    void TearDown() override
    {
        // A failed ASSERT leaves a test early, so the hook is cleared here as well; otherwise it
        // would also run in the commits of later tests.
        XReplacingFile::SetCommitHook(nullptr);
        EngineTest::TearDown();
    }
    std::string Path(const char* pName) const { return m_folders.Writable() + "/" + pName; }
    static void Write(XReplacingFile& file, const std::string& bytes)
    {
        uint32_t written = 0;
        ASSERT_EQ(file.GetStream()->Write(bytes.data(), uint32_t(bytes.size()), &written), S_OK);
        ASSERT_EQ(written, bytes.size());
    }

    StorageTestFolders m_folders;
};

TEST_F(XReplacingFileTest, OnlyACommitReplacesTheOldFile)
{
    const std::string path = Path("save.bin");
    const std::string temporary = path + XReplacingFile::kSuffix;
    StorageTestFolders::WriteFile(path, "old");
    {
        XReplacingFile file;
        ASSERT_EQ(file.Open(path.c_str()), S_OK);
        Write(file, "abandoned");
        EXPECT_TRUE(std::filesystem::exists(temporary));
    }  // ends without a commit
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(StorageTestFolders::ReadFile(path), "old");

    static std::string s_written;
    // The lambda captures nothing, which is why s_written is static. Its cast fixes the return
    // type as HRESULT, and Commit must hand back this same code.
    XReplacingFile::SetCommitHook([](const char* pTemporary) {
        s_written = StorageTestFolders::ReadFile(pTemporary);  // on disk before the rename
        return static_cast<HRESULT>(0x80070005u);
    });
    XReplacingFile failing;
    ASSERT_EQ(failing.Open(path.c_str()), S_OK);
    Write(failing, "refused");
    EXPECT_EQ(failing.Commit(), static_cast<HRESULT>(0x80070005u));
    EXPECT_EQ(s_written, "refused");
    // failing is still in scope, so Commit itself must have removed the temporary file, not the
    // destructor.
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(StorageTestFolders::ReadFile(path), "old");

    XReplacingFile::SetCommitHook(nullptr);
    XReplacingFile file;
    ASSERT_EQ(file.Open(path.c_str()), S_OK);
    Write(file, "new bytes");
    EXPECT_EQ(file.Commit(), S_OK);
    EXPECT_EQ(file.Commit(), E_FAIL);  // nothing open any more
    EXPECT_EQ(StorageTestFolders::ReadFile(path), "new bytes");
    EXPECT_FALSE(std::filesystem::exists(temporary));

    // A folder that is not there: the storage's failure, nothing made.
    XReplacingFile missing;
    EXPECT_LT(missing.Open(Path("none/x.bin").c_str()), 0);
    EXPECT_EQ(missing.GetStream(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(Path("none")));
}

TEST_F(XReplacingFileTest, ALeftoverTemporaryFileThatIsNoFileDoesNotStopTheSave)
{
    const std::string path = Path("save.bin");
    const std::string temporary = path + XReplacingFile::kSuffix;
    const std::string outside = m_folders.Game() + "/outside.txt";
    StorageTestFolders::WriteFile(outside, "outside");
    // Each save starts again from "old" and writes text naming its case, so a result left by an
    // earlier round cannot pass. The ASSERTs end only the lambda, not the test.
    auto save = [&](const std::string& what) {
        StorageTestFolders::WriteFile(path, "old");
        XReplacingFile file;
        ASSERT_EQ(file.Open(path.c_str()), S_OK) << what;
        Write(file, "new " + what);
        ASSERT_EQ(file.Commit(), S_OK) << what;
        EXPECT_EQ(StorageTestFolders::ReadFile(path), "new " + what);
    };
    for (const PlantedCase& c : kPlantedCases) {
        std::filesystem::remove_all(temporary);
        if (!Plant(c.kind, temporary, outside)) continue;
        save(c.pName);
        // symlink_status looks at the link itself; exists on the plain path would follow it and
        // call a dangling link absent.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary))) << c.pName << ": removed";
    }
    EXPECT_EQ(StorageTestFolders::ReadFile(outside), "outside") << "a link is removed, never what it leads to";
    // A folder with something in it stays: the save goes through another temporary name,
    // every time.
    StorageTestFolders::WriteFile(temporary + "/kept.txt", "kept");
    save("past a full folder");
    save("past it again");
    EXPECT_EQ(StorageTestFolders::ReadFile(temporary + "/kept.txt"), "kept");
    EXPECT_FALSE(std::filesystem::exists(temporary + "-1"));
}

}  // namespace
