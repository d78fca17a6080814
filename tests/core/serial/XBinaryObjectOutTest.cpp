/*
 * Tests the binary object writer by writing object graphs to a scripted stream and checking the
 * bytes that arrive there. Some tests compare the bytes with files assembled by hand, others look
 * at single table entries, and one loads the file again and compares the objects. The fixture's
 * Write makes a new writer for each file, and Graph builds a cyclic set of objects that covers
 * every value kind. The remaining tests check that failing stream writes and calls made at the
 * wrong time are reported.
 */
#include "src/core/serial/XBinaryObjectOut.h"

#include <gtest/gtest.h>

#include "src/core/object/Qimmo.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "tests/core/serial/BinaryObjectFileBuilder.h"
#include "tests/core/serial/WorkedExampleFile.h"
#include "tests/core/text/StreamDoubles.h"
#include "tests/support/BinaryTestClasses.h"
#include "tests/support/TestEngine.h"

using namespace filebytes;

// The test below only writes an object of this class and inspects the bytes; it does not load the
// file again.
QIM_DEFINE_GUID(CLSID_TestClassNameLongerThanThirtyOneChars, 0x7E57B1A0, 0x0C7A, 0x4B03, 0x80, 0x00, 0x00, 0x00,
                0x00, 0x00, 0x00, 0x01);

// A class whose name does not fit a type record.
class TestClassNameLongerThanThirtyOneChars : public TestContainer {
    QIM_DECLARE_CLASS(TestClassNameLongerThanThirtyOneChars)
};
QIM_BEGIN_INTERFACE_MAP(TestClassNameLongerThanThirtyOneChars)
QIM_CHAIN_ENTRY(TestContainer)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(TestClassNameLongerThanThirtyOneChars, TestContainer, &CLSID_TestClassNameLongerThanThirtyOneChars,
                    kClassKindContainer, nullptr)

namespace {

template <class C>
QimPtr<C> Make()
{
    return QimPtr<C>(QimNewObject<C>());
}

class BinaryObjectOutTest : public EngineTest {
protected:
    void QueueTestClasses() override { QueueBinaryTestClasses(); }

    // The file the writer makes of the graph, and its result.
    static std::string Write(IXSerializable* pRoot, HRESULT expected = S_OK)
    {
        // The stream stays in the hands of this method, so the bytes can be fetched after the
        // writer has finished, whatever its result was.
        QimPtr<ScriptedStream> stream = ScriptedStream::Create();
        QimPtr<IUnknown> unknown = QimCreateInstance(CLSID_XBinaryObjectOut);
        auto* writer = static_cast<IXObjectOutputStream*>(unknown.get());
        EXPECT_EQ(writer->SetStream(stream), S_OK);
        EXPECT_EQ(writer->WriteObject(pRoot, nullptr), expected);
        return stream->Written();
    }

    static QimPtr<IXSerializable> Read(const std::string& file)
    {
        QimPtr<IXSerializable> root;
        EXPECT_EQ(LoadObjectFromMemory(file.data(), static_cast<uint32_t>(file.size()), root.Receive()), S_OK);
        return root;
    }

    static QimPtr<TestLibrary> WorkedExampleGraph()
    {
        QimPtr<TestLibrary> library = Make<TestLibrary>();
        QimPtr<TestClip> clip = Make<TestClip>();
        library->name = "Anims";
        clip->name = "Walk";
        clip->duration = 1.5f;
        library->clips.Append(clip);
        return library;
    }

