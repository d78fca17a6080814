// Graph sets: lookups in insertion order with raw 16-byte type comparison, reading and writing
// through the binary and XML object files, appending reads, failed reads, hostile counts.
#include <cstring>
#include <string>

#include "src/core/object/Qimmo.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/shading/XShader.h"
#include "src/xml/XXmlModule.h"
#include "src/xml/XXmlObjectIn.h"
#include "src/xml/XXmlObjectOut.h"
#include "tests/scene/SceneTest.h"
#include "tests/support/RecordingObjectStreams.h"

namespace {

// A type that differs from GUID_GeometryGraph in its last byte only.
const GUID kOtherType = {0xE4DBE66A, 0x86FA, 0x456B, {0xA7, 0x3F, 0xF9, 0x13, 0x0E, 0x12, 0xDF, 0xEC}};

// Fixture that gives each test a fresh, empty set and four nodes named "a" to "d". The vector
// holds one reference per node, so a node's count starts at 1 and a higher count shows the
// references added by the set.
class GraphSet : public SceneTest {
protected:
    void QueueSceneTestClasses() override
    {
        // The file tests write through the XML classes and XMemoryStream, so both are queued for
        // registration here.
        RegisterXmlUnit();
        QimClass::QueueRegistration(XMemoryStream::GetClassObject());
    }
    void SetUp() override
    {
        SceneTest::SetUp();
        // Attach adopts the reference that QueryInterface added in Create. Clearing the pointer
        // therefore destroys the set and releases its entries, which the reference count test
        // relies on.
        set.Attach(Create());
        for (const char* name : {"a", "b", "c", "d"}) {
            XGroup* node = QimNewContainer<XGroup>();
            node->SetName(name);
            nodes.emplace_back(node);
        }
    }
    void TearDown() override
    {
        // The set goes before the nodes, and both go before the base fixture, so these objects are
        // released while the base is still up.
        set = nullptr;
        nodes.clear();
        SceneTest::TearDown();
    }
    static IXGraphSet* Create()
    {
        void* p = nullptr;
        IUnknown* object = QimCreateInstance(CLSID_XGraphSet);
        EXPECT_NE(object, nullptr);
        // On success the caller owns the reference added by QueryInterface. The void pointer holds
        // the interface asked for, so the cast below has to name that same interface.
        if (!object || object->QueryInterface(IID_IXGraphSet, &p) != S_OK) return nullptr;
        return static_cast<IXGraphSet*>(p);
    }
    // geometry "a", other "b", geometry "c", geometry "c" (node d).
    void Fill(IXGraphSet* s)
    {
        // The two types are interleaved and the name "c" occurs twice under one type. This
        // separates the n-th entry of a type from the n-th entry of the set, and shows which of
        // two equal names is found.
        s->AddGraph(&GUID_GeometryGraph, nodes[0], "a");
        s->AddGraph(&kOtherType, nodes[1], "b");
        s->AddGraph(&GUID_GeometryGraph, nodes[2], "c");
        s->AddGraph(&GUID_GeometryGraph, nodes[3], "c");
    }
    // "type:name:graph" per entry; a graph is shown by its Name when it is a node, else by its
    // class name.
    static std::string Entries(IXGraphSet* s)
    {
        std::string text;
        for (uint32_t i = 0; i < s->GetGraphCount(); ++i) {
            GUID type = {};
            QimPtr<IXSerializable> graph;
            XString name;
            EXPECT_EQ(s->GetGraph(i, &type, graph.Receive(), &name), S_OK);
            // Types print as one letter, with "?" for anything but the two types of Fill. Each
            // entry ends in a space, so expected strings have a trailing one.
            text += type == GUID_GeometryGraph ? "G" : type == kOtherType ? "O" : "?";
            text += std::string(":") + name.c_str() + ":" + Describe(graph) + " ";
        }
        return text;
    }

    static std::string Describe(IXSerializable* graph)
    {
        if (!graph) return "null";
        // The class is checked first because the static_cast below does no check of its own: a
        // graph that is no XNode, such as a shader, must leave here.
        if (!ClassDerivesFrom(graph->GetClass(), XNode::GetClassObject())) return graph->GetClass()->GetName();
        return static_cast<XNode*>(static_cast<XContainer*>(graph))->GetName().c_str();
    }

