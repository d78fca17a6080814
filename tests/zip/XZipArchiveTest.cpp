/*
 * Checks reading of zip archives, from opening through lookup, reading and seeking to mounting in
 * a storage chain, on archives that MakeZip builds for the tests. The fixture's Open wraps the
 * bytes in a memory stream and passes it to the manager; Member then opens one entry, and ReadAll
 * drains it for comparison with the source text. Both helpers check the result code but carry on
 * after a mismatch, so the pointer they return may be null. The damage tests patch single header
 * fields at fixed offsets in a good archive and expect failure either when it is opened or when a
 * member is read.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "src/core/object/Qimmo.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "src/core/storage/XIPhoneStream.h"
#include "src/core/storage/XMultiStorage.h"
#include "src/core/text/XBufferedStream.h"
#include "src/core/text/XMemoryStream.h"
#include "src/zip/XZipArchive.h"
#include "src/zip/XZipManager.h"
#include "src/zip/XZipModule.h"
#include "src/zip/XZipStream.h"
#include "tests/support/TestEngine.h"
#include "tests/zip/ZipTestArchives.h"

namespace {

// A stream over bytes that counts the reads and seeks made on it.
class CountingStream : public QimObject<IXStream, QIM::OnHeap> {
    QIM_DECLARE_CLASS(CountingStream)
public:
    HRESULT Read(void* pBuffer, uint32_t length, uint32_t* pCount) override
    {
        ++reads;
        // At the end n becomes 0 and the subtraction is not evaluated, so it cannot wrap.
        uint32_t n = position < data.size() ? static_cast<uint32_t>(std::min<size_t>(length, data.size() - position)) : 0;
        std::memcpy(pBuffer, data.data() + position, n);
        position += n;
        return QimStreamTransferResult(n, length, pCount, kStreamEndOfData);
    }
    HRESULT Write(const void*, uint32_t, uint32_t*) override { return E_NOTIMPL; }
    HRESULT Seek(int32_t offset, uint32_t origin, uint32_t* pOld) override
    {
        // Reported before the range check, so a failed seek gives the old position too.
        if (pOld) *pOld = position;
        // The base is 64 bits wide, so a negative offset gives a negative sum to reject instead of
        // wrapping. An origin other than set or current counts from the end.
        int64_t base = origin == kSeekSet ? 0 : origin == kSeekCurrent ? position : static_cast<int64_t>(data.size());
        // A target equal to the size is accepted; a rejected one leaves position as it was.
        if (base + offset < 0 || base + offset > static_cast<int64_t>(data.size())) return kStreamSeekFailed;
        position = static_cast<uint32_t>(base + offset);
        return S_OK;
    }
    HRESULT SetSize(uint32_t) override { return E_NOTIMPL; }
    HRESULT Stat(XStreamStat* pStat) override
    {
        *pStat = XStreamStat{static_cast<uint32_t>(data.size()), nullptr, 2};
        return S_OK;
    }

    std::string data;
    uint32_t position = 0;
    int reads = 0;
};

QIM_BEGIN_INTERFACE_MAP(CountingStream)
QIM_INTERFACE_ENTRY(IID_IXStream, IXStream)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(CountingStream, CountingStream, nullptr, kClassKindPlain, nullptr)

std::string ReadAll(IXStream* stream, uint32_t piece, HRESULT* pLast = nullptr)
{
    std::string out;
    std::vector<char> buffer(piece);
    uint32_t got = 0;
    // Stops at the first result other than S_OK or at a zero count, and drops bytes that come with
    // such a result. A short last piece must therefore arrive with S_OK: 300 bytes in pieces of 7
    // are 42 full reads, one of 6, then the end.
    HRESULT hr;
    while ((hr = stream->Read(buffer.data(), piece, &got)) == S_OK && got) out.append(buffer.data(), got);
    if (pLast) *pLast = hr;
    return out;
}

// Overwrites four bytes in place, lowest first, so 0xFFFFFF00 becomes 00 FF FF FF. The string does
// not grow; at + 3 must lie inside it.
void PutLe32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

class XZipArchiveTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QueueZipModuleClasses();
        RegisterZipUnit();
        QimClass::QueueRegistration(XIPhoneStream::GetClassObject());
        QimClass::QueueRegistration(XIPhoneStorage::GetClassObject());
        QimClass::QueueRegistration(XDefaultIPhoneStorage::GetClassObject());
        QimClass::QueueRegistration(XMemoryStream::GetClassObject());
    }
    void TearDown() override
    {
        // The mount test installs its chain as the default storage. Clearing it here, before the
        // base teardown, also covers a test that an assertion ended early.
        SetDefaultStorage(nullptr);
        EngineTest::TearDown();
    }

    // The stream gets its own copy of the bytes, so callers may pass a temporary string and read
    // members after it is gone. With a failure expected, the returned pointer should be null.
    QimPtr<XZipArchive> Open(const std::string& bytes, HRESULT expected = S_OK)
    {
        QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
        QimPtr<XZipArchive> archive;
        EXPECT_EQ(XZipManager::Get()->OpenArchiveFromStream(stream, archive.Receive()), expected);
        return archive;
    }
    QimPtr<IXStream> Member(XZipArchive* archive, const char* name, HRESULT expected = S_OK)
    {
        QimPtr<IXStream> stream;
        EXPECT_EQ(archive->OpenStream(name, kStorageRead, stream.Receive()), expected) << name;
        return stream;
    }

    // Sizes used by the tests: 100000 bytes take many reads and must deflate to under half, while
    // 300 is the exact seek limit of notes.txt.
    const std::string m_big = SampleText(100000, 7);
    const std::string m_small = SampleText(300, 9);
    // Must stay below m_big and m_small, because members are initialised in order of declaration
    // and this one copies both. The empty member covers a stream that ends at its first read.
    const std::vector<ZipMember> m_members = {{"data/x.BIN", m_big}, {"notes.txt", m_small}, {"empty", ""}};
};

TEST_F(XZipArchiveTest, MembersOfEveryMakerReadBack)
{
    for (ZipMaker maker : {ZipMaker::kPythonDeflated, ZipMaker::kPythonStored, ZipMaker::kZipTool}) {
        std::string bytes = MakeZip(maker, m_members);
        ASSERT_FALSE(bytes.empty());
        QimPtr<XZipArchive> archive = Open(bytes);
        ASSERT_TRUE(archive);
        for (const ZipMember& m : m_members) {
            QimPtr<IXStream> s = Member(archive, m.name.c_str());
            ASSERT_TRUE(s);
            HRESULT last = S_OK;
            // Comparing the bytes alone would not tell a clean end from a read error after the
            // last piece, hence the check of the last result.
            EXPECT_EQ(ReadAll(s, 4096, &last), m.bytes) << m.name;
            EXPECT_EQ(last, kStreamEndOfData);
        }
    }
}

TEST_F(XZipArchiveTest, EndRecordIsFoundWithOneReadWithOrWithoutComment)
{
    // A zip comment may have up to 65535 bytes. With 60000 the end record lies far from the end of
    // the file, yet the tail read must still reach it.
    for (const std::string& comment : {std::string(), std::string("a comment"), std::string(60000, 'c')}) {
        std::string bytes = MakeZip(ZipMaker::kPythonDeflated, m_members, comment);
        ASSERT_FALSE(bytes.empty());
        QimPtr<CountingStream> stream = QimNewObject<CountingStream>();
        stream->data = bytes;
        QimPtr<XZipArchive> archive;
        ASSERT_EQ(XZipManager::Get()->OpenArchiveFromStream(stream, archive.Receive()), S_OK) << comment.size();
        // Checked before a member is opened, since that would add reads of its own to the count.
        EXPECT_EQ(stream->reads, 2) << "the tail, then the directory";
        EXPECT_EQ(archive->GetEntryCount(), 3u);
        QimPtr<IXStream> s = Member(archive, "notes.txt");
        ASSERT_TRUE(s);
        EXPECT_EQ(ReadAll(s, 64), m_small);
    }
}

TEST_F(XZipArchiveTest, LookupIgnoresCaseAndTakesBackslashes)
{
    std::string bytes = MakeZip(ZipMaker::kPythonDeflated, {{"data/x.BIN", "one"}, {"Sub\\Two.txt", "two"}});
    QimPtr<XZipArchive> archive = Open(bytes);
    ASSERT_TRUE(archive);
    // The name went in with a backslash, so separators are already converted in the stored entry
    // and not just during lookup.
    EXPECT_STREQ(archive->GetEntry(1)->szName, "Sub/Two.txt");
    const struct {
        const char* name;
        const char* bytes;
    } cases[] = {{"Data\\X.bin", "one"}, {"DATA/x.bin", "one"}, {"sub/two.TXT", "two"}, {"sub\\two.txt", "two"}};
    for (const auto& c : cases) {
        QimPtr<IXStream> s = Member(archive, c.name);
        ASSERT_TRUE(s);
        EXPECT_EQ(ReadAll(s, 16), c.bytes) << c.name;
    }
    // The whole path has to match: neither a name without its extension nor a bare file name
    // without its folder is enough.
    Member(archive, "data/x", E_FAIL);
    Member(archive, "x.BIN", E_FAIL);
    QimPtr<IXStream> none;
    // Archives are read only. Both calls must also leave the output pointer empty.
    EXPECT_EQ(archive->OpenStream("data/x.BIN", kStorageWrite, none.Receive()), E_NOTIMPL);
    EXPECT_EQ(archive->CreateStream("data/x.BIN", kStorageRead, none.Receive()), E_NOTIMPL);
    EXPECT_FALSE(none);
}

TEST_F(XZipArchiveTest, OneByteReadsEqualAWholeRead)
{
    for (ZipMaker maker : {ZipMaker::kPythonDeflated, ZipMaker::kPythonStored}) {
        QimPtr<XZipArchive> archive = Open(MakeZip(maker, m_members));
        ASSERT_TRUE(archive);
        QimPtr<IXStream> whole = Member(archive, "data/x.bin");
        std::string all(m_big.size(), '\0');
        uint32_t got = 0;
        // A read that takes exactly the remaining bytes still returns S_OK; the end is reported by
        // the read after it.
        ASSERT_EQ(whole->Read(all.data(), static_cast<uint32_t>(all.size()), &got), S_OK);
        EXPECT_EQ(got, m_big.size());
        EXPECT_EQ(all, m_big);
        QimPtr<IXStream> bytewise = Member(archive, "data/x.bin");
        HRESULT last = S_OK;
        EXPECT_EQ(ReadAll(bytewise, 1, &last), m_big);
        EXPECT_EQ(last, kStreamEndOfData);
        // Preset to a wrong value to prove that a read at the end writes 0 to the count.
        got = 7;
        char c;
        EXPECT_EQ(bytewise->Read(&c, 1, &got), kStreamEndOfData);
        EXPECT_EQ(got, 0u);
    }
}

TEST_F(XZipArchiveTest, SeekRules)
{
    QimPtr<XZipArchive> archive = Open(MakeZip(ZipMaker::kPythonDeflated, m_members));
    ASSERT_TRUE(archive);
    QimPtr<IXStream> s = Member(archive, "notes.txt");
    char five[5];
    // Puts the stream at position 5, on which the whole table below relies. The count pointer may
    // be null.
    ASSERT_EQ(s->Read(five, 5, nullptr), S_OK);
    uint32_t old = 0;
    const struct {
        int32_t offset;
        uint32_t origin;
        HRESULT result;
    } cases[] = {
        {0, kSeekCurrent, S_OK},    {5, kSeekSet, S_OK},      {-1, kSeekSet, kStreamSeekFailed},
        {301, kSeekSet, kStreamSeekFailed}, {1, kSeekCurrent, kStreamBadSeekOrigin}, {0, kSeekEnd, E_NOTIMPL},
        {0, 3, kStreamBadSeekOrigin},
    };
    for (const auto& c : cases) {
        // Reset for each case, or a 5 left by the previous one would hide a seek that reports
        // nothing.
        old = 99;
        EXPECT_EQ(s->Seek(c.offset, c.origin, &old), c.result) << c.offset << " " << c.origin;
        // Getting 5 in each case shows two things: a failed seek still reports the old position,
        // and it does not move the stream.
        EXPECT_EQ(old, 5u);
    }
    // Back to the start: reading begins again; back and forth inside the member.
    EXPECT_EQ(s->Seek(0, kSeekSet, &old), S_OK);
    EXPECT_EQ(old, 5u);
    EXPECT_EQ(ReadAll(s, 7), m_small);
    // Each ReadAll leaves the stream at 300, so 4, 250, 3 and 0 are seeks backwards. Seeking to
    // 300 is allowed and reads nothing, matching substr(300), which is empty.
    for (int32_t to : {4, 250, 3, 300, 0}) {
        ASSERT_EQ(s->Seek(to, kSeekSet, nullptr), S_OK) << to;
        EXPECT_EQ(ReadAll(s, 13), m_small.substr(static_cast<size_t>(to))) << to;
    }
}

TEST_F(XZipArchiveTest, SeekToStartRereadsMembersLargerThanTheBufferWindow)
{
    QimPtr<XZipArchive> archive = Open(MakeZip(ZipMaker::kPythonDeflated, m_members));
    ASSERT_TRUE(archive);
    QimPtr<IXStream> member = Member(archive, "data/x.bin");
    QimPtr<XBufferedStream> buffered = QimNewObject<XBufferedStream>();
    buffered->SetStream(member);
    EXPECT_EQ(ReadAll(buffered, 16384), m_big);
    // The whole member has passed through the buffer by now, so its start can no longer be
    // expected there and has to be fetched again from the member.
    ASSERT_EQ(buffered->Seek(0, kSeekSet, nullptr), S_OK);
    EXPECT_EQ(ReadAll(buffered, 16384), m_big);
}

TEST_F(XZipArchiveTest, StatGivesTheUncompressedSizeAndEnumerationTheCompressed)
{
    std::string bytes = MakeZip(ZipMaker::kPythonDeflated, m_members);
    QimPtr<XZipArchive> archive = Open(bytes);
    ASSERT_TRUE(archive);
    QimPtr<IUnknown> unknown;
    ASSERT_EQ(archive->EnumElements(unknown.Receive()), S_OK);
    QimPtr<IXStorageEnum> e;
    ASSERT_EQ(unknown->QueryInterface(IID_IXStorageEnum, reinterpret_cast<void**>(e.Receive())), S_OK);
    XStreamStat records[4] = {};
    uint32_t fetched = 9;
    // Asking for more than is left gives S_FALSE but still delivers the remaining records, so the
    // count decides how many are valid.
    EXPECT_EQ(e->Next(records, 4, &fetched), S_FALSE);  // three members only
    ASSERT_EQ(fetched, 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(records[i].pName, m_members[i].name.c_str());
        // The same member has two sizes: its enumeration record carries the compressed one, Stat
        // on its open stream the uncompressed one.
        EXPECT_EQ(records[i].uSize, archive->GetEntry(i)->uCompressedSize);
        EXPECT_EQ(records[i].uType, 2u);
        QimPtr<IXStream> s = Member(archive, records[i].pName);
        XStreamStat stat{};
        ASSERT_EQ(s->Stat(&stat), S_OK);
        EXPECT_EQ(stat.uSize, m_members[i].bytes.size());
    }
    // Without this, a member that was merely stored would have equal sizes and the comparisons
    // above would prove little.
    EXPECT_LT(records[0].uSize, m_big.size() / 2);  // the big member really is deflated
    EXPECT_EQ(e->Reset(), S_OK);
    // After the reset, skipping two leaves the third record, "empty", for the next call. Past
    // that, both Skip and Next give S_FALSE.
    EXPECT_EQ(e->Skip(2), S_OK);
    EXPECT_EQ(e->Next(records, 1, &fetched), S_OK);
    EXPECT_EQ(fetched, 1u);
    EXPECT_STREQ(records[0].pName, "empty");
    EXPECT_EQ(e->Skip(1), S_FALSE);
    EXPECT_EQ(e->Next(records, 1, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
}

TEST_F(XZipArchiveTest, MembersReadAlternately)
{
    std::string other = SampleText(90000, 11);
    QimPtr<XZipArchive> archive = Open(MakeZip(ZipMaker::kZipTool, {{"a.txt", m_big}, {"b.txt", other}}));
    ASSERT_TRUE(archive);
    QimPtr<IXStream> a = Member(archive, "a.txt"), b = Member(archive, "b.txt");
    std::string gotA, gotB;
    char buffer[1000];
    uint32_t n = 0;
    // Both members draw on one source stream, so neither may rely on where the other left it. The
    // piece sizes differ on purpose: a.txt is done after 100 reads of 1000, b.txt after 116 of
    // 777, so the last reads of b.txt run alone.
    for (bool more = true; more;) {
        more = false;
        if (a->Read(buffer, sizeof buffer, &n) == S_OK && n) gotA.append(buffer, n), more = true;
        if (b->Read(buffer, 777, &n) == S_OK && n) gotB.append(buffer, n), more = true;
    }
    EXPECT_EQ(gotA, m_big);
    EXPECT_EQ(gotB, other);
}

TEST_F(XZipArchiveTest, OtherMethodsAreNotRead)
{
    // An unsupported compression method does not spoil the archive; it is reported when the member
    // is opened, as E_NOTIMPL and not the E_FAIL of an unknown name.
    QimPtr<XZipArchive> archive = Open(MakeZip(ZipMaker::kPythonBzip2, m_members));
    ASSERT_TRUE(archive);
    Member(archive, "notes.txt", E_NOTIMPL);
}

TEST_F(XZipArchiveTest, CrcMismatchFailsAtTheEndAndStaysFailed)
{
    for (ZipMaker maker : {ZipMaker::kPythonDeflated, ZipMaker::kPythonStored}) {
        std::string bytes = MakeZip(maker, {{"notes.txt", m_small}});
        size_t header = FirstDirectoryHeader(bytes);
        ASSERT_NE(header, std::string::npos);
        // Offset 16 of a directory header holds the CRC-32. Flipping one bit leaves the data
        // intact, so only the checksum comparison can fail.
        bytes[header + 16] ^= 1;
        QimPtr<XZipArchive> archive = Open(bytes);
        ASSERT_TRUE(archive);
        QimPtr<IXStream> s = Member(archive, "notes.txt");
        char buffer[300];
        uint32_t got = 0;
        // The checksum covers all 300 bytes, so the first 299 are handed out before a mismatch can
        // be known.
        EXPECT_EQ(s->Read(buffer, 299, &got), S_OK);
        // One byte is left; the read that completes the member is the one that fails.
        EXPECT_EQ(s->Read(buffer, 300, &got), E_FAIL);
        EXPECT_EQ(s->Read(buffer, 300, &got), E_FAIL);
        EXPECT_EQ(got, 0u);
        // Seeking back succeeds but does not clear the failure, so even the first byte is refused
        // afterwards.
        EXPECT_EQ(s->Seek(0, kSeekSet, nullptr), S_OK);
        EXPECT_EQ(s->Read(buffer, 1, &got), E_FAIL);
    }
}

TEST_F(XZipArchiveTest, DamagedMemberDataFailsWithoutHanging)
{
    std::string good = MakeZip(ZipMaker::kPythonDeflated, {{"a.txt", m_big}});
    size_t header = FirstDirectoryHeader(good);
    ASSERT_NE(header, std::string::npos);
    // The compressed size sits at offset 20, low byte first. Three bytes suffice for a member of
    // this length, and the casts keep bytes above 0x7F from being sign-extended.
    uint32_t compressed = static_cast<uint8_t>(good[header + 20]) | static_cast<uint8_t>(good[header + 21]) << 8 |
                          static_cast<uint8_t>(good[header + 22]) << 16;
    const size_t data = 30 + 5;  // local header and the name "a.txt"
    std::vector<std::string> damaged;
    std::string s = good;
    // Starts 100 bytes in, so decompression gets under way before it meets the damage.
    for (size_t i = data + 100; i < data + 140; ++i) s[i] = static_cast<char>(0xFF);  // garbage in the deflate data
    damaged.push_back(s);
    s = good;
    PutLe32(s, header + 20, compressed / 2);  // the compressed bytes run out early
    damaged.push_back(s);
    s = good;
    PutLe32(s, header + 24, static_cast<uint32_t>(m_big.size() + 10));  // the data ends before the size
    damaged.push_back(s);
    s = good;
    PutLe32(s, header + 24, static_cast<uint32_t>(m_big.size() - 10));  // more data than the size
    damaged.push_back(s);
    for (size_t i = 0; i < damaged.size(); ++i) {
        // The directory is still well formed in all four cases, so the archive opens and the fault
        // shows only while reading.
        QimPtr<XZipArchive> archive = Open(damaged[i]);
        ASSERT_TRUE(archive) << i;
        QimPtr<IXStream> m = Member(archive, "a.txt");
        HRESULT last = S_OK;
        // The text is ignored because some good bytes may come out before the failure; what counts
        // is that reading ends with an error and not with a normal end.
        ReadAll(m, 4096, &last);
        EXPECT_EQ(last, E_FAIL) << i;
        char c;
        uint32_t got = 0;
        EXPECT_EQ(m->Read(&c, 1, &got), E_FAIL) << i;
    }
}

TEST_F(XZipArchiveTest, DamagedDirectoriesAreRefused)
{
    std::string good = MakeZip(ZipMaker::kPythonDeflated, m_members);
    size_t header = FirstDirectoryHeader(good);
    // Searched from the back, since the end record comes last.
    size_t end = good.rfind("PK\x05\x06");
    ASSERT_NE(end, std::string::npos);
    // Four cuts: no bytes at all, a bare signature, an end record short of its last byte, and a
    // file that stops where the directory should begin.
    std::vector<std::string> bad = {"", "PK\x05\x06", good.substr(0, good.size() - 1), good.substr(0, header)};
    std::string s = good;
    PutLe32(s, end + 16, static_cast<uint32_t>(end));  // directory starts at the end record
    bad.push_back(s);
    s = good;
    // So large that adding a directory offset of 256 or more in 32 bits would wrap to a small
    // number and pass a careless range check.
    PutLe32(s, end + 12, 0xFFFFFF00u);  // directory larger than the file
    bad.push_back(s);
    s = good;
    // The end record holds the entry count twice, for this disk and in total; both change so that
    // they still agree. The directory has three entries, not 60.
    s[end + 8] = s[end + 10] = 60;  // more entries than the directory holds
    bad.push_back(s);
    s = good;
    // Sets the low byte of the name length to 240. Without extra fields the directory has 3 * 46 +
    // 24 = 162 bytes, but this first entry would now need 46 + 240 = 286.
    s[header + 28] = static_cast<char>(0xF0);  // name running past the directory
    bad.push_back(s);
    s = good;
    // Offset 42 holds the position of the member's local header, which has to lie before the
    // directory.
    PutLe32(s, header + 42, static_cast<uint32_t>(header + 1));  // member beyond its room
    bad.push_back(s);
    s = good;
    s[header] = 'X';  // not a directory header
    bad.push_back(s);
    for (size_t i = 0; i < bad.size(); ++i) {
        QimPtr<XZipArchive> archive = Open(bad[i], E_FAIL);
        EXPECT_FALSE(archive) << i;
    }
    // A refused archive must not stay listed in the manager.
    EXPECT_EQ(XZipManager::Get()->GetArchiveCount(), 0u);
}

TEST_F(XZipArchiveTest, OnlyTheMemberWithANameOver51CharactersIsRefused)
{
    // 51 characters is the longest name kept; adding one more gives a name that is left out
    // without failing the archive.
    std::string longest(51, 'n');
    QimPtr<XZipArchive> archive = Open(MakeZip(
        ZipMaker::kPythonDeflated, {{"a.txt", "first"}, {longest + "x", "no"}, {longest, "ok"}, {"b.txt", "last"}}));
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->GetEntryCount(), 3u);
    // The long name must not be cut to 51 characters and so find its neighbour, nor may a prefix
    // of 50 match.
    Member(archive, (longest + "x").c_str(), E_FAIL);
    Member(archive, longest.substr(0, 50).c_str(), E_FAIL);
    // The entries after the dropped one must still read correctly, which shows that the walk
    // through the directory steps over its full length.
    const std::pair<std::string, std::string> kept[] = {{"a.txt", "first"}, {longest, "ok"}, {"b.txt", "last"}};
    for (const auto& [name, bytes] : kept) {
        QimPtr<IXStream> s = Member(archive, name.c_str());
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(ReadAll(s, 4096), bytes) << name;
    }
}

TEST_F(XZipArchiveTest, DamagedLocalHeaderFailsTheOpen)
{
    std::string bytes = MakeZip(ZipMaker::kPythonDeflated, {{"a.txt", "abc"}});
    // The first byte of the file belongs to the local header of a.txt. Opening the archive does
    // not look at it, so the damage surfaces when the member is opened.
    bytes[0] = 'X';
    QimPtr<XZipArchive> archive = Open(bytes);
    ASSERT_TRUE(archive);
    Member(archive, "a.txt", E_FAIL);
}

TEST_F(XZipArchiveTest, ArchivesMountIntoTheStorageChain)
{
    std::string bytes = MakeZip(ZipMaker::kZipTool,
                                {{"Particles/Fire.xml", m_small}, {"common/Particles/Smoke.xml", "smoke"}});
    QimPtr<XZipArchive> archive = Open(bytes);
    ASSERT_TRUE(archive);
    QimPtr<IXMultiStorage> chain = static_cast<IXMultiStorage*>(QimCreateInstance(CLSID_XMultiStorage));
    ASSERT_TRUE(chain);
    ASSERT_EQ(chain->InsertStorage(archive), S_OK);
    ASSERT_EQ(chain->AddAlias("fx", "Particles", nullptr), S_OK);
    // No member name contains "/nowhere". That the path is found as common/Particles/Smoke.xml
    // shows that, for an alias with its own storage, the alias name stays in front as a folder.
    ASSERT_EQ(chain->AddAlias("common", "/nowhere", archive), S_OK);
    SetDefaultStorage(chain);
    const struct {
        const char* path;
        std::string bytes;
    } cases[] = {
        {"Particles/Fire.xml", m_small},           // a member of the chain
        {"fx:/Fire.xml", m_small},                 // alias into the archive's names
        {"common:/Particles/Smoke.xml", "smoke"},  // alias with the archive as its storage
    };
    for (const auto& c : cases) {
        QimPtr<IXStream> s;
        ASSERT_EQ(GetDefaultStorage()->OpenStream(c.path, kStorageRead, s.Receive()), S_OK) << c.path;
        EXPECT_EQ(ReadAll(s, 100), c.bytes) << c.path;
    }
}

TEST_F(XZipArchiveTest, ManagerOpensByPathAndKeepsTheFileOpen)
{
    char pattern[] = "/tmp/qim_zipfile_XXXXXX";
    // mkdtemp writes the final name into pattern, so it has to be a writable array and serves as
    // the folder path from here on.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string oldGame = GetGameFolder();
    SetGameFolder(pattern);
    std::string path = std::string(pattern) + "/pack.zip";
    std::string bytes = MakeZip(ZipMaker::kPythonDeflated, m_members);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    {
        // The inner block releases the archive and its member stream before the count is checked
        // again and the file is deleted.
        QimPtr<XZipArchive> archive;
        ASSERT_EQ(XZipManager::Get()->OpenArchive(path.c_str(), archive.Receive()), S_OK);
        EXPECT_EQ(XZipManager::Get()->GetArchiveCount(), 1u);
        EXPECT_EQ(XZipManager::Get()->GetArchive(0), archive.get());
        QimPtr<IXStream> s = Member(archive, "notes.txt");
        ASSERT_TRUE(s);
        EXPECT_EQ(ReadAll(s, 50), m_small);
        QimPtr<XZipArchive> missing;
        // Any negative result will do, as the exact code for a missing file is not fixed here.
        EXPECT_LT(XZipManager::Get()->OpenArchive((path + ".none").c_str(), missing.Receive()), 0);
        EXPECT_FALSE(missing);
    }
    EXPECT_EQ(XZipManager::Get()->GetArchiveCount(), 0u);
    SetGameFolder(oldGame);
    // The file goes first, because remove deletes a folder only when it is empty.
    std::remove(path.c_str());
    std::remove(pattern);
}

}  // namespace
