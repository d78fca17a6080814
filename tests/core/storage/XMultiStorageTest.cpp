/*
 * Exercises the storage chain: alias expansion, the order in which members are searched, the
 * preferred storage for writing, and playback of recorded reads. A reading open is answered from
 * the playback file while playback runs. Otherwise the name is expanded through the alias table
 * and offered to the members from front to back, with the write storage first for writing opens.
 * The fixture supplies a chain with one file storage and the aliases, and clears the default
 * storage slot that one test points at the chain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/object/Qimmo.h"
#include "src/core/storage/XFile.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "src/core/storage/XIPhoneStream.h"
#include "src/core/storage/XMultiStorage.h"
#include "tests/support/StorageTestFolders.h"
#include "tests/support/TestEngine.h"

namespace {

std::string ReadAll(IXStream* stream)
{
    std::string out;
    // Five bytes, so "hello" fills the buffer exactly and the loop needs one more read, which
    // delivers nothing, to stop.
    char buffer[5];
    uint32_t got = 0;
    while (QIM_SUCCEEDED(stream->Read(buffer, sizeof buffer, &got)) && got) out.append(buffer, got);
    return out;
}

// Tells a real file from a played record by asking for the closeable interface. A successful query
// hands out a reference, which is released at once because the answer is all that counts.
bool IsFileStream(IXStream* stream)
{
    void* p = nullptr;
    if (QIM_FAILED(stream->QueryInterface(IID_IXCloseableStream, &p))) return false;
    static_cast<IUnknown*>(p)->Release();
    return true;
}

// A playback file: each record is the u32 offset where its data ends, then the data.
std::string Laf(const std::vector<std::string>& records)
{
    std::string out;
    for (const std::string& r : records) {
        // Offsets count from the start of the file and include the four header bytes. The records
        // "hello", "" and "xyz" end at 9, 13 and 20, each offset stored with its low byte first.
        uint32_t end = static_cast<uint32_t>(out.size() + 4 + r.size());
        for (int i = 0; i < 4; ++i) out += static_cast<char>(end >> (8 * i));
        out += r;
    }
    return out;
}

XMultiStorage* NewChain()
{
    return static_cast<XMultiStorage*>(static_cast<IXMultiStorage*>(QimCreateInstance(CLSID_XMultiStorage)));
}

class XMultiStorageTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QimClass::QueueRegistration(XIPhoneStream::GetClassObject());
        QimClass::QueueRegistration(XIPhoneStorage::GetClassObject());
    }
    void SetUp() override
    {
        EngineTest::SetUp();
        m_chain = NewChain();
        ASSERT_TRUE(m_chain);
        m_files.Attach(XIPhoneStorage::Create(""));
        ASSERT_EQ(m_chain->AddStorage(m_files), S_OK);
        // The game's aliases, all into the game folder.
        const std::string g = m_folders.Game();
        // Some paths end in a slash and some do not. Expansion adds none, so "ROOT:x" runs the
        // folder name and "x" together, while a doubled slash from "common:/x" is reduced to one.
        const std::pair<const char*, std::string> aliases[] = {
            {"ROOT", g},         {"common", g + "/"},        {"data", g + "/"},      {"bundles", g + "/Bundles"},
            {"preload", g + "/Bundles"}, {"audio", g + "/Audio"}, {"video", g + "/Movie"}, {"update", g + "/"},
        };
        for (const auto& [name, path] : aliases) ASSERT_EQ(m_chain->AddAlias(name, path.c_str(), nullptr), S_OK);
    }
    void TearDown() override
    {
        // The chain goes before the member storage it refers to, and the default slot is cleared
        // in case a test put the chain there, all ahead of the engine's shutdown.
        m_chain = nullptr;
        m_files = nullptr;
        SetDefaultStorage(nullptr);
        EngineTest::TearDown();
    }
    std::string Resolve(const char* name)
    {
        XString path;
        EXPECT_EQ(m_chain->ResolvePath(name, &path, nullptr), S_OK);
        return path.c_str();
    }
    QimPtr<IXStream> Open(const char* name, uint32_t flags, HRESULT expected = S_OK)
    {
        QimPtr<IXStream> stream;
        EXPECT_EQ(m_chain->OpenStream(name, flags, stream.Receive()), expected) << name << " / " << flags;
        return stream;
    }

    StorageTestFolders m_folders;
    QimPtr<XMultiStorage> m_chain;
    QimPtr<XIPhoneStorage> m_files;
};

TEST_F(XMultiStorageTest, AliasesExpandAndPathsNormalise)
{
    const std::string g = m_folders.Game();
    // For "data:\Teams\\x.dat" the alias gives the game folder with a slash, backslashes turn into
    // slashes, and runs of them shrink to one: "/Teams/x.dat" below the game folder. A double
    // slash at the very start is kept, as in "//a/b". An unknown key stays in the path, which is
    // still normalised.
    static const struct {
        const char* name;
        const char* tail;  // after the game folder, or the whole path when null game
        bool inGame;
    } cases[] = {
        {"common:/Landscape/Sport", "/Landscape/Sport", true},
        {"data:\\Teams\\\\x.dat", "/Teams/x.dat", true},
        {"bundles:/Sport.bin", "/Bundles/Sport.bin", true},
        {"preload://a", "/Bundles/a", true},
        {"ROOT:x", "x", true},
        {"Common:/x", "Common:/x", false},  // alias keys compare case-sensitively
        {"nope:/a//b", "nope:/a/b", false},
        {"//a\\b", "//a/b", false},
        {"plain\\\\name", "plain/name", false},
        {"com:/x", "com:/x", false},  // a key must match a whole alias name
    };
    for (const auto& c : cases) EXPECT_EQ(Resolve(c.name), (c.inGame ? g : std::string()) + c.tail) << c.name;
}

TEST_F(XMultiStorageTest, ASecondRegistrationReplacesThePath)
{
    EXPECT_EQ(m_chain->GetAliasTable().GetAliasCount(), 8);
    EXPECT_EQ(m_chain->AddAlias("data", "/elsewhere", nullptr), S_OK);
    // The count stays at the fixture's eight: a known name has its path replaced and takes no
    // second entry.
    EXPECT_EQ(m_chain->GetAliasTable().GetAliasCount(), 8);
    EXPECT_EQ(Resolve("data:/x"), "/elsewhere/x");
}

TEST_F(XMultiStorageTest, ASeventeenthAliasIsRefusedAndTheTableStaysIntact)
{
    std::vector<std::string> names;
    // The fixture used entries 0 to 7, so these eight fill the table to its limit of 16.
    for (int i = 8; i < 16; ++i) names.push_back("extra" + std::to_string(i));
    for (const std::string& n : names) ASSERT_EQ(m_chain->AddAlias(n.c_str(), ("/p/" + n).c_str(), nullptr), S_OK);
    // Passes a storage as well as a path; neither may remain in the table after the refusal.
    EXPECT_EQ(m_chain->AddAlias("seventeenth", "/p/17", m_files), E_FAIL);
    EXPECT_EQ(m_chain->GetAliasTable().GetAliasCount(), 16);
    EXPECT_EQ(Resolve("seventeenth:/x"), "seventeenth:/x");
    EXPECT_EQ(Resolve("common:/x"), m_folders.Game() + "/x");
    // Checks each added entry, since an overrun by the refused one could have damaged a neighbour.
    for (const std::string& n : names) EXPECT_EQ(Resolve((n + ":/x").c_str()), "/p/" + n + "/x");
    EXPECT_EQ(m_chain->AddAlias("extra15", "/q", nullptr), S_OK) << "a known name can still be replaced";
    EXPECT_EQ(Resolve("extra15:/x"), "/q/x");
}

TEST_F(XMultiStorageTest, FilesOpenByAliasPath)
{
    StorageTestFolders::WriteFile(m_folders.Game() + "/Landscape/Sport.txt", "sport");
    StorageTestFolders::WriteFile(m_folders.Game() + "/Bundles/b.bin", "bundle");
    EXPECT_EQ(ReadAll(Open("common:/Landscape/Sport.txt", kStorageRead)), "sport");
    EXPECT_EQ(ReadAll(Open("data:/Landscape\\Sport.txt", kStorageRead)), "sport");
    EXPECT_EQ(ReadAll(Open("bundles:/b.bin", kStorageRead)), "bundle");
    EXPECT_FALSE(Open("common:/missing.txt", kStorageRead, kStreamOpenFailed));
    // The ".." survives the expansion and is refused by the file storage. The chain passes that
    // code on, so callers can tell a refused name from a missing file.
    EXPECT_FALSE(Open("common:/../escape.txt", kStorageRead, E_ACCESSDENIED));

    SetDefaultStorage(m_chain);
    XFile file;
    ASSERT_EQ(file.Open("bundles:/b.bin", kStorageRead), S_OK);
    // XFile is itself a stream, so the same helper can read it.
    EXPECT_EQ(ReadAll(&file), "bundle");
}

TEST_F(XMultiStorageTest, EmptyChainAndMembers)
{
    QimPtr<XMultiStorage> empty = NewChain();
    IXStream* out = reinterpret_cast<IXStream*>(uintptr_t{8});
    // A member that tried and failed would give its own code, such as kStreamOpenFailed for a
    // missing file.
    EXPECT_EQ(empty->OpenStream("x", kStorageRead, &out), E_FAIL) << "no attempt made";
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(empty->GetStorageCount(), 0u);
    EXPECT_EQ(empty->GetStorage(0), nullptr);

    QimPtr<XIPhoneStorage> other;
    // Rooted in "Bundles", so anything it wrote would land in a folder of that name and be told
    // apart from what m_files writes.
    other.Attach(XIPhoneStorage::Create("Bundles"));
    EXPECT_EQ(m_chain->AddStorage(m_files), E_FAIL) << "already a member";
    EXPECT_EQ(m_chain->SetWriteStorage(other), E_FAIL) << "not a member";
    EXPECT_EQ(m_chain->InsertStorage(other), S_OK);
    EXPECT_EQ(m_chain->InsertStorage(other), E_FAIL);
    ASSERT_EQ(m_chain->GetStorageCount(), 2u);
    // InsertStorage puts a member at the front, AddStorage at the back.
    EXPECT_EQ(m_chain->GetStorage(0), static_cast<IXStorage*>(other.get()));
    EXPECT_EQ(m_chain->GetStorage(1), static_cast<IXStorage*>(m_files.get()));
    EXPECT_EQ(m_chain->SetWriteStorage(other), S_OK);
    // Removing a member also clears it as write storage. Otherwise the open below would still go
    // to a storage that is no longer in the chain.
    EXPECT_EQ(m_chain->RemoveStorage(other), S_OK);
    EXPECT_EQ(m_chain->RemoveStorage(other), E_FAIL);
    EXPECT_EQ(m_chain->GetStorageCount(), 1u);
    // The write storage went with it: a writing open now reaches the remaining member.
    QimPtr<IXStream> stream = Open("w.dat", kStorageWrite);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Write("w", 1, nullptr), S_OK);
    stream = nullptr;
    EXPECT_EQ(StorageTestFolders::ReadFile(m_folders.Writable() + "/w.dat"), "w");
}

std::vector<std::string> g_opened;
void OnOpen(const char* pPath) { g_opened.push_back(pPath); }
void OnClose(const char*) {}

TEST_F(XMultiStorageTest, CallbacksReachTheMembers)
{
    StorageTestFolders::WriteFile(m_folders.Game() + "/a.txt", "a");
    StorageTestFolders::WriteFile(m_folders.Game() + "/Bundles/b.txt", "b");
    g_opened.clear();
    EXPECT_EQ(m_chain->SetCallbacks(&OnOpen, &OnClose), S_OK);
    Open("common:/a.txt", kStorageRead);
    QimPtr<IXStorage> added, inserted;
    ASSERT_EQ(m_files->OpenStorage("Bundles", kStorageRead, added.Receive()), S_OK);
    // Two separate storages with the same root, one to insert and one to add. They are opened from
    // m_files, which already has the callbacks, but do not take them over.
    ASSERT_EQ(m_files->OpenStorage("Bundles", kStorageRead, inserted.Receive()), S_OK);
    ASSERT_EQ(m_chain->InsertStorage(inserted), S_OK);  // is not handed the callbacks
    Open("b.txt", kStorageRead);
    ASSERT_EQ(m_chain->RemoveStorage(inserted), S_OK);
    ASSERT_EQ(m_chain->AddStorage(added), S_OK);  // is handed them
    Open("b.txt", kStorageRead);
    const std::string g = m_folders.Game();
    // Three opens succeed and two are heard: the one through the inserted storage is silent. The
    // last one is first tried in m_files, where "b.txt" is missing, and that failed attempt is not
    // reported either.
    EXPECT_EQ(g_opened, (std::vector<std::string>{g + "/a.txt", g + "/Bundles/b.txt"}));
}

TEST_F(XMultiStorageTest, CreateStreamExpandsNoAlias)
{
    StorageTestFolders::WriteFile(m_folders.Game() + "/a.txt", "a");
    // Creates a folder literally named "common:", so the unexpanded name leads to a real file with
    // different contents.
    StorageTestFolders::WriteFile(m_folders.Game() + "/common:/a.txt", "not expanded");
    QimPtr<IXStream> stream;
    ASSERT_EQ(m_chain->CreateStream("common:/a.txt", kStorageRead, stream.Receive()), S_OK);
    EXPECT_EQ(ReadAll(stream), "not expanded");
    ASSERT_EQ(m_chain->OpenStream("common:/a.txt", kStorageRead, stream.Receive()), S_OK);
    EXPECT_EQ(ReadAll(stream), "a");
    QimPtr<IXStorage> sub;
    ASSERT_EQ(m_chain->OpenStorage("Bundles", kStorageRead, sub.Receive()), S_OK);
    EXPECT_STREQ(static_cast<XIPhoneStorage*>(sub.get())->GetRoot().c_str(), "Bundles/");
    IUnknown* elements = reinterpret_cast<IUnknown*>(uintptr_t{8});
    EXPECT_EQ(m_chain->EnumElements(&elements), E_NOTIMPL);
    // Cleared even though the call is not implemented, so the marker value cannot reach a caller.
    EXPECT_EQ(elements, nullptr);
    EXPECT_EQ(m_chain->Commit(), E_NOTIMPL);
    EXPECT_EQ(m_chain->Reserved(), S_OK);
}

TEST_F(XMultiStorageTest, WritingOpensTryTheWriteStorageFirst)
{
    StorageTestFolders::WriteFile(m_folders.Game() + "/Bundles/a.bin", "in bundles");
    StorageTestFolders::WriteFile(m_folders.Game() + "/a.bin", "at the top");
    QimPtr<IXStorage> bundles;
    ASSERT_EQ(m_files->OpenStorage("Bundles", kStorageRead, bundles.Receive()), S_OK);
    ASSERT_EQ(m_chain->InsertStorage(bundles), S_OK);
    // Both members hold an "a.bin", so the contents reveal which one answered.
    EXPECT_EQ(ReadAll(Open("a.bin", kStorageRead)), "in bundles") << "the front member is searched first";

    QimPtr<IXStorage> saves;
    ASSERT_EQ(m_files->OpenStorage("saves", kStorageRead, saves.Receive()), S_OK);
    std::filesystem::create_directories(m_folders.Writable() + "/saves");
    ASSERT_EQ(m_chain->AddStorage(saves), S_OK);
    // "saves" is last in the chain. Without this call the front members would be offered the new
    // file first, and it would land under "Bundles" or at the top.
    ASSERT_EQ(m_chain->SetWriteStorage(saves), S_OK);
    // Appending without the write flag counts as a writing open too.
    QimPtr<IXStream> stream = Open("slot.dat", kStorageAppend);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Write("s", 1, nullptr), S_OK);
    stream = nullptr;
    EXPECT_EQ(StorageTestFolders::ReadFile(m_folders.Writable() + "/saves/slot.dat"), "s");
}

TEST_F(XMultiStorageTest, AnAliasWithAStorageFallsBackToItsPath)
{
    StorageTestFolders::WriteFile(m_folders.Game() + "/Bundles/x.bin", "by path");
    StorageTestFolders::WriteFile(m_folders.Game() + "/Sub/zip/x.bin", "by storage");
    QimPtr<IXStorage> sub;
    ASSERT_EQ(m_files->OpenStorage("Sub", kStorageRead, sub.Receive()), S_OK);
    // This alias has both a storage and a path. The storage is asked first, and the path serves
    // when the file is not found there.
    ASSERT_EQ(m_chain->AddAlias("zip", (m_folders.Game() + "/Bundles").c_str(), sub), S_OK);
    XString path;
    IXStorage* storage = nullptr;
    EXPECT_EQ(m_chain->ResolvePath("zip:/x.bin", &path, &storage), S_OK);
    // With a storage, the alias name becomes the first folder of the path: "zip/x.bin" below the
    // root "Sub/" is the file "Sub/zip/x.bin".
    EXPECT_STREQ(path.c_str(), "zip/x.bin") << "the alias name and the rest";
    EXPECT_EQ(storage, sub.get());
    EXPECT_EQ(ReadAll(Open("zip:/x.bin", kStorageRead)), "by storage");
    // The same open now fails in the alias's storage and goes on to "Bundles/x.bin" through the
    // path.
    std::filesystem::remove(m_folders.Game() + "/Sub/zip/x.bin");
    EXPECT_EQ(ReadAll(Open("zip:/x.bin", kStorageRead)), "by path");
}

TEST_F(XMultiStorageTest, PlaybackReplaysTheRecordedReadsInOrder)
{
    // The empty middle record checks that no data is not taken for the end of the recording.
    StorageTestFolders::WriteFile(m_folders.Game() + "/global.laf", Laf({"hello", "", "xyz"}));
    StorageTestFolders::WriteFile(m_folders.Game() + "/real.txt", "real");
    EXPECT_EQ(m_chain->SetPlaybackFile("data:/global.laf"), S_OK);
    EXPECT_EQ(ReadAll(Open("data:/real.txt", kStorageRead)), "real") << "playback starts suspended";
    EXPECT_EQ(m_chain->EnablePlayback(true), S_OK);

    // The name plays no part in playback; records are handed out strictly in the order of the
    // opens.
    QimPtr<IXStream> first = Open("any name", kStorageRead);
    ASSERT_TRUE(first);
    EXPECT_FALSE(IsFileStream(first));
    XStreamStat stat{};
    EXPECT_EQ(first->Stat(&stat), S_OK);
    EXPECT_EQ(stat.uSize, 5u);
    EXPECT_EQ(ReadAll(first), "hello");

    // Any other flags bypass playback.
    QimPtr<IXStream> written = Open("out.dat", kStorageRead | kStorageWrite);
    ASSERT_TRUE(written);
    EXPECT_TRUE(IsFileStream(written));

    EXPECT_EQ(ReadAll(Open("data:/real.txt", kStorageRead)), "");
    EXPECT_EQ(ReadAll(Open("data:/real.txt", kStorageRead)), "xyz");
    // Exhausted: playback stops and the real storages answer from now on.
    EXPECT_EQ(ReadAll(Open("data:/real.txt", kStorageRead)), "real");
    EXPECT_EQ(ReadAll(Open("data:/real.txt", kStorageRead)), "real");
    EXPECT_FALSE(m_chain->GetAliasTable().IsPlaying());
}

TEST_F(XMultiStorageTest, DamagedPlaybackFilesStopPlayback)
{
    StorageTestFolders::WriteFile(m_folders.Game() + "/real.txt", "real");
    std::string good = Laf({"ab"});
    // The lengths are given because the bytes contain zeros, which would end a plain C string
    // early. An end of 2 lies inside its own four-byte header. The good record fills bytes 0 to 5,
    // so the next header ends at 10 and an end of 1 points back before it.
    static const struct {
        const char* what;
        std::string bytes;
        int records;  // records played before the damage
    } cases[] = {
        {"empty file", "", 0},
        {"a header cut short", std::string("\x09\x00", 2), 0},
        {"an end before its own data", std::string("\x02\x00\x00\x00", 4), 0},
        {"an end beyond the file", std::string("\xFF\xFF\xFF\xFF", 4) + "ab", 0},
        {"a good record, then an end pointing back", good + std::string("\x01\x00\x00\x00", 4), 1},
        {"a good record, then a header cut short", good + std::string("\x10", 1), 1},
    };
    // Set once for all cases: the damage ends playback of the current file but not this setting,
    // so the next file plays without enabling it again.
    m_chain->EnablePlayback(true);
    for (const auto& c : cases) {
        StorageTestFolders::WriteFile(m_folders.Game() + "/damaged.laf", c.bytes);
        ASSERT_EQ(m_chain->SetPlaybackFile("common:/damaged.laf"), S_OK);  // each case stopped playback
        for (int i = 0; i < c.records; ++i) EXPECT_EQ(ReadAll(Open("x", kStorageRead)), "ab") << c.what;
        // The open that meets the damage does not fail; it goes on to the real storages in the
        // same call.
        EXPECT_EQ(ReadAll(Open("common:/real.txt", kStorageRead)), "real") << c.what;
        EXPECT_FALSE(m_chain->GetAliasTable().IsPlaying()) << c.what;
    }
}

TEST_F(XMultiStorageTest, PlaybackFileSettings)
{
    StorageTestFolders::WriteFile(m_folders.Game() + "/one.laf", Laf({"1", "2"}));
    StorageTestFolders::WriteFile(m_folders.Game() + "/real.txt", "real");
    ASSERT_EQ(m_chain->SetPlaybackFile("common:/one.laf"), S_OK);
    // Reports success and keeps the current file, as the "1" played below shows.
    EXPECT_EQ(m_chain->SetPlaybackFile("common:/missing.laf"), S_OK) << "a missing file changes nothing";
    m_chain->EnablePlayback(true);
    EXPECT_EQ(ReadAll(Open("x", kStorageRead)), "1");
    // Suspending keeps the place in the recording. The open in between uses up no record, so
    // playback resumes with "2".
    m_chain->EnablePlayback(false);
    EXPECT_EQ(ReadAll(Open("common:/real.txt", kStorageRead)), "real") << "suspended";
    m_chain->EnablePlayback(true);
    EXPECT_EQ(ReadAll(Open("x", kStorageRead)), "2");
    ASSERT_EQ(m_chain->SetPlaybackFile(nullptr), S_OK);
    EXPECT_EQ(ReadAll(Open("common:/real.txt", kStorageRead)), "real");
}

}  // namespace