    QimPtr<IXGraphSet> set;
    std::vector<QimPtr<XNode>> nodes;
};

TEST_F(GraphSet, AnswersItsInterfacesInMapOrder)
{
    void* p = nullptr;
    EXPECT_EQ(set->QueryInterface(IID_IXSerializable, &p), S_OK);
    // Each successful QueryInterface adds a reference. It is given back before p is overwritten,
    // or the set would outlive the test.
    static_cast<IUnknown*>(p)->Release();
    EXPECT_EQ(set->QueryInterface(IID_IXTypedObject, &p), S_OK);
    static_cast<IUnknown*>(p)->Release();
    EXPECT_EQ(set->GetClass(), XGraphSet::GetClassObject());
    // The class is its own parent, so a walk up its parents reaches no null and has to stop when
    // the class repeats.
    EXPECT_EQ(set->GetClass()->GetParent(), XGraphSet::GetClassObject());
    EXPECT_EQ(set->GetClass()->GetKind(), kClassKindPlain);
}

TEST_F(GraphSet, LookupsTakeTheEntriesInInsertionOrder)
{
    Fill(set);
    struct Case {
        const GUID* type;
        uint32_t n;
        HRESULT hr;
        int node;  // -1: null
    };
    // n counts entries of the given type, not positions in the set: geometry 1 is node 2, because
    // the entry at index 1 has the other type. With three geometry entries, n = 3 is the first to
    // fail.
    const Case finds[] = {
        {&GUID_GeometryGraph, 0, S_OK, 0}, {&GUID_GeometryGraph, 1, S_OK, 2}, {&GUID_GeometryGraph, 2, S_OK, 3},
        {&GUID_GeometryGraph, 3, E_FAIL, -1}, {&kOtherType, 0, S_OK, 1}, {&kOtherType, 1, E_FAIL, -1},
        {&GUID_AnimInfo, 0, E_FAIL, -1},
    };
    for (const Case& c : finds) {
        SCOPED_TRACE(c.n);
        IXSerializable* graph = nodes[0];  // the out pointer is always written
        EXPECT_EQ(set->FindGraph(c.type, c.n, &graph), c.hr);
        EXPECT_EQ(graph, c.node < 0 ? nullptr : static_cast<IXSerializable*>(nodes[c.node].get()));
        // A graph that was found comes back with a reference of its own, which is released here.
        if (graph) graph->Release();
    }
    struct NameCase {
        const GUID* type;
        const char* name;
        HRESULT hr;
        int node;
    };
    // Type and name must both match. Of the two geometry entries named "c" the earlier one, node
    // 2, is found. Case matters, and an empty name is compared like any other instead of matching
    // every entry.
    const NameCase byName[] = {
        {&GUID_GeometryGraph, "c", S_OK, 2},  {&GUID_GeometryGraph, "a", S_OK, 0}, {&kOtherType, "b", S_OK, 1},
        {&GUID_GeometryGraph, "b", E_FAIL, -1}, {&kOtherType, "c", E_FAIL, -1},   {&GUID_GeometryGraph, "C", E_FAIL, -1},
        {&GUID_GeometryGraph, "", E_FAIL, -1},
    };
    for (const NameCase& c : byName) {
        SCOPED_TRACE(c.name);
        IXSerializable* graph = nodes[0];
        EXPECT_EQ(set->FindGraphByName(c.type, c.name, &graph), c.hr);
        EXPECT_EQ(graph, c.node < 0 ? nullptr : static_cast<IXSerializable*>(nodes[c.node].get()));
        if (graph) graph->Release();
    }
    // The counts per type, 3 and 1, add up to the 4 entries of the set; a type without entries
    // counts 0 and is no error.
    EXPECT_EQ(set->CountGraphs(&GUID_GeometryGraph), 3u);
    EXPECT_EQ(set->CountGraphs(&kOtherType), 1u);
    EXPECT_EQ(set->CountGraphs(&GUID_PaperClipLibrary), 0u);
    EXPECT_EQ(set->GetGraphCount(), 4u);
}

TEST_F(GraphSet, RemovingTakesTheNthOfATypeOrAnIndex)
{
    Fill(set);
    // One reference belongs to the fixture's vector and one to the set's entry.
    EXPECT_EQ(nodes[2]->m_uRefCount, 2u);
    // Geometry entry 1 sits at index 2 of the set. Removing it closes the gap and keeps the order
    // of the others.
    EXPECT_EQ(set->RemoveGraph(&GUID_GeometryGraph, 1), S_OK);
    EXPECT_EQ(nodes[2]->m_uRefCount, 1u);  // released
    EXPECT_EQ(Entries(set), "G:a:a O:b:b G:c:d ");
    // There is one entry of this type, so n = 1 finds nothing and the set stays as it is.
    EXPECT_EQ(set->RemoveGraph(&kOtherType, 1), E_FAIL);
    EXPECT_EQ(set->RemoveGraphAt(0), S_OK);
    EXPECT_EQ(Entries(set), "O:b:b G:c:d ");
    // Two entries are left, so index 2 is the first one out of range. A bad index gives
    // E_INVALIDARG, while an n-th of a type that does not exist gives E_FAIL.
    EXPECT_EQ(set->RemoveGraphAt(2), E_INVALIDARG);
    GUID type = {};
    IXSerializable* graph = nullptr;
    EXPECT_EQ(set->GetGraph(2, &type, &graph, nullptr), E_INVALIDARG);
    EXPECT_EQ(set->GetGraph(1, &type, &graph, nullptr), S_OK);  // no name asked for
    EXPECT_EQ(graph, static_cast<IXSerializable*>(nodes[3].get()));
    graph->Release();
}

TEST_F(GraphSet, TheSetHoldsOneReferencePerEntryAndSharesTheName)
{
    XString name("shared name");
    set->AddGraph(&GUID_AnimInfo, nodes[0], name);
    // Adding the same type, graph and name again makes a second entry; duplicates are not merged.
    set->AddGraph(&GUID_AnimInfo, nodes[0], name);
    // One reference from the vector plus two entries make 3. The string counts likewise: the local
    // variable and two entries share one buffer instead of copying it.
    EXPECT_EQ(nodes[0]->m_uRefCount, 3u);
    EXPECT_EQ(name.GetRefCount(), 3u);
    set = nullptr;
    EXPECT_EQ(nodes[0]->m_uRefCount, 1u);
    EXPECT_EQ(name.GetRefCount(), 1u);
}

// The stream calls of Write, and a read of them appended behind the entries already held.
TEST_F(GraphSet, WritesCountThenTypeGraphAndNamePerEntry)
{
    set->AddGraph(&GUID_GeometryGraph, nodes[0], "a");
    // A null graph and an empty name are valid in an entry. They are still written, the graph as
    // object #0, so each entry takes the same three calls.
    set->AddGraph(&kOtherType, nullptr, "");
    RecordingObjectOutputStream out;
    EXPECT_EQ(set->Write(&out), S_OK);
    const std::vector<std::string> expected = {
        "WriteCount Type 2",
        "WriteGuid Type e4dbe66a-86fa-456b-a73f-f9130e12dfeb",
        "WriteObject Graph #1",
        "WriteString Name \"a\"",
        "WriteGuid Type e4dbe66a-86fa-456b-a73f-f9130e12dfec",
        "WriteObject Graph #0",
        "WriteString Name \"\"",
    };
    EXPECT_EQ(out.Calls(), expected);
}

TEST_F(GraphSet, ReadAppendsBehindTheEntriesHeld)
{
    set->AddGraph(&GUID_GeometryGraph, nodes[0], "a");
    RecordingObjectInputStream in;
    // Values are queued in the order Read takes them: the count, then type, graph and name per
    // entry. The count covers the entries in the stream, not those already held, so 1 held and 2
    // read give 3.
    in.Push(uint32_t{2}, kOtherType, static_cast<IXSerializable*>(nodes[1].get()), "b", GUID_GeometryGraph,
            static_cast<IXSerializable*>(nullptr), "none");
    EXPECT_EQ(set->Read(&in), S_OK);
    EXPECT_EQ(Entries(set), "G:a:a O:b:b G:none:null ");
    EXPECT_EQ(in.Remaining(), 0u);
}

// The stream fails the second entry's graph (call 5: count, guid, object, string, guid, object).
TEST_F(GraphSet, AFailedReadKeepsTheEntriesReadBefore)
{
    RecordingObjectInputStream in;
    in.Push(uint32_t{2}, kOtherType, static_cast<IXSerializable*>(nodes[1].get()), "b", GUID_GeometryGraph,
            static_cast<IXSerializable*>(nodes[2].get()), "c");
    // The test uses an unusual failure code to show that Read hands back the stream's own result
    // instead of replacing it with E_FAIL.
    constexpr HRESULT kFailure = static_cast<HRESULT>(0x90000002u);
    in.FailCall(5, kFailure);
    EXPECT_EQ(set->Read(&in), kFailure);
    // The second entry's type had already been read when its graph failed, yet no half-filled
    // entry shows up in the set.
    EXPECT_EQ(Entries(set), "O:b:b ");
}

TEST_F(GraphSet, AHugeCountInAShortStreamFailsWithoutAHugeAllocation)
{
    RecordingObjectInputStream in;
    // With 20 bytes left, the stream cannot hold the 4294967295 entries its count announces, so
    // space must not be reserved from the count alone.
    in.SetBytesLeft(20);
    in.Push(uint32_t{0xFFFFFFFFu});
    EXPECT_EQ(set->Read(&in), E_FAIL);  // the script ends at the first entry's type
    EXPECT_EQ(set->GetGraphCount(), 0u);
}

TEST_F(GraphSet, ACountOfZeroGivesTheResultOfTheCountRead)
{
    RecordingObjectInputStream in;
    in.Push(uint32_t{0});
    EXPECT_EQ(set->Read(&in), S_OK);
    EXPECT_EQ(set->GetGraphCount(), 0u);
}

// A set with a shader (a render-state attribute among its Attributes) reads back from both file
// forms with the same entries in the same order; the binary file names the set's class.
TEST_F(GraphSet, ReadsBackFromBinaryAndXmlObjectFiles)
{
    Fill(set);
    QimPtr<XSimpleShader> shader = QimNewContainer<XSimpleShader>();
    QimPtr<XAlphaTest> alpha = QimNewContainer<XAlphaTest>();
    shader->m_Attributes.Append(alpha);
    // The type is a label that does not restrict the graph's class. It is neither of the two types
    // known to Entries and the shader is no node, hence "?" and the class name in the expected
    // text.
    set->AddGraph(&GUID_BundleStringTables, shader, "shaders");
    const std::string expected = "G:a:a O:b:b G:c:c G:c:d ?:shaders:XSimpleShader ";
    ASSERT_EQ(Entries(set), expected);

    QimPtr<XMemoryStream> binary = XMemoryStream::Create();
    QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
    writer->SetStream(binary);
    ASSERT_EQ(writer->WriteObject(set, nullptr), S_OK);
    XStreamBuffer buffer = {};
    XStreamStat stat = {};
    // GetBuffer gives the address of the bytes and Stat gives their length; the copy into a string
    // allows the search for the class name.
    binary->GetBuffer(&buffer);
    binary->Stat(&stat);
    const std::string bytes(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
    EXPECT_NE(bytes.find("XGraphSet"), std::string::npos);
    QimPtr<IXSerializable> fromBinary;
    ASSERT_EQ(LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), fromBinary.Receive()), S_OK);