    // A pair whose first is an object of every value kind that refers back to the root, and
    // whose second is a pair sharing that object and a text and referring to itself.
    struct Graph {
        QimPtr<TestPair> root = Make<TestPair>();
        QimPtr<TestAllValues> values = Make<TestAllValues>();
        QimPtr<TestPair> inner = Make<TestPair>();
        Graph()
        {
            root->label = "shared";
            root->first.Set(values);
            root->second.Set(inner);
            inner->label = "shared";
            inner->first.Set(values);
            inner->second.Set(inner);
            values->other.Set(root);
            TestAllValues& v = *values;
            // Many values lie outside the range of a neighbouring type, so a wrong width or sign
            // shows up on reading back. For example, 4000000000 does not fit an int32_t,
            // 18000000000000000000 does not fit an int64_t and 1e300 does not fit a float. The
            // fractions are exact in binary and can be compared with ==.
            v.b = true;
            v.i8 = -5;
            v.u8 = 250;
            v.i16 = -30000;
            v.u16 = 65000;
            v.i32 = -2000000000;
            v.u32 = 4000000000u;
            v.i64 = -9000000000000000000;
            v.u64 = 18000000000000000000u;
            v.f32 = -0.25f;
            v.f64 = 1e300;
            v.text = "text";
            v.guid = CLSID_TestAllValues;
            v.item = 3;
            v.bytes = {0, 1, 255};
            v.bools = {1, 0, 1};
            v.shorts = {-1, 2};
            v.longs = {1, 0xFFFFFFFFFFFFFFFFu};
            v.doubles = {0.5, -2.0};
            v.guids = {CLSID_TestPair, CLSID_TestClip};
            v.items = {7, 0};
            // "shared" is also the label of both pairs, so the string table has to bring together
            // texts from fields and from an array.
            v.texts = {"shared", "", "other"};
        }
        // Cycles do not end by themselves.
        void Break(TestPair* pRoot)
        {
            // Two links close the cycles: the one from the values object back to the root and the
            // inner pair's link to itself. Cutting both lets the counts reach 0. The root is a
            // parameter so that a graph loaded from a file can be broken the same way.
            auto* v = static_cast<TestAllValues*>(pRoot->first.Get());
            auto* in = static_cast<TestPair*>(pRoot->second.Get());
            if (v) v->other.Set(nullptr);
            if (in) in->second.Set(nullptr);
        }
        ~Graph() { Break(root); }
    };
};

TEST_F(BinaryObjectOutTest, WorkedExampleGraphGivesTheHandAssembledFile)
{
    // The reader's tests load this same file, so the comparison holds writer and reader to one
    // format.
    EXPECT_EQ(Write(WorkedExampleGraph()), WorkedExampleFile());
}

TEST_F(BinaryObjectOutTest, LongClassNamesAreCutTo31Characters)
{
    QimPtr<TestClassNameLongerThanThirtyOneChars> object = Make<TestClassNameLongerThanThirtyOneChars>();
    std::string file = Write(object);
    // The first type record ends at 128. Its name field is 32 bytes long and starts 32 bytes into
    // the record, so a name of 37 characters keeps 31 of them and a closing zero.
    ASSERT_GT(file.size(), 128u);
    EXPECT_EQ(file.substr(64 + 32, 32), std::string("TestClassNameLongerThanThirtyOn") + '\0');
}

TEST_F(BinaryObjectOutTest, NullRootWritesAFileWithoutObjects)
{
    std::string file = Write(nullptr);
    // Even without objects or types the file carries a string table with the empty string in it.
    EXPECT_EQ(file, File({}, 0, 0, {""}, ""));
    EXPECT_FALSE(Read(file));
}

TEST_F(BinaryObjectOutTest, GraphOfEveryKindReadsBackEqual)
{
    Graph g;
    std::string file = Write(g.root);
    QimPtr<IXSerializable> read = Read(file);
    ASSERT_TRUE(read);
    auto* root = static_cast<TestPair*>(read.get());
    ASSERT_EQ(root->GetClass(), TestPair::GetClassObject());
    auto* values = static_cast<TestAllValues*>(root->first.Get());
    auto* inner = static_cast<TestPair*>(root->second.Get());
    ASSERT_TRUE(values && inner);
    // Comparing pointers shows that the shared object was stored once and referred to twice. A
    // copy for each reference would have equal values but another address.
    EXPECT_EQ(inner->first.Get(), values);
    EXPECT_EQ(inner->second.Get(), inner);
    EXPECT_EQ(values->other.Get(), root);
    EXPECT_EQ(root->label, "shared");
    EXPECT_EQ(inner->label, "shared");
    const TestAllValues& a = *g.values;
    const TestAllValues& b = *values;
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.i8, b.i8);
    EXPECT_EQ(a.u8, b.u8);
    EXPECT_EQ(a.i16, b.i16);
    EXPECT_EQ(a.u16, b.u16);
    EXPECT_EQ(a.i32, b.i32);
    EXPECT_EQ(a.u32, b.u32);
    EXPECT_EQ(a.i64, b.i64);
    EXPECT_EQ(a.u64, b.u64);
    EXPECT_EQ(a.f32, b.f32);
    EXPECT_EQ(a.f64, b.f64);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.guid, b.guid);
    EXPECT_EQ(a.item, b.item);
    EXPECT_EQ(a.bytes, b.bytes);
    EXPECT_EQ(a.bools, b.bools);
    EXPECT_EQ(a.shorts, b.shorts);
    EXPECT_EQ(a.longs, b.longs);
    EXPECT_EQ(a.doubles, b.doubles);
    EXPECT_EQ(a.guids, b.guids);
    EXPECT_EQ(a.items, b.items);
    ASSERT_EQ(b.texts.size(), 3u);
    EXPECT_EQ(b.texts[0], "shared");
    EXPECT_EQ(b.texts[1], "");
    EXPECT_EQ(b.texts[2], "other");
    // The loaded objects form cycles of their own, which g's destructor does not touch, since it
    // breaks only the graph that was written.
    g.Break(root);
}

