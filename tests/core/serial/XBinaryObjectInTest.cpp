/*
 * Tests the binary object reader on files assembled byte by byte in memory. Most tests build a
 * file, load it through the fixture's Load and check the resulting objects, their reference counts
 * and the number of live objects. To call single read methods, a test puts a lambda in
 * TestProbe::s_read and loads a file of probe objects, whose data that lambda then consumes. Other
 * tests drive a reader directly, to read several files from one block or to watch a hook or the
 * stream position. The last part damages or shortens a good file and expects a failure code, a
 * null root and no object left alive.
 */
#include "src/core/serial/XBinaryObjectIn.h"

#include <gtest/gtest.h>

#include <functional>

#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XTypeConverter.h"
#include "src/core/text/XBufferedStream.h"
#include "src/core/text/XMemoryStream.h"
#include "tests/core/serial/BinaryObjectFileBuilder.h"
#include "tests/core/serial/WorkedExampleFile.h"
#include "tests/support/BinaryTestClasses.h"
#include "tests/support/TestEngine.h"

using namespace filebytes;

namespace {

class BinaryObjectInTest : public EngineTest {
protected:
    void QueueTestClasses() override { QueueBinaryTestClasses(); }
    void TearDown() override
    {
        // s_read is static and outlives the test, while the lambdas stored in it mostly capture
        // the test's locals by reference. Clearing it here keeps a later test from calling into a
        // dead stack frame.
        TestProbe::s_read = nullptr;
        EngineTest::TearDown();
    }

    // AddRef is there only to get at the count, since Release returns the count that is left. With
    // one owner the count goes 1, 2, 1 and the result is 1.
    static uint16_t CountOf(IUnknown* p)
    {
        uint16_t n = p->AddRef();
        p->Release();
        return n;
    }

    // A file of probe objects; each probe's data follows its container header.
    static std::string ProbeFile(const std::vector<std::string>& data, const std::vector<std::string>& strings = {""},
                                 uint8_t version = 0)
    {
        std::string objects;
        for (const std::string& d : data) objects += Ctnr() + d;
        uint32_t n = static_cast<uint32_t>(data.size());
        // The type list needs the probe's base class too, with 0 instances, because the instance
        // counts must add up to the object count n. The first probe is the root, so data must hold
        // at least one entry.
        return File({{&CLSID_TestProbe, "TestProbe", n, version}, {&CLSID_TestContainer, "TestContainer", 0}}, n, 1,
                    strings, objects);
    }

    // Checks the result code itself and hands back whatever root came out, so a test of a refused
    // file can also check that the root stayed null.
    QimPtr<IXSerializable> Load(const std::string& bytes, HRESULT expected = S_OK)
    {
        QimPtr<IXSerializable> root;
        EXPECT_EQ(LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), root.Receive()), expected);
        return root;
    }
};

TEST_F(BinaryObjectInTest, WorkedExampleLoadsIntoItsClasses)
{
    std::string file = WorkedExampleFile();
    // The offsets below follow from the layout: a 64-byte header and three 64-byte type records
    // end at 256, the GUID and schema chunks take 16 bytes each, and the string chunk runs from
    // 288 to 324. The library takes 7 header bytes and 4 data bytes, which puts the clip's tag at
    // 335.
    ASSERT_EQ(file.size(), 348u);
    EXPECT_EQ(file.substr(256, 4), "GUID");
    EXPECT_EQ(file.substr(288, 4), "STRS");
    EXPECT_EQ(file.substr(312, 12), std::string("\0Anims\0Walk\0", 12));
    EXPECT_EQ(file.substr(324, 4), "CTNR");
    EXPECT_EQ(file.substr(335, 4), "CTNR");

    QimPtr<IXSerializable> root = Load(file);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetClass(), TestLibrary::GetClassObject());
    auto* library = static_cast<TestLibrary*>(root.get());
    EXPECT_EQ(CountOf(library), 1);  // the caller's reference only
    EXPECT_EQ(library->name, "Anims");
    EXPECT_EQ(library->attributeMap.Get(), nullptr);
    ASSERT_EQ(library->clips.GetCount(), 1u);
    ASSERT_EQ(library->clips[0]->GetClass(), TestClip::GetClassObject());
    auto* clip = static_cast<TestClip*>(library->clips[0]);
    EXPECT_EQ(CountOf(clip), 1);  // the library's reference
    EXPECT_EQ(clip->name, "Walk");
    EXPECT_EQ(clip->duration, 1.5f);
    EXPECT_EQ(clip->channels.GetCount(), 0u);
    // Equal texts share the table's buffer.
    EXPECT_EQ(TestLibrary::GetClassObject()->GetLiveCount(), 1u);
}

