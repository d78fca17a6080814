/*
 * Runs the file storage, its streams and XFile against real files in a game folder and a writable
 * folder. An open first maps the name into one of the two folders and refuses what would leave
 * them, then opens the file and hands back a stream that stays open until its last reference goes.
 * The default storage slot and the event list outlive a single test, so the fixture resets them.
 * Tests that check file contents drop the stream first, because written bytes may still sit in the
 * C library's buffer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "src/core/object/XUnit.h"
#include "src/core/storage/XFile.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "src/core/storage/XIPhoneStream.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/StorageTestFolders.h"
#include "tests/support/TestEngine.h"

namespace {

// The callbacks are plain function pointers without a context argument, so what they hear has to
// be collected in a global. SetUp empties it.
std::vector<std::string> g_events;
void OnOpen(const char* pPath) { g_events.push_back(std::string("open ") + pPath); }
void OnClose(const char* pPath) { g_events.push_back(std::string("close ") + pPath); }

// Collects bytes until a read fails or delivers none. A short last read has to count as a success
// when a count pointer is given, or its bytes would be lost: twelve bytes arrive as seven and then
// five.
std::string ReadAll(IXStream* stream)
{
    std::string out;
    char buffer[7];  // small on purpose: several reads per file
    uint32_t got = 0;
    while (QIM_SUCCEEDED(stream->Read(buffer, sizeof buffer, &got)) && got) out.append(buffer, got);
    return out;
}

class XIPhoneStorageTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QimClass::QueueRegistration(XIPhoneStream::GetClassObject());
        QimClass::QueueRegistration(XIPhoneStorage::GetClassObject());
        QimClass::QueueRegistration(XDefaultIPhoneStorage::GetClassObject());
    }
    void SetUp() override
    {
        EngineTest::SetUp();
        m_storage.Attach(XIPhoneStorage::Create(""));
        ASSERT_TRUE(m_storage);
        g_events.clear();
    }
    void TearDown() override
    {
        // The test's reference and the default slot are given up before the engine shuts down, so
        // neither keeps a storage alive past it.
        m_storage = nullptr;
        SetDefaultStorage(nullptr);
        EngineTest::TearDown();
    }
    // Opens through the storage under test and checks the exact result code. The returned pointer
    // is empty after a failure. A caller that ignores the result drops the stream, and so closes
    // the file, at once.
    QimPtr<IXStream> Open(const char* name, uint32_t flags, HRESULT expected = S_OK)
    {
        QimPtr<IXStream> stream;
        EXPECT_EQ(m_storage->OpenStream(name, flags, stream.Receive()), expected) << name << " / " << flags;
        return stream;
    }

    // Declared before the storage, so it is built first and destroyed last.
    StorageTestFolders m_folders;
    QimPtr<XIPhoneStorage> m_storage;
};

TEST_F(XIPhoneStorageTest, AMissingFileFailsAfterTheOpeningLine)
{
    DebugCapture capture;
    // A non-null value that is never dereferenced. It shows that a failing open sets the output to
    // null instead of leaving it alone.
    IXStream* out = reinterpret_cast<IXStream*>(uintptr_t{8});
    EXPECT_EQ(m_storage->OpenStream("missing.bin", kStorageRead, &out), kStreamOpenFailed);
    EXPECT_EQ(out, nullptr);
    // The line carries the full path after mapping into the game folder, and it appears although
    // the open then fails.
    EXPECT_EQ(capture.Text(), "Opening " + m_folders.Game() + "/missing.bin\n");
}

TEST_F(XIPhoneStorageTest, ReadingNamesLieInTheGameFolder)
{
    StorageTestFolders::WriteFile(m_folders.Game() + "/Bundles/a.bin", "bundle bytes");
    StorageTestFolders::WriteFile(m_folders.Game() + "/dir/file.txt", "file");
    static const struct {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"Bundles/a.bin", "bundle bytes"},
        {"dir\\\\file.txt", "file"},  // a folder, two backslashes and a file
        {"/dir/file.txt", nullptr},   // absolute, outside the served folders
    };
    for (const auto& c : cases) {
        QimPtr<IXStream> stream = Open(c.name, kStorageRead, c.bytes ? S_OK : E_ACCESSDENIED);
        if (c.bytes) {
            // The guard turns a failed open into a failed comparison instead of a call through a
            // null stream.
            EXPECT_EQ(stream ? ReadAll(stream) : "", c.bytes) << c.name;
        }
    }
    std::string absolute = m_folders.Game() + "/dir/file.txt";
    EXPECT_EQ(ReadAll(Open(absolute.c_str(), kStorageRead)), "file");
}

TEST_F(XIPhoneStorageTest, NoNameReachesBeyondTheServedFolders)
{
    // The file lies one level above the game folder, so "../secret.txt" would find it if the name
    // were simply appended. The refusals therefore cannot be mistaken for missing files.
    StorageTestFolders::WriteFile(m_folders.Game() + "/../secret.txt", "secret");
    static const char* const refused[] = {
        "../secret.txt", "Bundles/../../secret.txt", "Bundles\\..\\..\\secret.txt", "..", "/etc/passwd",
    };
    DebugCapture capture;
    for (const char* name : refused) {
        Open(name, kStorageRead, E_ACCESSDENIED);
        Open(name, kStorageWrite, E_ACCESSDENIED);
    }
    // The name check comes before the "Opening" line is printed, so a refusal leaves no trace in
    // the debug output.
    EXPECT_EQ(capture.Text(), "") << "refused names are not even tried";
    QimPtr<IXStorage> sub;
    EXPECT_EQ(m_storage->OpenStorage("..", kStorageRead, sub.Receive()), E_ACCESSDENIED);
    EXPECT_EQ(sub.get(), nullptr);
}

TEST_F(XIPhoneStorageTest, NoLinkLeadsOutOfTheServedFolders)
{
    const std::string outside = m_folders.Game() + "/../outside";
    StorageTestFolders::WriteFile(outside + "/file.txt", "outside");
    StorageTestFolders::WriteFile(m_folders.Game() + "/Bundles/real.txt", "inside");
    // Both folders get the same three links because the flags decide where a relative name is
    // looked up: the reading cases meet the links in the game folder, the others those in the
    // writable folder.
    for (const std::string& folder : {m_folders.Game(), m_folders.Writable()}) {
        std::filesystem::create_symlink(outside + "/file.txt", folder + "/file-link");
        std::filesystem::create_directory_symlink(outside, folder + "/folder-link");
        std::filesystem::create_symlink(outside + "/not-yet.txt", folder + "/dangling-link");
    }
    std::filesystem::create_symlink(m_folders.Game() + "/Bundles/real.txt", m_folders.Game() + "/inner-link");
    // Text checks on the name cannot catch these, since none holds a "..". For
    // "folder-link/new.txt" there is no file to resolve yet, so the folder above it has to be
    // resolved. A writing open that followed "dangling-link" would create the file it points to,
    // outside.
    const struct {
        const char* name;
        uint32_t flags;
    } refused[] = {
        {"file-link", kStorageRead},
        {"folder-link/file.txt", kStorageRead},
        {"folder-link/new.txt", kStorageRead},
        {"file-link", kStorageWrite},
        {"file-link", kStorageAppend},
        {"file-link", kStorageRead | kStorageWrite},
        {"folder-link/file.txt", kStorageWrite},
        {"folder-link/file.txt", kStorageAppend},
        {"folder-link/new.txt", kStorageWrite},
        {"folder-link/new.txt", kStorageAppend},
        {"dangling-link", kStorageWrite},
        {"dangling-link", kStorageAppend},
        {"dangling-link", kStorageRead},
    };
    for (const auto& c : refused) Open(c.name, c.flags, E_ACCESSDENIED);
    // The same through absolute names inside the writable folder.
    for (const char* name : {"/file-link", "/folder-link/new.txt"})
        Open((m_folders.Writable() + name).c_str(), kStorageWrite, E_ACCESSDENIED);
    // The result codes alone would not show a file that was truncated or created before the
    // refusal, so the outside folder is inspected too.
    EXPECT_EQ(StorageTestFolders::ReadFile(outside + "/file.txt"), "outside");
    EXPECT_FALSE(std::filesystem::exists(outside + "/new.txt"));
    EXPECT_FALSE(std::filesystem::exists(outside + "/not-yet.txt"));
    // A link that stays inside its folder is followed; a folder is no file.
    QimPtr<IXStream> stream = Open("inner-link", kStorageRead);
    ASSERT_TRUE(stream);
    EXPECT_EQ(ReadAll(stream), "inside");
    Open("Bundles", kStorageRead, kStreamOpenFailed);
}

TEST_F(XIPhoneStorageTest, WritingNamesLieInTheWritableFolderNotTheCurrentDirectory)
{
    QimPtr<IXStream> stream = Open("save.dat", kStorageWrite);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Write("abc", 3, nullptr), S_OK);
    stream = nullptr;
    EXPECT_EQ(StorageTestFolders::ReadFile(m_folders.Writable() + "/save.dat"), "abc");
    // A relative name handed straight to the C library would have ended up here.
    EXPECT_NE(access("save.dat", F_OK), 0) << "nothing written to the current directory";
    // The writable folder is made on the first writing open.
    SetWritableFolder(m_folders.Writable() + "/new/deeper");
    stream = Open("first.dat", kStorageWrite);
    EXPECT_TRUE(stream);
    stream = nullptr;
    // The fixture's Writable() still names the folder it began with, so the two added levels are
    // spelled out.
    EXPECT_TRUE(std::filesystem::exists(m_folders.Writable() + "/new/deeper/first.dat"));
    // A writing open never reaches into the game folder.
    std::string inGame = m_folders.Game() + "/x.dat";
    Open(inGame.c_str(), kStorageWrite, E_ACCESSDENIED);
    Open(inGame.c_str(), kStorageAppend, E_ACCESSDENIED);
}

TEST_F(XIPhoneStorageTest, EachFlagCombinationOpensWithItsOwnMode)
{
    std::string file = m_folders.Writable() + "/f.dat";
    StorageTestFolders::WriteFile(file, "0123456789");
    // Writing without appending empties the file, so "ab" is all that remains. Appending keeps the
    // ten digits and adds "ab" after them, also when combined with writing or reading. Flags that
    // name none of reading, writing or appending are refused before the file is touched.
    static const struct {
        uint32_t flags;
        HRESULT open;
        const char* write;     // bytes written at the start, or null
        const char* readBack;  // the stream's bytes from its start, or null when not readable
        const char* onDisk;
    } cases[] = {
        {kStorageRead, S_OK, nullptr, "0123456789", "0123456789"},
        {kStorageWrite, S_OK, "ab", nullptr, "ab"},
        {kStorageRead | kStorageWrite, S_OK, "ab", "ab", "ab"},  // never "rwb", which reads only
        {kStorageAppend, S_OK, "ab", nullptr, "0123456789ab"},
        {kStorageWrite | kStorageAppend, S_OK, "ab", nullptr, "0123456789ab"},
        {kStorageRead | kStorageAppend, S_OK, "ab", "0123456789ab", "0123456789ab"},
        {0, E_INVALIDARG, nullptr, nullptr, "0123456789"},
        {kStoragePassThrough, E_INVALIDARG, nullptr, nullptr, "0123456789"},
    };
    for (const auto& c : cases) {
        // Restores the ten digits for each case, as the one before may have truncated or extended
        // the file.
        StorageTestFolders::WriteFile(file, "0123456789");
        QimPtr<IXStream> stream = Open(file.c_str(), c.flags, c.open);
        if (stream) {
            if (c.write) {
                EXPECT_EQ(stream->Write(c.write, 2, nullptr), S_OK) << c.flags;
            }
            if (c.readBack) {
                // The write left the position behind its own bytes, so reading back has to start
                // with a seek.
                EXPECT_EQ(stream->Seek(0, kSeekSet, nullptr), S_OK);
                EXPECT_EQ(ReadAll(stream), c.readBack) << c.flags;
            }
        }
        // Closes the file so that buffered bytes reach the disk before it is read by path.
        stream = nullptr;
        EXPECT_EQ(StorageTestFolders::ReadFile(file), c.onDisk) << c.flags;
    }
}

TEST_F(XIPhoneStorageTest, ReadsWritesAndSeeksKeepThePosition)
{
    QimPtr<IXStream> stream = Open("rw.dat", kStorageRead | kStorageWrite);
    ASSERT_TRUE(stream);
    // Starting at 99 shows that the calls really store a value, even where the answer is 0.
    uint32_t count = 99, old = 99;
    EXPECT_EQ(stream->Write("abcdef", 6, &count), S_OK);
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(stream->Seek(2, kSeekSet, &old), S_OK);
    // Seek reports the position it left, 6, and not the one it moved to, 2.
    EXPECT_EQ(old, 6u);
    // Overwrites the "c" at position 2, giving "abXdef", and leaves the position at 3, so the next
    // two bytes read are "de".
    EXPECT_EQ(stream->Write("X", 1, nullptr), S_OK);
    char buffer[8] = {};
    // Straight from a write to a read: the stream puts the C library's seek in between.
    EXPECT_EQ(stream->Read(buffer, 2, &count), S_OK);
    EXPECT_EQ(std::string(buffer, count), "de");
    EXPECT_EQ(stream->Seek(5, kSeekSet, &old), S_OK) << "already there";
    EXPECT_EQ(old, 5u);
    // Replaces the "f" at position 5. The file is now "abXdeY" with the position at 6, and
    // stepping back by 2 leads to 4, where "eY" begins.
    EXPECT_EQ(stream->Write("Y", 1, nullptr), S_OK);
    EXPECT_EQ(stream->Seek(-2, kSeekCurrent, &old), S_OK);
    EXPECT_EQ(old, 6u);
    EXPECT_EQ(stream->Read(buffer, 2, &count), S_OK);
    EXPECT_EQ(std::string(buffer, count), "eY");
    EXPECT_EQ(stream->Read(buffer, 2, &count), kStreamEndOfData);
    EXPECT_EQ(count, 0u);
    // Asking for no bytes succeeds even at the end of the file, where asking for two has just
    // failed.
    EXPECT_EQ(stream->Read(buffer, 0, &count), S_OK);
    EXPECT_EQ(stream->Seek(-1, kSeekEnd, &old), S_OK);
    EXPECT_EQ(old, 6u);
    // One byte is left at position 5 and four are wanted. With no count pointer the caller could
    // not learn of the shortfall, so the result code has to report it.
    EXPECT_EQ(stream->Read(buffer, 4, nullptr), kStreamEndOfData) << "short without a count pointer";
    // The target lies before the start of the file. The position stays at 6, where the short read
    // ended.
    EXPECT_EQ(stream->Seek(-10, kSeekSet, &old), kStreamSeekFailed);
    EXPECT_EQ(stream->Seek(0, kSeekCurrent, &old), S_OK);
    EXPECT_EQ(old, 6u) << "a failed seek keeps the file's own offset";
    EXPECT_EQ(stream->Seek(0, 5, &old), kStreamBadSeekOrigin);
    XStreamStat stat{};
    EXPECT_EQ(stream->Stat(&stat), S_OK);
    EXPECT_EQ(stat.uSize, 6u);
    EXPECT_EQ(stat.pName, nullptr);
    EXPECT_EQ(stat.uType, 2u);
    EXPECT_EQ(stream->Seek(0, kSeekCurrent, &old), S_OK);
    EXPECT_EQ(old, 6u) << "Stat leaves the position";
    // SetSize answers with success but leaves the file's length alone: all six bytes are still
    // there in the final comparison.
    EXPECT_EQ(stream->SetSize(1), S_OK);
    stream = nullptr;
    EXPECT_EQ(StorageTestFolders::ReadFile(m_folders.Writable() + "/rw.dat"), "abXdeY");
}

TEST_F(XIPhoneStorageTest, AFileOf4GBOrMoreHasNoSize)
{
    std::string path = m_folders.Game() + "/huge.bin";
    StorageTestFolders::WriteFile(path, "");
    std::error_code error;
    // 0x100000000 is 2 to the power 32, the first size that no longer fits in 32 bits.
    std::filesystem::resize_file(path, 0x100000000ull, error);  // sparse: no space taken
    if (error) GTEST_SKIP() << "no sparse files here";
    QimPtr<IXStream> stream = Open("huge.bin", kStorageRead);
    ASSERT_TRUE(stream);
    // The sevens are markers: a failing Stat must not store a truncated size such as 0.
    XStreamStat stat{7, nullptr, 7};
    EXPECT_EQ(stream->Stat(&stat), E_FAIL);
    EXPECT_EQ(stat.uSize, 7u) << "nothing reported";
}

TEST_F(XIPhoneStorageTest, SubStoragesAndTheirRoots)
{
    StorageTestFolders::WriteFile(m_folders.Game() + "/Bundles/a.bin", "A");
    // The colon is part of this file's name. A root of "x:" followed directly by "a.bin" spells
    // exactly "x:a.bin".
    StorageTestFolders::WriteFile(m_folders.Game() + "/x:a.bin", "colon");
    QimPtr<IXStorage> bundles, colon;
    ASSERT_EQ(m_storage->OpenStorage("Bundles", kStorageRead, bundles.Receive()), S_OK);
    // A root gets a closing slash so that names can be appended to it, except when it ends in a
    // colon as below.
    EXPECT_STREQ(static_cast<XIPhoneStorage*>(bundles.get())->GetRoot().c_str(), "Bundles/");
    ASSERT_EQ(m_storage->OpenStorage("x:", kStorageRead, colon.Receive()), S_OK);
    EXPECT_STREQ(static_cast<XIPhoneStorage*>(colon.get())->GetRoot().c_str(), "x:");
    QimPtr<IXStream> stream;
    ASSERT_EQ(bundles->OpenStream("a.bin", kStorageRead, stream.Receive()), S_OK);
    EXPECT_EQ(ReadAll(stream), "A");
    ASSERT_EQ(colon->OpenStream("a.bin", kStorageRead, stream.Receive()), S_OK) << "the name follows the colon";
    EXPECT_EQ(ReadAll(stream), "colon");
    // The marker pointers show that these calls clear their outputs while reporting success, so a
    // caller has to test the pointer as well as the result.
    IXStorage* sub = reinterpret_cast<IXStorage*>(uintptr_t{8});
    EXPECT_EQ(m_storage->CreateStorage("x", 1, &sub), S_OK);
    EXPECT_EQ(sub, nullptr);
    IUnknown* elements = reinterpret_cast<IUnknown*>(uintptr_t{8});
    EXPECT_EQ(m_storage->EnumElements(&elements), S_OK);
    EXPECT_EQ(elements, nullptr);
    EXPECT_EQ(m_storage->Commit(), S_OK);
    EXPECT_EQ(m_storage->AddAlias("a", "b", nullptr), E_NOTIMPL);
    EXPECT_EQ(m_storage->EnablePlayback(true), E_NOTIMPL);
}

TEST_F(XIPhoneStorageTest, CallbacksHearOfOpensAndCloses)
{
    StorageTestFolders::WriteFile(m_folders.Game() + "/a.bin", "A");
    m_storage->SetCallbacks(&OnOpen, &OnClose);
    QimPtr<IXStream> stream = Open("a.bin", kStorageRead);
    Open("missing.bin", kStorageRead, kStreamOpenFailed);
    stream = nullptr;
    std::string path = m_folders.Game() + "/a.bin";
    // The failed open of "missing.bin" leaves no entry. The close is heard when the last stream
    // reference goes, with the same full path as the open.
    EXPECT_EQ(g_events, (std::vector<std::string>{"open " + path, "close " + path}));
}

TEST_F(XIPhoneStorageTest, AShortWriteAndAFailingCloseAreFailures)
{
    // A full disk: no file may grow past 4096 bytes.
    FileSizeLimit full(4096);
    QimPtr<IXStream> stream = Open("full", kStorageWrite);
    ASSERT_TRUE(stream);
    // One mebibyte is far more than the limit allows, so the write stops part way and the count
    // tells how much was taken.
    std::vector<char> big(1 << 20, 'x');
    uint32_t count = 0;
    EXPECT_EQ(stream->Write(big.data(), static_cast<uint32_t>(big.size()), &count), E_FAIL);
    EXPECT_LT(count, big.size());
    stream = nullptr;

    SetDefaultStorage(m_storage);
    XFile file;
    ASSERT_EQ(file.Open("full", kStorageAppend), S_OK);
    EXPECT_EQ(file.Write("abc", 3, nullptr), S_OK) << "held in the C library's buffer";
    // Three bytes fit in the buffer, so Write cannot notice the full disk. Close flushes them and
    // is the last chance to report the loss, which is why its result matters to callers that save
    // data.
    EXPECT_EQ(file.Close(), E_FAIL) << "the buffered bytes cannot be written";
    // A failing Close still lets go of the stream, so it cannot be repeated to save the data.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Close(), E_FAIL) << "nothing open";
}

TEST_F(XIPhoneStorageTest, OnlyPlainFilesOpenAndNoneByWaiting)
{
    // Each kind where the game keeps a file of the writable folder, and where it reads one of
    // the game folder. A link in the writable folder is refused even when it leads to a file
    // inside: nothing the game puts there is a link.
    const std::string inside = m_folders.Writable() + "/target.txt";
    StorageTestFolders::WriteFile(inside, "target");
    const uint32_t opens[] = {kStorageRead, kStorageWrite, kStorageAppend, kStorageRead | kStorageWrite};
    for (const PlantedCase& c : kPlantedCases) {
        if (c.kind == PlantedKind::kOver4GB) continue;  // AFileOf4GBOrMoreHasNoSize
        for (const std::string& folder : {m_folders.Writable(), m_folders.Game()}) {
            const bool writable = folder == m_folders.Writable();
            const std::string path = folder + "/planted";
            // Clears what the previous case planted under the same name. A link is removed itself
            // and its target is left alone.
            std::filesystem::remove_all(path);
            // A kind that could not be planted here is passed over.
            if (!Plant(c.kind, path, writable ? inside : m_folders.Game() + "/Bundles/a.bin")) continue;
            StorageTestFolders::WriteFile(m_folders.Game() + "/Bundles/a.bin", "bundle");
            // A link of the game folder that stays inside it is followed (NoLinkLeadsOut...).
            const bool opensHere = !c.pCalled || (c.kind == PlantedKind::kLink && !writable);
            for (uint32_t flags : opens) {
                // Writing into the game folder is already refused by name, before the kind of file
                // matters.
                if (!writable && flags != kStorageRead) continue;
                DebugCapture capture;
                QimPtr<IXStream> stream;
                const HRESULT hr = m_storage->OpenStream(path.c_str(), flags, stream.Receive());
                EXPECT_EQ(QIM_SUCCEEDED(hr), opensHere) << c.pName << " in " << folder << " / " << flags;
                if (!opensHere) {
                    EXPECT_NE(capture.Text().find(path + " is " + c.pCalled + ": not opened\n"), std::string::npos)
                        << c.pName << " / " << flags << ": " << capture.Text();
                }
            }
        }
    }
    // Checked after the whole loop: one writing open that followed the link would have emptied or
    // extended this file.
    EXPECT_EQ(StorageTestFolders::ReadFile(inside), "target") << "nothing written through a link";
}

TEST_F(XIPhoneStorageTest, FilesOpenThroughTheDefaultStorage)
{
    StorageTestFolders::WriteFile(m_folders.Game() + "/a.bin", "0123456789");
    IXStorage* root = GetDefaultStorage();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, static_cast<IXStorage*>(XDefaultIPhoneStorage::GetInstance()));
    // The first call made the default storage; a further call has to return the same object.
    EXPECT_EQ(GetDefaultStorage(), root);
    XFile file;
    EXPECT_EQ(file.Read(nullptr, 0, nullptr), E_FAIL) << "nothing open";
    // A failed open leaves the XFile closed and usable, so the next line can open another file
    // with it.
    EXPECT_EQ(file.Open("missing.bin", kStorageRead), kStreamOpenFailed);
    ASSERT_EQ(file.Open("a.bin", kStorageRead), S_OK);
    uint32_t old = 0;
    EXPECT_EQ(file.Seek(3, kSeekSet, &old), S_OK);
    char buffer[4];
    uint32_t count = 0;
    EXPECT_EQ(file.Read(buffer, 4, &count), S_OK);
    // Ten digits with the position at 3, so four bytes give "3456".
    EXPECT_EQ(std::string(buffer, count), "3456");
    XStreamStat stat{};
    EXPECT_EQ(file.Stat(&stat), S_OK);
    EXPECT_EQ(stat.uSize, 10u);
    XStreamBuffer bytes{};
    EXPECT_EQ(file.GetBuffer(&bytes), E_NOTIMPL) << "a file stream has no buffer of its own";
    EXPECT_EQ(file.Close(), S_OK);
}

TEST_F(XIPhoneStorageTest, TheStorageHookReleasesTheDefaultStorageAtShutDown)
{
    // Called for its effect: the default storage does not exist until someone asks for it.
    GetDefaultStorage();
    ASSERT_NE(XDefaultIPhoneStorage::GetInstance(), nullptr);
    const XUnitHook* storageHook = nullptr;
    // The hooks form a linked list, searched by name because other units may have added theirs in
    // front.
    for (const XUnitHook* h = g_XBaseUnit.pHooks; h; h = h->pNext)
        if (std::string(h->pName) == "Storage") storageHook = h;
    ASSERT_NE(storageHook, nullptr);
    EXPECT_EQ(storageHook->iPriority, 10);
    EXPECT_EQ(storageHook->pfnStart, nullptr);
    ASSERT_NE(storageHook->pfnShutdown, nullptr);
    // Calls the hook directly, ahead of the real shutdown. TearDown then finds the slot already
    // empty and clears it again.
    EXPECT_EQ(storageHook->pfnShutdown(), S_OK);
    EXPECT_EQ(XDefaultIPhoneStorage::GetInstance(), nullptr) << "its only reference was the slot's";
}

}  // namespace