    QimPtr<XMemoryStream> xml = XMemoryStream::Create();
    QimPtr<XXmlObjectOut> xmlWriter = QimNewObject<XXmlObjectOut>();
    xmlWriter->SetStream(xml);
    ASSERT_EQ(xmlWriter->WriteObject(set, nullptr), S_OK);
    // Writing left the stream's position behind the document, and the reader starts at the current
    // position, so the stream is rewound first.
    xml->Seek(0, 0, nullptr);
    QimPtr<XXmlObjectIn> reader = QimNewObject<XXmlObjectIn>();
    reader->SetStream(xml);
    QimPtr<IXSerializable> fromXml;
    ASSERT_EQ(reader->ReadObject(fromXml.Receive(), nullptr), S_OK);

    for (IXSerializable* root : {fromBinary.get(), fromXml.get()}) {
        // This has to stop the test on a mismatch, because the static casts below are valid for an
        // XGraphSet alone.
        ASSERT_EQ(root->GetClass(), XGraphSet::GetClassObject());
        auto* loaded = static_cast<XGraphSet*>(static_cast<IXGraphSet*>(root));
        EXPECT_EQ(Entries(loaded), expected);
        QimPtr<IXSerializable> graph;
        ASSERT_EQ(loaded->FindGraph(&GUID_BundleStringTables, 0, graph.Receive()), S_OK);
        auto* loadedShader = static_cast<XSimpleShader*>(static_cast<XContainer*>(graph.get()));
        // The count is asserted before element 0 is touched, so a lost attribute ends the test
        // instead of indexing an empty list.
        ASSERT_EQ(loadedShader->m_Attributes.GetCount(), 1u);
        EXPECT_EQ(loadedShader->m_Attributes[0]->GetClass(), XAlphaTest::GetClassObject());
    }
}

// An empty set is one byte of data (its count), fewer than any container writes: the reader's
// bound on the object count must still let its file back in.
TEST_F(GraphSet, AnEmptySetReadsBackFromItsBinaryFile)
{
    QimPtr<XMemoryStream> binary = XMemoryStream::Create();
    QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
    writer->SetStream(binary);
    ASSERT_EQ(writer->WriteObject(set, nullptr), S_OK);
    XStreamBuffer buffer = {};
    XStreamStat stat = {};
    binary->GetBuffer(&buffer);
    binary->Stat(&stat);
    QimPtr<IXSerializable> root;
    // The loader reads straight from the stream's own buffer here, so the stream must stay alive
    // during the call.
    ASSERT_EQ(LoadObjectFromMemory(buffer.pBytes, stat.uSize, root.Receive()), S_OK);
    ASSERT_EQ(root->GetClass(), XGraphSet::GetClassObject());
    EXPECT_EQ(static_cast<XGraphSet*>(static_cast<IXGraphSet*>(root.get()))->GetGraphCount(), 0u);
}

}  // namespace