TEST_F(BinaryObjectInTest, VersionOneFileHasNoGuidChunk)
{
    // The last argument replaces the builder's default version number. It must be this older value
    // for the file to be read without a GUID chunk.
    std::string file = File({{&CLSID_TestClip, "TestClip", 1}}, 1, 1, {"", "Run"},
                            Ctnr() + U8(1) + F32(2.0f) + U8(0), 0x01000000);
    QimPtr<IXSerializable> root = Load(file);
    ASSERT_TRUE(root);
    EXPECT_EQ(static_cast<TestClip*>(root.get())->name, "Run");
}

TEST_F(BinaryObjectInTest, ObjectsNotReachableFromTheRootDie)
{
    // Object 2 is a clip that nothing refers to.
    std::string file = File({{&CLSID_TestLibrary, "TestLibrary", 1}, {&CLSID_TestClip, "TestClip", 1}}, 2, 1, {""},
                            Ctnr() + U8(0) + U8(0) + U8(0) + Ctnr() + U8(0) + F32(0) + U8(0));
    QimPtr<IXSerializable> root = Load(file);
    ASSERT_TRUE(root);
    // The library lists no clips, so only the reader's own table held object 2, and that reference
    // is gone when the load ends. The library lives on through root.
    EXPECT_EQ(TestClip::GetClassObject()->GetLiveCount(), 0u);
    EXPECT_EQ(TestLibrary::GetClassObject()->GetLiveCount(), 1u);
}

TEST_F(BinaryObjectInTest, ForwardReferencesAndCyclesResolveToTheFilesObjects)
{
    // 1 -> 2 (forward), 2 -> 1 (back), 2 -> 2 (itself).
    std::string file = File({{&CLSID_TestPair, "TestPair", 2}}, 2, 1, {"", "a", "b"},
                            Ctnr() + U8(1) + U8(2) + U8(0) + Ctnr() + U8(2) + U8(1) + U8(2));
    QimPtr<IXSerializable> root = Load(file);
    ASSERT_TRUE(root);
    auto* a = static_cast<TestPair*>(root.get());
    auto* b = static_cast<TestPair*>(a->first.Get());
    // A forward index can be resolved because every object of the file exists before the first one
    // reads its data. Object 1 therefore gets object 2 itself, still unfilled at that moment.
    ASSERT_TRUE(b);
    EXPECT_EQ(a->label, "a");
    EXPECT_EQ(b->label, "b");
    EXPECT_EQ(b->first.Get(), a);
    EXPECT_EQ(b->second.Get(), b);
    EXPECT_EQ(CountOf(a), 2);  // the caller and b
    EXPECT_EQ(CountOf(b), 2);  // a and itself
    b->first.Set(nullptr);     // break the cycles so that the graph can go
    b->second.Set(nullptr);
}