TEST_F(BinaryObjectOutTest, TablesHoldEachClassAndTextOnce)
{
    Graph g;
    std::string file = Write(g.root);
    // Types in order of first appearance: TestPair, TestAllValues, then their base.
    ASSERT_GT(file.size(), 256u);
    // Three types, three objects and root index 1. The instance counts in the records below add up
    // to the same three objects: 2 + 1 + 0.
    EXPECT_EQ(file.substr(24, 12), U32(3) + U32(3) + U32(1));
    EXPECT_EQ(file.substr(64 + 8, 4), U32(2));
    EXPECT_EQ(file.substr(64 + 16, 16), Guid(CLSID_TestPair));
    EXPECT_EQ(file.substr(128 + 8, 4), U32(1));
    EXPECT_EQ(file.substr(128 + 16, 16), Guid(CLSID_TestAllValues));
    EXPECT_EQ(file.substr(192 + 8, 4), U32(0));  // a base class only
    EXPECT_EQ(file.substr(192 + 16, 16), Guid(CLSID_TestContainer));
    EXPECT_EQ(file.substr(192 + 32, 14), std::string("TestContainer\0", 14));
    // "", "shared", "text", "other": four strings, data in strcmp order.
    size_t strs = 256 + 16 + 16;
    EXPECT_EQ(file.substr(strs, 12), std::string("STRS") + U32(4) + U32(1 + 7 + 5 + 6));
    // Offsets are listed by string index, in order of first use: "", "shared", "text", "other".
    // The data is sorted instead, so "other" starts at 1, "shared" at 1 + 6 = 7 and "text" at 7 +
    // 7 = 14.
    EXPECT_EQ(file.substr(strs + 12, 16), U32(0) + U32(7) + U32(14) + U32(1));
    EXPECT_EQ(file.substr(strs + 28, 19), std::string("\0other\0shared\0text\0", 19));
}

TEST_F(BinaryObjectOutTest, SameGraphGivesTheSameBytesWhereverItLies)
{
    std::string first, second;
    {
        Graph g;
        first = Write(g.root);
        EXPECT_EQ(Write(g.root), first);  // the writer keeps nothing from file to file
    }
    std::vector<QimPtr<TestPair>> padding;  // other addresses for the second graph
    // The extra objects stay allocated while the second graph is built. Output that depended on
    // the order of object addresses could then differ from the first file.
    for (int i = 0; i < 5; ++i) padding.push_back(Make<TestPair>());
    Graph g;
    second = Write(g.root);
    EXPECT_EQ(first, second);
}

TEST_F(BinaryObjectOutTest, EveryFailingStreamWriteFailsTheWholeWrite)
{
    QimPtr<TestLibrary> library = WorkedExampleGraph();
    size_t writes = 0;
    {
        QimPtr<ScriptedStream> stream = ScriptedStream::Create();
        QimPtr<IUnknown> unknown = QimCreateInstance(CLSID_XBinaryObjectOut);
        auto* writer = static_cast<IXObjectOutputStream*>(unknown.get());
        writer->SetStream(stream);
        ASSERT_EQ(writer->WriteObject(library, nullptr), S_OK);
        // A first run without faults counts the stream writes, so the loop below can fail each of
        // them in turn.
        writes = stream->writes.size();
    }
    for (size_t k = 0; k < writes; ++k) {
        SCOPED_TRACE(k);
        QimPtr<ScriptedStream> stream = ScriptedStream::Create();
        stream->failWriteNumber = static_cast<int>(k);
        QimPtr<IUnknown> unknown = QimCreateInstance(CLSID_XBinaryObjectOut);
        auto* writer = static_cast<IXObjectOutputStream*>(unknown.get());
        writer->SetStream(stream);
        EXPECT_EQ(writer->WriteObject(library, nullptr), E_FAIL);
        // The failed attempt is recorded as well: with write number k counted from 0, the list
        // holds k + 1 entries. A larger number would mean that the writer carried on after the
        // error.
        EXPECT_EQ(stream->writes.size(), k + 1);  // nothing after the failure
    }
}

TEST_F(BinaryObjectOutTest, WritesOutsideATopLevelWriteFail)
{
    QimPtr<IUnknown> unknown = QimCreateInstance(CLSID_XBinaryObjectOut);
    auto* writer = static_cast<IXObjectOutputStream*>(unknown.get());
    // Single values belong to an object that is being written, and no WriteObject call is under
    // way here.
    EXPECT_EQ(writer->WriteInt32(1, "X", false), E_FAIL);
    EXPECT_EQ(writer->WriteCount(1, "X"), E_FAIL);
    EXPECT_EQ(writer->WriteObject(nullptr, nullptr), E_FAIL);  // no stream
}

}  // namespace