// Runs the probe's read with the stream positioned after its container header.
TEST_F(BinaryObjectInTest, ReadBoolsStoresTrueForAnyNonZeroByte)
{
    // The array is uint8_t so that the exact stored byte can be checked: a 2 copied through
    // unchanged would still test as true in a bool. The 9s show that all three elements were
    // written.
    uint8_t raw[3] = {9, 9, 9};
    TestProbe::s_read = [&](IXObjectInputStream* s, TestProbe*) {
        return s->ReadBools(reinterpret_cast<bool*>(raw), 3, "Bools");
    };
    ASSERT_TRUE(Load(ProbeFile({U8(2) + U8(0) + U8(0xFF)})));
    EXPECT_EQ(raw[0], 1);
    EXPECT_EQ(raw[1], 0);
    EXPECT_EQ(raw[2], 1);
}

TEST_F(BinaryObjectInTest, NullArraysSkipTheirElements)
{
    // One row per array method: a call that skips three elements by passing a null destination,
    // and the number of file bytes those three elements take. Strings and objects are stored as
    // indexes, one byte each for small values, hence 3.
    struct Case {
        const char* name;
        std::function<HRESULT(IXObjectInputStream*)> skip;
        uint32_t bytes;
    };
    const Case cases[] = {
        {"Bools", [](IXObjectInputStream* s) { return s->ReadBools(nullptr, 3, ""); }, 3},
        {"Int8s", [](IXObjectInputStream* s) { return s->ReadInt8s(nullptr, 3, ""); }, 3},
        {"Uint8s", [](IXObjectInputStream* s) { return s->ReadUint8s(nullptr, 3, ""); }, 3},
        {"Int16s", [](IXObjectInputStream* s) { return s->ReadInt16s(nullptr, 3, ""); }, 6},
        {"Uint16s", [](IXObjectInputStream* s) { return s->ReadUint16s(nullptr, 3, ""); }, 6},
        {"Int32s", [](IXObjectInputStream* s) { return s->ReadInt32s(nullptr, 3, ""); }, 12},
        {"Uint32s", [](IXObjectInputStream* s) { return s->ReadUint32s(nullptr, 3, ""); }, 12},
        {"Int64s", [](IXObjectInputStream* s) { return s->ReadInt64s(nullptr, 3, ""); }, 24},
        {"Uint64s", [](IXObjectInputStream* s) { return s->ReadUint64s(nullptr, 3, ""); }, 24},
        {"Float32s", [](IXObjectInputStream* s) { return s->ReadFloat32s(nullptr, 3, ""); }, 12},
        {"Float64s", [](IXObjectInputStream* s) { return s->ReadFloat64s(nullptr, 3, ""); }, 24},
        {"Guids", [](IXObjectInputStream* s) { return s->ReadGuids(nullptr, 3, ""); }, 48},
        {"Enums", [](IXObjectInputStream* s) { return s->ReadEnums(nullptr, 3, nullptr, ""); }, 12},
        {"Bytes", [](IXObjectInputStream* s) { return s->ReadBytes(nullptr, 3, ""); }, 3},
        {"Strings", [](IXObjectInputStream* s) { return s->ReadStrings(nullptr, 3, ""); }, 3},
        {"Objects", [](IXObjectInputStream* s) { return s->ReadObjects(nullptr, 3, ""); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t after = 0;
        HRESULT skipped = E_FAIL;
        // The marker read after the skipped elements proves the stream position. If the skip
        // consumed one byte too few or too many, After would not come out as 0x12345678.
        TestProbe::s_read = [&](IXObjectInputStream* s, TestProbe*) {
            skipped = c.skip(s);
            return s->ReadInt32(&after, "After");
        };
        // Element bytes of 01 are valid string and object indexes too.
        ASSERT_TRUE(Load(ProbeFile({std::string(c.bytes, '\1') + U32(0x12345678)}, {"", "x"})));
        EXPECT_EQ(skipped, S_OK);
        EXPECT_EQ(after, 0x12345678);
    }
}

TEST_F(BinaryObjectInTest, GetVersionGivesTheStoredByteOrTheClasssVersion)
{
    // The start value 99 is neither of the expected answers, so a lambda that never ran cannot
    // pass.
    uint32_t probeVersion = 99, clipVersion = 99;
    TestProbe::s_read = [&](IXObjectInputStream* s, TestProbe*) {
        probeVersion = s->GetVersion(TestProbe::GetClassObject());
        clipVersion = s->GetVersion(TestClip::GetClassObject());
        return S_OK;
    };
    ASSERT_TRUE(Load(ProbeFile({""}, {""}, 7)));
    EXPECT_EQ(probeVersion, 7u);  // the class itself is at version 0 now
    // The file's type list does not name TestClip, so there is no stored version for it and the
    // class's own version is the answer.
    EXPECT_EQ(clipVersion, 0u);
}

TEST_F(BinaryObjectInTest, OneReaderGivesEachFileItsOwnStoredVersions)
{
    std::vector<uint32_t> versions;
    TestProbe::s_read = [&](IXObjectInputStream* s, TestProbe*) {
        // Asking twice for each file also covers an answer the reader may have kept from the first
        // call. Such an answer must not carry over into the next file, which stores 3 instead of
        // 7.
        versions.push_back(s->GetVersion(TestProbe::GetClassObject()));
        versions.push_back(s->GetVersion(TestProbe::GetClassObject()));
        return S_OK;
    };
    // The two files lie back to back in one block, and each ReadObject call below consumes one of
    // them.
    std::string block = ProbeFile({""}, {""}, 7) + ProbeFile({""}, {""}, 3);
    QimPtr<IXObjectInputStream> reader = CreateBinaryObjectIn();
    auto* binary = static_cast<XBinaryObjectIn*>(reader.get());
    ASSERT_EQ(binary->SetMemory(block.data(), static_cast<uint32_t>(block.size())), S_OK);
    for (int file = 0; file < 2; ++file) {
        QimPtr<IXSerializable> root;
        ASSERT_EQ(reader->ReadObject(root.Receive(), nullptr), S_OK);
    }
    EXPECT_EQ(versions, (std::vector<uint32_t>{7, 7, 3, 3}));
}

TEST_F(BinaryObjectInTest, ABlockIsReadInPlaceFileAfterFile)
{
    std::string file = WorkedExampleFile();
    std::string block = file + file + "tail";
    QimPtr<IXObjectInputStream> reader = CreateBinaryObjectIn();
    auto* binary = static_cast<XBinaryObjectIn*>(reader.get());
    // The reader works on this memory directly, so block must stay alive and must not be resized
    // until the reader is given other memory or is done.
    ASSERT_EQ(binary->SetMemory(block.data(), static_cast<uint32_t>(block.size())), S_OK);
    // Changed after SetMemory: the reader sees the change, so it made no copy.
    size_t at = block.find("Anims", file.size());
    ASSERT_NE(at, std::string::npos);
    // The search began at file.size(), so this hits the second copy only. One letter is replaced
    // by another, which leaves every offset and size in the file as it was.
    block[at] = 'B';
    const char* names[2] = {"Anims", "Bnims"};
    for (const char* name : names) {
        QimPtr<IXSerializable> root;
        ASSERT_EQ(reader->ReadObject(root.Receive(), nullptr), S_OK);
        ASSERT_TRUE(root);
        EXPECT_EQ(static_cast<TestLibrary*>(root.get())->name, name);
    }
    QimPtr<IXSerializable> root;
    EXPECT_EQ(reader->ReadObject(root.Receive(), nullptr), kStreamEndOfData);  // four bytes: no header
    EXPECT_FALSE(root);
    ASSERT_EQ(binary->SetMemory(nullptr, 0), S_OK);
    EXPECT_EQ(reader->ReadObject(root.Receive(), nullptr), E_FAIL);  // nothing to read from
}

TEST_F(BinaryObjectInTest, RereadingTheSameReferenceKeepsTheCount)
{
    uint16_t before = 0, after = 0;
    TestProbe::s_read = [&](IXObjectInputStream* s, TestProbe* p) {
        // Fails the load if the object handed to the lambda is not a probe.
        if (p->GetClass() != TestProbe::GetClassObject()) return E_FAIL;
        IXSerializable* field = nullptr;
        // The first read puts a new reference in field. The second finds the same object already
        // there and must give up the old reference while taking the new one, or the count would
        // rise to 3.
        HRESULT hr = s->ReadObject(&field, "Ref");
        if (field) before = CountOf(field);
        if (QIM_SUCCEEDED(hr)) hr = s->ReadObject(&field, "Ref");
        if (field) {
            after = CountOf(field);
            // field is a plain pointer that owns a reference, so it is released by hand. Otherwise
            // the object would outlive the load.
            field->Release();
        }
        return hr;
    };
    // Object 1 reads index 2 twice, and object 2 reads index 0 twice. For object 2 field stays
    // null, so before and after keep the values that object 1 recorded.
    ASSERT_TRUE(Load(ProbeFile({U8(2) + U8(2), U8(0) + U8(0)})));
    EXPECT_EQ(before, 2);  // the reader's table and the field
    EXPECT_EQ(after, 2);
}

TEST_F(BinaryObjectInTest, PostLoadCallbacksRunByPriorityEqualOnesInOrder)
{
    // The callback is a lambda without captures, so it reaches the log through a static. The log
    // is cleared first because a static keeps its contents if the test runs again in the same
    // process.
    static std::vector<int32_t> s_log;
    s_log.clear();
    HRESULT duringCallbacks = S_OK;
    static HRESULT* s_pDuring = &duringCallbacks;
    TestProbe::s_read = [](IXObjectInputStream* s, TestProbe* p) {
        HRESULT hr = s->ReadInt32(&p->value, "Value");
        if (QIM_FAILED(hr)) return hr;
        return s->AddPostLoadCallback(
            p,
            [](void* pContext, IXObjectInputStream* pReader) -> HRESULT {
                // Logging the value rather than the priority tells callbacks of equal priority
                // apart.
                s_log.push_back(static_cast<TestProbe*>(pContext)->value);
                IXSerializable* pObject = nullptr;
                *s_pDuring = pReader->ReadObject(&pObject, "Late");
                return S_OK;
            },
            p->value / 10);
    };
    ASSERT_TRUE(Load(ProbeFile({U32(51), U32(101), U32(72), U32(73), U32(102), U32(74)})));
    // The priority is the value divided by 10, so the six probes register 5, 10, 7, 7, 10, 7.
    // Higher priorities run first, and 72, 73 and 74, all of priority 7, keep the order in which
    // they were added.
    EXPECT_EQ(s_log, (std::vector<int32_t>{101, 102, 72, 73, 74, 51}));
    // By the time the callbacks run the objects' data has been read, and a further ReadObject is
    // refused. The callback itself returns S_OK, so the load still succeeds.
    EXPECT_EQ(duringCallbacks, E_FAIL);
}

TEST_F(BinaryObjectInTest, InputHookHearsEveryObjectInOrder)
{
    // The hook is a local handed over by address. It is declared before the reader and so is
    // destroyed after it.
    struct Hook : IXObjectInputHook {
        std::vector<uint32_t> seen;
        HRESULT HandleObjectReadEvent(uint32_t index, IXSerializable*) override
        {
            seen.push_back(index);
            return S_OK;
        }
        HRESULT HandleReservedEvent(uint32_t, IXSerializable*) override { return S_OK; }
        HRESULT HandleUnknownFieldEvent(IXSerializable*, const char*) override { return S_OK; }
        HRESULT HandleMissingFieldEvent(IXSerializable*, const char*) override { return S_OK; }
    } hook;
    QimPtr<IXObjectInputStream> reader = CreateBinaryObjectIn();
    std::string file = WorkedExampleFile();
    QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(file.data(), static_cast<uint32_t>(file.size()));
    ASSERT_EQ(reader->SetStream(stream), S_OK);
    reader->SetInputHook(&hook);
    QimPtr<IXSerializable> root;
    ASSERT_EQ(reader->ReadObject(root.Receive(), nullptr), S_OK);
    // Indexes start at 1 for the library, with the clip as 2, because 0 stands for a null
    // reference in the file.
    EXPECT_EQ(hook.seen, (std::vector<uint32_t>{1, 2}));
}

TEST_F(BinaryObjectInTest, StreamStandsAfterTheFileWhenTheReadEnds)
{
    std::string file = WorkedExampleFile() + "tail";
    QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(file.data(), static_cast<uint32_t>(file.size()));
    QimPtr<IXObjectInputStream> reader = CreateBinaryObjectIn();
    ASSERT_EQ(reader->SetStream(stream), S_OK);
    QimPtr<IXSerializable> root;
    ASSERT_EQ(reader->ReadObject(root.Receive(), nullptr), S_OK);
    uint32_t position = 0;
    // A seek of 0 from the current position moves nothing and only reports where the stream
    // stands. The file takes 348 bytes, so the four bytes of the tail must still be unread.
    ASSERT_EQ(stream->Seek(0, kSeekCurrent, &position), S_OK);
    EXPECT_EQ(position, 348u);
}

TEST_F(BinaryObjectInTest, SetStreamIsRefusedWhileReading)
{
    // Starts as S_OK so that the test fails if the lambda is never called.
    HRESULT hr = S_OK;
    TestProbe::s_read = [&](IXObjectInputStream* s, TestProbe*) {
        hr = s->SetStream(nullptr);
        return S_OK;
    };
    ASSERT_TRUE(Load(ProbeFile({""})));
    EXPECT_EQ(hr, E_FAIL);
}

TEST_F(BinaryObjectInTest, ShortReadInsideAnObjectFailsTheLoadEvenWhenTheObjectIgnoresIt)
{
    TestProbe::s_read = [](IXObjectInputStream* s, TestProbe* p) {
        s->ReadInt32(&p->value, "Value");  // the result is not looked at
        return S_OK;
    };
    // The probe's data has two bytes where ReadInt32 needs four. The probe reports S_OK, so the
    // failure can only come from an error that the reader remembers by itself.
    Load(ProbeFile({U16(7)}), kStreamEndOfData);
    EXPECT_EQ(TestProbe::GetClassObject()->GetLiveCount(), 0u);
}

TEST_F(BinaryObjectInTest, FailedLoadReleasesObjectsHeldInCycles)
{
    // 1 <-> 2 and 2 -> 2, then object 3 is cut short.
    std::string file = File({{&CLSID_TestPair, "TestPair", 3}}, 3, 1, {""},
                            Ctnr() + U8(0) + U8(2) + U8(0) + Ctnr() + U8(0) + U8(1) + U8(2) + Ctnr() + U8(0) + U8(1));
    // Object 3 has its label and its first reference but lacks the byte for the second. By then
    // objects 1 and 2 already hold each other, so dropping the reader's own references would not
    // free them: a failed load has to cut the links between objects as well.
    Load(file, kStreamEndOfData);
    EXPECT_EQ(TestPair::GetClassObject()->GetLiveCount(), 0u);
}

TEST_F(BinaryObjectInTest, FileWithoutObjectsGivesNull)
{
    // With no objects the root index must be 0. The string table still needs its empty string 0,
    // even though nothing refers to it.
    std::string file = File({}, 0, 0, {""}, "");
    QimPtr<IXSerializable> root = Load(file);
    EXPECT_FALSE(root);
}

// Corrupt files derived from the worked example, each refused without leaks.
struct Corruption {
    const char* name;
    // Changes a fresh copy of the worked example in place, and may also change its length.
    std::function<void(std::string&)> apply;
    // In these cases E_FAIL goes with contents that contradict the format or the classes, and
    // kStreamEndOfData with counts and sizes that the remaining bytes cannot satisfy.
    HRESULT expected;
};

// Overwrites exactly four bytes, so the length of the file and all later offsets stay the same.
void Put32(std::string& f, size_t at, uint32_t v) { f.replace(at, 4, U32(v)); }

// Each case should fail for its own reason, so some change a second field to get past an earlier
// check. The abstract class case raises its instance count at 200 to 1 and the object count to 3,
// which keeps the sum right. The huge object count case does the same with 0x10000000 + 1 =
// 0x10000001. The six-byte varint would decode to 2, a valid index, and is refused for its length
// alone.
TEST_F(BinaryObjectInTest, CorruptFilesAreRefused)
{
    // Offsets used here: type count 24, object count 28, root index 32. The type records start at
    // 64, 128 and 192, each with its instance count at +8 and its class id at +16. The string
    // chunk has its count at 292, its data size at 296, offsets from 300 and 12 data bytes from
    // 312. The library's data is the name index at 331, the attribute map at 332, the clip count
    // at 333 and the clip index at 334. After the clip count only 14 bytes remain, far too few for
    // 100 clips.
    const Corruption cases[] = {
        {"wrong magic", [](std::string& f) { f[3] = 'X'; }, E_FAIL},
        {"later version", [](std::string& f) { Put32(f, 4, 0x02000001); }, E_FAIL},
        {"root 0", [](std::string& f) { Put32(f, 32, 0); }, E_FAIL},
        {"root above the count", [](std::string& f) { Put32(f, 32, 3); }, E_FAIL},
        {"counts above the object count", [](std::string& f) { Put32(f, 72, 2); }, E_FAIL},
        {"counts below the object count", [](std::string& f) { Put32(f, 28, 3); }, E_FAIL},
        {"no objects but a root", [](std::string& f) { Put32(f, 72, 0), Put32(f, 136, 0), Put32(f, 28, 0); }, E_FAIL},
        {"unknown class id", [](std::string& f) { f[80] ^= 0x40; }, E_FAIL},
        {"abstract class with instances",
         [](std::string& f) { Put32(f, 200, 1), Put32(f, 28, 3); }, E_FAIL},
        {"a stream class", [](std::string& f) { f.replace(144, 16, Guid(CLSID_XBufferedStream)); }, E_FAIL},
        {"a singleton service", [](std::string& f) { f.replace(144, 16, Guid(CLSID_XTypeConverter)); }, E_FAIL},
        {"the reader itself", [](std::string& f) { f.replace(144, 16, Guid(CLSID_XBinaryObjectIn)); }, E_FAIL},
        {"type tag", [](std::string& f) { f[131] = 'X'; }, E_FAIL},
        {"GUID chunk tag", [](std::string& f) { f[256] = 'X'; }, E_FAIL},
        {"schema chunk tag", [](std::string& f) { f[272] = 'X'; }, E_FAIL},
        {"string chunk tag", [](std::string& f) { f[288] = 'X'; }, E_FAIL},
        {"container tag", [](std::string& f) { f[338] = 'X'; }, E_FAIL},
        {"object index above the count", [](std::string& f) { f[334] = 3; }, E_FAIL},
        {"string index above the count", [](std::string& f) { f[331] = 3; }, E_FAIL},
        {"string offset past the data", [](std::string& f) { Put32(f, 308, 12); }, E_FAIL},
        {"string offset far past the data", [](std::string& f) { Put32(f, 308, 0x7FFFFFFF); }, E_FAIL},
        {"string offset inside a text", [](std::string& f) { Put32(f, 308, 9); }, E_FAIL},
        {"two indexes for one text", [](std::string& f) { Put32(f, 308, 1); }, E_FAIL},
        {"string 0 not empty", [](std::string& f) { Put32(f, 300, 1), Put32(f, 304, 0); }, E_FAIL},
        {"no final zero byte", [](std::string& f) { f[323] = 'k'; }, E_FAIL},
        {"no strings", [](std::string& f) { Put32(f, 292, 0), Put32(f, 296, 0), f.erase(300, 24); }, E_FAIL},
        {"varint of six bytes", [](std::string& f) { f.replace(334, 1, "\x82\x80\x80\x80\x80\x00", 6); }, E_FAIL},
        {"varint above 32 bits", [](std::string& f) { f.replace(334, 1, "\x82\x80\x80\x80\x10", 5); }, E_FAIL},
        {"huge array count", [](std::string& f) { f.replace(333, 1, "\xFF\xFF\xFF\xFF\x0F", 5); }, kStreamEndOfData},
        {"array count past the data", [](std::string& f) { f[333] = 100; }, kStreamEndOfData},
        {"huge type count", [](std::string& f) { Put32(f, 24, 0xFFFFFFFF); }, kStreamEndOfData},
        {"huge object count",
         [](std::string& f) { Put32(f, 72, 0x10000000), Put32(f, 28, 0x10000001); }, kStreamEndOfData},
        {"huge GUID count", [](std::string& f) { Put32(f, 260, 0xFFFFFFFF); }, kStreamEndOfData},
        {"huge schema size", [](std::string& f) { Put32(f, 280, 0xFFFFFFFF); }, kStreamEndOfData},
        {"huge string count", [](std::string& f) { Put32(f, 292, 0x40000000); }, kStreamEndOfData},
        {"huge string data", [](std::string& f) { Put32(f, 296, 0xFFFFFFF0); }, kStreamEndOfData},
        {"clip list refers to the library", [](std::string& f) { f[334] = 1; }, E_FAIL},
        {"attribute map refers to a clip", [](std::string& f) { f[332] = 2; }, E_FAIL},
    };
    for (const Corruption& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = WorkedExampleFile();
        c.apply(file);
        QimPtr<IXSerializable> root = Load(file, c.expected);
        EXPECT_FALSE(root);
        // Objects made before the fault was found must be gone too, whether the file failed in its
        // tables or in the middle of an object's data.
        EXPECT_EQ(TestLibrary::GetClassObject()->GetLiveCount(), 0u);
        EXPECT_EQ(TestClip::GetClassObject()->GetLiveCount(), 0u);
    }
}

// The offsets' check covers the whole data block, not only its first bytes: two indexes
// for one text deep in the block are refused as at its start.
TEST_F(BinaryObjectInTest, TwoIndexesForOneTextLateInTheDataAreRefused)
{
    // The texts by offset: "" at 0, seventy letters at 1, "b" at 72, "c" at 74; 76 bytes.
    std::string file = File({}, 0, 0, {"", std::string(70, 'a'), "b", "c"}, "");
    // The unchanged file must load first. Otherwise the refusal below could come from something
    // other than the doubled offset.
    Load(file);
    // The last offset (string 3's, just before the data) made string 2's.
    Put32(file, file.size() - 76 - 4, 72);
    Load(file, E_FAIL);
}

TEST_F(BinaryObjectInTest, EveryTruncationIsRefused)
{
    std::string file = WorkedExampleFile();
    // Starts at an empty file and stops one byte short of the whole, so the cut falls at every
    // possible place, inside chunk headers as well as between them.
    for (size_t n = 0; n < file.size(); ++n) {
        SCOPED_TRACE(n);
        QimPtr<IXSerializable> root;
        HRESULT hr = LoadObjectFromMemory(file.data(), static_cast<uint32_t>(n), root.Receive());
        // Any failure code will do, because the code may depend on where the cut falls.
        EXPECT_LT(hr, 0);
        EXPECT_FALSE(root);
        EXPECT_EQ(TestLibrary::GetClassObject()->GetLiveCount(), 0u);
    }
}

}  // namespace
