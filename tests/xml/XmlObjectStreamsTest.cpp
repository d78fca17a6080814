/*
 * Checks the XML object writer and reader against each other and against documents written by
 * hand, using memory streams only. Whole graphs are built from XmlTestNode, and a HookLog records
 * which fields the reader found unread or missing. Tests of single stream calls instead put a
 * lambda into the static TestProbe::s_read or s_write, load or write a small probe document, and
 * compare the local variables the lambda filled. Those statics outlive a test, so each test that
 * sets one puts it back to null at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "src/core/text/XMemoryStream.h"
#include "src/xml/XXmlModule.h"
#include "src/xml/XXmlObjectIn.h"
#include "src/xml/XXmlObjectOut.h"
#include "tests/support/BinaryTestClasses.h"
#include "tests/support/TestEngine.h"
#include "tests/xml/XmlTestClasses.h"

namespace {

// Keeps the names of fields left unread in a document and of fields asked for but absent. Each
// event returns S_OK, so the load goes on. A name is added once per event and not merged, which
// lets the tests count how many objects were affected.
struct HookLog : IXObjectInputHook {
    HRESULT HandleObjectReadEvent(uint32_t, IXSerializable*) override { return S_OK; }
    HRESULT HandleReservedEvent(uint32_t, IXSerializable*) override { return S_OK; }
    HRESULT HandleUnknownFieldEvent(IXSerializable*, const char* pName) override
    {
        unknown.push_back(pName);
        return S_OK;
    }
    HRESULT HandleMissingFieldEvent(IXSerializable*, const char* pName) override
    {
        missing.push_back(pName);
        return S_OK;
    }
    std::vector<std::string> unknown, missing;
};

// The text is built from the pointer and the size given by Stat, so it does not rely on a
// terminating zero in the stream's buffer.
std::string StreamText(XMemoryStream* stream)
{
    XStreamBuffer buffer{};
    XStreamStat stat{};
    stream->GetBuffer(&buffer);
    stream->Stat(&stat);
    return std::string(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
}

class XmlObjectStreamsTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QueueXmlModuleClasses();
        RegisterXmlUnit();
        QueueXmlTestClasses();
        QueueBinaryTestClasses();
        // With the stream class registered too, the "stream class" document in
        // BadDocumentsFailCleanly names a known class, so it has to be refused for another reason
        // than the "unknown class" one.
        QimClass::QueueRegistration(XMemoryStream::GetClassObject());
    }

    // Skipping concerns fields whose write call flags the value as a default, as
    // DefaultsAreLeftOutWhenAsked shows. kSmallGraphDocument is written with skipping on and still
    // holds Count 0 and Scale 1.
    std::string Write(IXSerializable* root, bool skipDefaults = true)
    {
        QimPtr<XMemoryStream> stream = XMemoryStream::Create();
        QimPtr<XXmlObjectOut> writer = QimNewObject<XXmlObjectOut>();
        writer->SetStream(stream);
        writer->SetSkipDefaults(skipDefaults);
        // EXPECT is needed here: ASSERT returns without a value and does not compile in a function
        // that returns a string.
        EXPECT_EQ(writer->WriteObject(root, nullptr), S_OK);
        return StreamText(stream);
    }
    // The result is passed on unchecked so that tests can expect E_FAIL. A root handed out through
    // ppRoot carries a reference: a QimPtr takes it over with Receive(), while a caller with a raw
    // pointer has to call Release. The hook is optional and has to live until the call returns.
    HRESULT Read(const std::string& text, IXSerializable** ppRoot, IXObjectInputHook* hook = nullptr)
    {
        QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(text.data(), static_cast<uint32_t>(text.size()));
        QimPtr<XXmlObjectIn> reader = QimNewObject<XXmlObjectIn>();
        reader->SetStream(stream);
        reader->SetInputHook(hook);
        return reader->ReadObject(ppRoot, nullptr);
    }
    static XmlTestNode* NewNode() { return QimNewContainer<XmlTestNode>(); }
};

// The document of SmallGraph(), written out by hand.
const char kSmallGraphDocument[] =
    "<?xml version='1.0' ?>\n"
    "<qimArchive>\n"
    "  <qimObjects>\n"
    "    <XmlTestNode id='id-0'>\n"
    "      <Name>a&lt;b&amp;c</Name>\n"
    "      <Count>3</Count>\n"
    "      <Scale>0.100000001</Scale>\n"
    "      <Position x='1' y='2.5' z='-3' />\n"
    "      <Blend>Multiply</Blend>\n"
    "      <Values>1</Values>\n"
    "      <Values>-2</Values>\n"
    "      <Values>300</Values>\n"
    "      <Data><![CDATA[\n"
    "ZAAAAA==AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1\n"
    "Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiYw==]]>\n"
    "      </Data>\n"
    "      <Link href='id-1'/>\n"
    "    </XmlTestNode>\n"
    "    <XmlTestNode id='id-1'>\n"
    "      <Name>b</Name>\n"
    "      <Count>0</Count>\n"
    "      <Scale>1</Scale>\n"
    "      <Position x='0' y='0' z='0' />\n"
    "      <Blend>Opaque</Blend>\n"
    "      <Data><![CDATA[\n"
    "AAAAAA==]]>\n"
    "      </Data>\n"
    "      <Link href='Null'/>\n"
    "    </XmlTestNode>\n"
    "  </qimObjects>\n"
    "</qimArchive>\n";

// The same graph as people write it: values as attributes, other quotes and indentation, a
// header, references by "obj-0" and "Null", and an unknown field.
const char kHandWrittenDocument[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<qimArchive>
  <qimArchiveHeader>
    <unit name="Test"><class name="XmlTestNode" instancecount="3" baseid="0"/></unit>
  </qimArchiveHeader>
  <qimObjects>
    <XmlTestNode id="first" Name="x &amp; y" Count="-7" Scale="2.5" Blend="kBlendAdd">
      <Position x="4" z="6"/>
      <Values>5</Values>
      <Values>6</Values>
      <Data>
        <![CDATA[
          BQAAAA==
          Zm9vYmE=
        ]]>
      </Data>
      <Extra>1</Extra>
      <Link href="second"/>
    </XmlTestNode>
    <XmlTestNode id="second" Name="y"><Link href="obj-0"/></XmlTestNode>
    <XmlTestNode id="third"><Link href="Null"/></XmlTestNode>
  </qimObjects>
</qimArchive>
)";

// Copying into standard containers lets EXPECT_EQ compare the whole contents at once.
std::vector<int32_t> Values(const XmlTestNode* n) { return {n->m_Values.begin(), n->m_Values.end()}; }
std::string Data(const XmlTestNode* n) { return {n->m_Data.begin(), n->m_Data.end()}; }

// The comparison is byte for byte, so it fixes indentation, quotes, field order and line breaks as
// well as values. A change to the writer's layout fails here even if the reader still accepts the
// result.
TEST_F(XmlObjectStreamsTest, SmallGraphGivesTheHandWrittenDocument)
{
    QimPtr<XmlTestNode> a = NewNode(), b = NewNode();
    a->SetName("a<b&c");
    a->SetCount(3);
    // The document shows 0.100000001: nine significant digits are enough to get the same float
    // back.
    a->SetScale(0.1f);
    a->SetPosition({1, 2.5f, -3});
    // Item 2 is written by its short name, "Multiply", without the kBlend prefix.
    a->SetBlend(2);
    int32_t* v = a->m_Values.MakeWritable(3);
    v[0] = 1, v[1] = -2, v[2] = 300;
    uint8_t* d = a->m_Data.MakeWritable(100);
    // The block takes 144 characters, 8 for the byte count and 136 for the 100 bytes, and the
    // document breaks it after character 80.
    for (int i = 0; i < 100; ++i) d[i] = static_cast<uint8_t>(i);
    a->SetLink(b);
    // Only the name is set on b, so its element shows how untouched fields are written: the empty
    // Values array leaves no element at all, while the empty Data still gets a block holding a
    // count of zero.
    b->SetName("b");
    EXPECT_EQ(Write(a), kSmallGraphDocument);
}

TEST_F(XmlObjectStreamsTest, SmallGraphDocumentReadsBack)
{
    HookLog hook;
    QimPtr<IXSerializable> root;
    ASSERT_EQ(Read(kSmallGraphDocument, root.Receive(), &hook), S_OK);
    // Every field was read; only the identifiers are left over.
    EXPECT_EQ(hook.unknown, (std::vector<std::string>{"id", "id"}));
    // The class check comes first because the static_cast on the next line checks nothing itself.
    ASSERT_TRUE(root && TestIsA(root, XmlTestNode::GetClassObject()));
    auto* a = static_cast<XmlTestNode*>(root.get());
    EXPECT_STREQ(a->GetName().c_str(), "a<b&c");
    EXPECT_EQ(a->GetCount(), 3);
    // Exact equality is intended: the nine written digits have to lead back to the same float.
    EXPECT_EQ(a->GetScale(), 0.1f);
    EXPECT_EQ(a->GetPosition().y, 2.5f);
    EXPECT_EQ(a->GetPosition().z, -3.0f);
    EXPECT_EQ(a->GetBlend(), 2u);
    EXPECT_EQ(Values(a), (std::vector<int32_t>{1, -2, 300}));
    ASSERT_EQ(a->m_Data.GetCount(), 100u);
    for (uint32_t i = 0; i < 100; ++i) EXPECT_EQ(a->m_Data[i], i);
    XmlTestNode* b = a->GetLink();
    ASSERT_TRUE(b);
    EXPECT_STREQ(b->GetName().c_str(), "b");
    EXPECT_EQ(b->GetLink(), nullptr);
    EXPECT_EQ(Write(a), kSmallGraphDocument);  // and writes the same document again
}

// Covers what the writer itself does not produce but the reader has to accept. Name, Count, Scale
// and Blend come from attributes here, while Position, Values and Data come from child elements of
// the same object.
TEST_F(XmlObjectStreamsTest, HandWrittenVariantReads)
{
    HookLog hook;
    QimPtr<IXSerializable> root;
    ASSERT_EQ(Read(kHandWrittenDocument, root.Receive(), &hook), S_OK);
    // The root is the first object under qimObjects; the others are reached through links.
    ASSERT_TRUE(root);
    auto* first = static_cast<XmlTestNode*>(root.get());
    EXPECT_STREQ(first->GetName().c_str(), "x & y");
    EXPECT_EQ(first->GetCount(), -7);
    EXPECT_EQ(first->GetScale(), 2.5f);
    EXPECT_EQ(first->GetBlend(), 1u);  // the full item name works too
    EXPECT_EQ(first->GetPosition().x, 4.0f);
    EXPECT_EQ(first->GetPosition().y, 0.0f);  // absent member: the constructed value
    EXPECT_EQ(first->GetPosition().z, 6.0f);
    EXPECT_EQ(Values(first), (std::vector<int32_t>{5, 6}));
    // The block has line breaks and indentation before, inside and after its text, and none of
    // them may end up in the bytes.
    EXPECT_EQ(Data(first), "fooba");
    XmlTestNode* second = first->GetLink();
    ASSERT_TRUE(second);
    EXPECT_STREQ(second->GetName().c_str(), "y");
    // "obj-0" is not the id of an object in this document; it reads as a null reference, just like
    // "Null", instead of failing as a dangling one.
    EXPECT_EQ(second->GetLink(), nullptr);
    EXPECT_EQ(second->GetScale(), 1.0f);  // absent field: the constructed value, not zero
    // Every object's "id" attribute and the unknown field are reported as unread.
    EXPECT_EQ(std::count(hook.unknown.begin(), hook.unknown.end(), "id"), 3);
    EXPECT_EQ(std::count(hook.unknown.begin(), hook.unknown.end(), "Extra"), 1);
    // The third object is not linked from the root, yet it is read as well, as its missing Name
    // shows.
    EXPECT_EQ(std::count(hook.missing.begin(), hook.missing.end(), "Name"), 1);  // the third has none
}

// Objects whose unknown field names grow past what the reader keeps from object to object:
// each object still sees only its own fields.
TEST_F(XmlObjectStreamsTest, ManyFieldNamesStayWithTheirObject)
{
    const int32_t counts[4] = {5, 0, 7, 0};  // 0: the object has no Count
    std::string text = "<qimArchive><qimObjects>";
    for (int k = 0; k < 4; ++k) {
        text += "<XmlTestNode id='n" + std::to_string(k) + "'>";
        if (counts[k]) text += "<Count>" + std::to_string(counts[k]) + "</Count>";
        // Objects 0 and 3 both get the names U0_0 to U0_99, since 3 % 3 is 0, while objects 1 and
        // 2 get sets of their own: 400 elements with 300 different names.
        for (int i = 0; i < 100; ++i) text += "<U" + std::to_string(k % 3) + "_" + std::to_string(i) + ">1</U>";
        text += k < 3 ? "<Link href='n" + std::to_string(k + 1) + "'/>" : "<Link href='Null'/>";
        text += "</XmlTestNode>";
    }
    text += "</qimObjects></qimArchive>";
    // The unknown elements close with </U>: fix each to its own name.
    for (size_t at = 0; (at = text.find("<U", at)) != std::string::npos;) {
        // Takes the name from the opening tag and puts it into the next closing tag, so
        // "<U0_5>1</U>" becomes "<U0_5>1</U0_5>". The search goes on from the closing tag, which
        // starts with "</" and so cannot match "<U".
        size_t end = text.find('>', at);
        std::string name = text.substr(at + 1, end - at - 1);
        size_t close = text.find("</U>", end);
        text.replace(close, 4, "</" + name + ">");
        at = close;
    }
    HookLog hook;
    QimPtr<IXSerializable> root;
    ASSERT_EQ(Read(text, root.Receive(), &hook), S_OK);
    auto* node = static_cast<XmlTestNode*>(root.get());
    for (int k = 0; k < 4; ++k, node = node->GetLink()) {
        ASSERT_TRUE(node) << k;
        // Objects 1 and 3 have no Count and must show the constructed 0; a field carried over from
        // the object before would show 5 or 7.
        EXPECT_EQ(node->GetCount(), counts[k]) << k;
    }
    // After the fourth step node holds the last object's link, so null proves that the chain has
    // exactly four objects.
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(std::count(hook.missing.begin(), hook.missing.end(), "Count"), 2);
    // Four objects with 100 unknown elements each, every one reported once. The test on the first
    // letter leaves out the "id" attributes.
    EXPECT_EQ(std::count_if(hook.unknown.begin(), hook.unknown.end(), [](const std::string& n) { return n[0] == 'U'; }),
              400);
    EXPECT_EQ(std::count(hook.unknown.begin(), hook.unknown.end(), "U0_99"), 2);  // objects 0 and 3
}

// Objects after one another with the same field names at the same places, fewer of them,
// fewer attributes, an empty text, a text where a byte block was, and another order: each reads
// only what its own element holds.
TEST_F(XmlObjectStreamsTest, EachObjectReadsOnlyItsOwnElements)
{
    const char text[] = "<qimArchive><qimObjects>"
                        "<XmlTestNode id='a' Count='3'><Name>first</Name><Position x='1' y='2' z='3'/>"
                        "<Values>1</Values><Values>2</Values><Data><![CDATA[BQAAAA==Zm9vYmE=]]></Data>"
                        "<Link href='b'/></XmlTestNode>"
                        "<XmlTestNode id='b'><Name></Name><Position x='9'/><Values>7</Values>"
                        "<Data>zz</Data><Link href='c'/></XmlTestNode>"
                        "<XmlTestNode id='c'><Values>4</Values><Position y='5'/><Name>third</Name>"
                        "<Link href='Null'/></XmlTestNode>"
                        "</qimObjects></qimArchive>";
    HookLog hook;
    QimPtr<IXSerializable> root;
    // The root is not checked for null before its use; the ASSERT on S_OK covers it, because this
    // document holds objects.
    ASSERT_EQ(Read(text, root.Receive(), &hook), S_OK);
    auto* a = static_cast<XmlTestNode*>(root.get());
    XmlTestNode* b = a->GetLink();
    ASSERT_TRUE(b);
    XmlTestNode* c = b->GetLink();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetLink(), nullptr);

    EXPECT_STREQ(a->GetName().c_str(), "first");
    EXPECT_EQ(a->GetCount(), 3);
    EXPECT_EQ(a->GetPosition().y, 2.0f);
    EXPECT_EQ(Values(a), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Data(a), "fooba");

    EXPECT_STREQ(b->GetName().c_str(), "");
    // b has no Count although a, read just before it, had 3 in the same place.
    EXPECT_EQ(b->GetCount(), 0);
    EXPECT_EQ(b->GetPosition().x, 9.0f);
    // Only x is given for b; y and z must be the constructed zeros and not a's 2 and 3.
    EXPECT_EQ(b->GetPosition().y, 0.0f);
    EXPECT_EQ(b->GetPosition().z, 0.0f);
    // a had two Values elements and b has one, so a leftover second element would show as an extra
    // 2.
    EXPECT_EQ(Values(b), (std::vector<int32_t>{7}));
    EXPECT_EQ(Data(b), "z");  // one element of plain text: its first byte

    EXPECT_STREQ(c->GetName().c_str(), "third");
    EXPECT_EQ(c->GetPosition().x, 0.0f);
    EXPECT_EQ(c->GetPosition().y, 5.0f);
    EXPECT_EQ(Values(c), (std::vector<int32_t>{4}));
    // c has no Data element at all, so its array stays empty and holds neither b's "z" nor a's
    // block.
    EXPECT_EQ(Data(c), "");
    EXPECT_EQ(std::count(hook.unknown.begin(), hook.unknown.end(), "id"), 3);
    EXPECT_EQ(std::count(hook.missing.begin(), hook.missing.end(), "Count"), 2);
}

// A document without objects is a success that does not write to the pointer. A caller therefore
// has to initialise its pointer and cannot take S_OK as proof of a root.
TEST_F(XmlObjectStreamsTest, DocumentWithoutObjectsLeavesThePointer)
{
    QimPtr<XmlTestNode> keep = NewNode();
    // p is borrowed from keep and holds no reference of its own, so the reader may neither replace
    // nor release what it points to.
    IXSerializable* p = keep.get();
    for (const char* text : {"<qimArchive><qimObjects/></qimArchive>", "<qimArchive/>"}) {
        EXPECT_EQ(Read(text, &p), S_OK) << text;
        EXPECT_EQ(p, keep.get());
    }
}

// Each document breaks one rule, and each has to give E_FAIL with no object handed out. The cases
// cover XML syntax, the archive's structure, classes, ids, references and field contents.
TEST_F(XmlObjectStreamsTest, BadDocumentsFailCleanly)
{
    const std::string node = "<qimArchive><qimObjects><XmlTestNode id='a'>";
    // The "duplicate id" case uses the first 14 characters, "</XmlTestNode>", to close the node
    // while leaving the two outer elements open for a second object.
    const std::string end = "</XmlTestNode></qimObjects></qimArchive>";
    // The entities multiply: a is 10 characters, b is 8 times that or 80, c is 640 and d 5120, so
    // the four uses of d in Name would expand to 20480. The separate "document type" case shows
    // that a bare DOCTYPE is already refused.
    const std::string bomb =
        "<?xml version='1.0'?><!DOCTYPE qimArchive [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;'>"
        "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;'>]>"
        "<qimArchive><qimObjects><XmlTestNode id='a'><Name>&d;&d;&d;&d;</Name>" + end;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not XML", "hello"},
        {"other root", "<archive/>"},
        {"cut short", node + "<Name>x</Name>"},
        {"syntax error", node + "<Name>x</Nme>" + end},
        {"element in a field", node + "<Name><XmlTestNode id='b'/></Name>" + end},
        {"unknown class", "<qimArchive><qimObjects><NoSuchClass id='a'/></qimObjects></qimArchive>"},
        {"unexpected element", "<qimArchive><stray/></qimArchive>"},
        {"entity expansion", bomb},
        {"document type", "<!DOCTYPE qimArchive><qimArchive/>"},
        {"duplicate id", node + end.substr(0, 14) + "<XmlTestNode id='a'/></qimObjects></qimArchive>"},
        {"reserved id", "<qimArchive><qimObjects><XmlTestNode id='Null'/></qimObjects></qimArchive>"},
        {"dangling reference", node + "<Link href='nowhere'/>" + end},
        {"reference without href", node + "<Link/>" + end},
        {"byte count past its text", node + "<Data><![CDATA[AAAA!!!!]]></Data>" + end},
        {"malformed GUID", "<qimArchive><qimObjects><TestAllValues><Guid>{1}</Guid></TestAllValues></qimObjects></qimArchive>"},
        {"stream class", "<qimArchive><qimObjects><XMemoryStream id='a'/></qimObjects></qimArchive>"},
        {"reader class", "<qimArchive><qimObjects><XXmlObjectIn id='a'/></qimObjects></qimArchive>"},
        {"junk after the document", "<qimArchive/><qimArchive/>"},
    };
    for (const auto& c : cases) {
        IXSerializable* p = nullptr;
        EXPECT_EQ(Read(c.text, &p), E_FAIL) << c.what;
        // A partly built graph must not reach the caller: callers that see a failure, like this
        // loop, do not release anything.
        EXPECT_EQ(p, nullptr) << c.what;
    }
}

// a and b keep each other alive, so dropping the reader's own references is not enough to free
// them; a failed load also has to undo the links it has made.
TEST_F(XmlObjectStreamsTest, FailedLoadReleasesCycles)
{
    // a and b refer to each other; the third object's field then fails the load.
    const char text[] =
        "<qimArchive><qimObjects>"
        "<XmlTestNode id='a'><Link href='b'/></XmlTestNode>"
        "<XmlTestNode id='b'><Link href='a'/></XmlTestNode>"
        "<XmlTestNode id='c'><Link href='nowhere'/></XmlTestNode>"
        "</qimObjects></qimArchive>";
    IXSerializable* p = nullptr;
    // The unresolved reference sits in c, which a and b do not refer to, and it still fails the
    // whole load.
    EXPECT_EQ(Read(text, &p), E_FAIL);
    EXPECT_EQ(p, nullptr);
    // The fixture checks that no XmlTestNode is left alive.
}

// The text has fixed places: "{" at 0, hyphens at 9, 14, 19 and 24, and "}" at 37, which makes 38
// characters. The refused cases break one of these places or end too early, while anything after
// the 38th character is ignored.
TEST_F(XmlObjectStreamsTest, GuidTextsAreReadByPosition)
{
    const GUID kGuid = {0x0123ABCD, 0x4567, 0x89EF, {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x71}};
    // Differs from kGuid only in the last byte: "7G" loses its "G" and leaves the single digit 7,
    // hence 0x07 and not 0x70.
    const GUID kSkipped = {0x0123ABCD, 0x4567, 0x89EF, {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x07}};
    const struct {
        const char* text;
        const GUID* expected;  // null: refused
    } cases[] = {
        {"{0123ABCD-4567-89EF-0A1B-2C3D4E5F6071}", &kGuid},
        {"{0123abcd-4567-89ef-0a1b-2c3d4e5f6071}", &kGuid},
        {"{0123ABCD-4567-89EF-0A1B-2C3D4E5F6071} and more", &kGuid},  // only 38 characters count
        {"{0123ABCD-4567-89EF-0A1B-2C3D4E5FG7G}", nullptr},           // 37 characters
        {"{0123ABCD-4567-89EF-0A1B-2C3D4E5F607G}", &kSkipped},        // "G" is skipped
        {"{0123ABCD-4567-89EF-0A1B-2C3D4E5F60711}", nullptr},         // no "}" at 37
        {"{0123ABCD+4567-89EF-0A1B-2C3D4E5F6071}", nullptr},
        {"", nullptr},
        {"{", nullptr},
    };
    for (const auto& c : cases) {
        QimPtr<TestProbe> probe = QimNewObject<TestProbe>();
        // Distinct nonzero bytes make it visible if a refused text has changed part of the value.
        GUID g = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
        const GUID before = g;
        // The probe returns the result of ReadGuid, so a refused text fails the whole load and can
        // be seen in the result of Read.
        TestProbe::s_read = [&](IXObjectInputStream* s, TestProbe*) { return s->ReadGuid(&g, "G"); };
        std::string text = std::string("<qimArchive><qimObjects><TestProbe><G>") + c.text +
                           "</G></TestProbe></qimObjects></qimArchive>";
        IXSerializable* p = nullptr;
        EXPECT_EQ(Read(text, &p), c.expected ? S_OK : E_FAIL) << c.text;
        if (p) p->Release();
        // A GUID is 4 + 2 + 2 + 8 = 16 bytes without padding, so memcmp compares values only. For
        // a refused text the value must be exactly what it was before the call.
        EXPECT_EQ(std::memcmp(&g, c.expected ? c.expected : &before, sizeof g), 0) << c.text;
    }
    // The lambda refers to locals of the loop that no longer exist, so a later probe must not find
    // it here.
    TestProbe::s_read = nullptr;
}

// Integers stop at the first character that is not a digit, while floating-point fields take the
// fraction and exponent too: "+2.75e1" is 2 for the integers and 27.5 for the floats. Values out
// of range go to the nearest limit and do not wrap, so -7 becomes 0 in an unsigned field, not 249.
TEST_F(XmlObjectStreamsTest, NumbersAreReadAsAtoiAndAtofReadThemAndSaturate)
{
    // Expected values by the C library's rules for the leading number, clamped to the type.
    const struct {
        const char* text;
        int8_t i8;
        uint8_t u8;
        int16_t i16;
        uint32_t u32;
        int32_t i32;
        uint64_t u64;
        float f32;
        double f64;
    } cases[] = {
        {"12x", 12, 12, 12, 12, 12, 12, 12.0f, 12.0},
        {"  -7 apples", -7, 0, -7, 0, -7, 0, -7.0f, -7.0},
        {"fast", 0, 0, 0, 0, 0, 0, 0.0f, 0.0},
        {"", 0, 0, 0, 0, 0, 0, 0.0f, 0.0},
        {"4294967296", 127, 255, 32767, 4294967295u, 2147483647, 4294967296ull, 4294967296.0f, 4294967296.0},
        {"-99999999999999999999999", -128, 0, -32768, 0, INT32_MIN, 0, -1e23f, -1e23},
        {"+2.75e1", 2, 2, 2, 2, 2, 2, 27.5f, 27.5},
        {"1e999", 1, 1, 1, 1, 1, 1, HUGE_VALF, HUGE_VAL},
    };
    for (const auto& c : cases) {
        QimPtr<TestProbe> probe = QimNewObject<TestProbe>();
        // All variables start at 55, a value no case expects. Text without a number has to store
        // 0, unlike the enum and bool reads below, which leave the variable alone.
        int8_t i8 = 55;
        uint8_t u8 = 55;
        int16_t i16 = 55;
        uint32_t u32 = 55;
        int32_t i32 = 55;
        uint64_t u64 = 55;
        float f32 = 55;
        double f64 = 55;
        TestProbe::s_read = [&](IXObjectInputStream* s, TestProbe*) {
            // The first seven results are not looked at; the values show whether those reads
            // worked, and only the last result decides the load.
            s->ReadInt8(&i8, "A");
            s->ReadUint8(&u8, "B");
            s->ReadInt16(&i16, "C");
            s->ReadUint32(&u32, "D");
            s->ReadInt32(&i32, "E");
            s->ReadUint64(&u64, "F");
            s->ReadFloat32(&f32, "G");
            return s->ReadFloat64(&f64, "H");
        };
        std::string text = "<qimArchive><qimObjects><TestProbe>";
        // The same text goes into eight elements, one per type, so that each read has a field of
        // its own.
        for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H"})
            text += std::string("<") + name + ">" + c.text + "</" + name + ">";
        text += "</TestProbe></qimObjects></qimArchive>";
        IXSerializable* p = nullptr;
        ASSERT_EQ(Read(text, &p), S_OK) << c.text;
        if (p) p->Release();
        EXPECT_EQ(i8, c.i8) << c.text;
        EXPECT_EQ(u8, c.u8) << c.text;
        EXPECT_EQ(i16, c.i16) << c.text;
        EXPECT_EQ(u32, c.u32) << c.text;
        EXPECT_EQ(i32, c.i32) << c.text;
        EXPECT_EQ(u64, c.u64) << c.text;
        EXPECT_EQ(f32, c.f32) << c.text;
        EXPECT_EQ(f64, c.f64) << c.text;
    }
    TestProbe::s_read = nullptr;
}

// An unknown word is not an error for enums and bools: the load succeeds and the variable keeps
// what it had. A number is accepted for an enum even when the list has no such item, so "7" is
// stored as 7.
TEST_F(XmlObjectStreamsTest, TextsThatNameNoValueLeaveTheValue)
{
    // The null entry ends the list, as no length is passed to ReadEnum. An item matches by its
    // full name or without the kBlend prefix: "Add" gives 1 and "kBlendOpaque" gives 0.
    static const char* const kItems[] = {"kBlendOpaque", "kBlendAdd", "kBlendMultiply", nullptr};
    const struct {
        const char* fields;
        uint32_t blend;
        bool flag;
    } cases[] = {
        {"<Blend>Screen</Blend><Flag>yes</Flag>", 2, true},  // no such item, no such truth value
        {"<Blend>Add</Blend><Flag>false</Flag>", 1, false},
        {"<Blend>kBlendOpaque</Blend>", 0, true},
        {"<Blend>7</Blend>", 7, true},  // outside the item list, as its number
        {"", 2, true},                  // nothing: both keep their values
    };
    for (const auto& c : cases) {
        QimPtr<TestProbe> probe = QimNewObject<TestProbe>();
        // Starting at item 2 and true makes an untouched variable differ from one that was reset
        // to zero.
        uint32_t blend = 2;
        bool flag = true;
        TestProbe::s_read = [&](IXObjectInputStream* s, TestProbe*) {
            s->ReadBool(&flag, "Flag");
            return s->ReadEnum(&blend, kItems, "Blend");
        };
        std::string text = std::string("<qimArchive><qimObjects><TestProbe>") + c.fields +
                           "</TestProbe></qimObjects></qimArchive>";
        IXSerializable* p = nullptr;
        ASSERT_EQ(Read(text, &p), S_OK) << c.fields;
        if (p) p->Release();
        EXPECT_EQ(blend, c.blend) << c.fields;
        EXPECT_EQ(flag, c.flag) << c.fields;
    }
    TestProbe::s_read = nullptr;
}

// Uses the limits of each integer type and values that a shorter number format or a detour through
// another type would damage. The text is checked in four places too, because a reader and a writer
// sharing the same mistake would still agree with each other.
TEST_F(XmlObjectStreamsTest, EveryValueKindRoundTripsExactly)
{
    QimPtr<TestAllValues> v = QimNewObject<TestAllValues>();
    v->b = true;
    v->i8 = -128;
    v->u8 = 255;
    v->i16 = -32768;
    v->u16 = 65535;
    v->i32 = INT32_MIN;
    // Above INT32_MAX, so passing it through a signed 32-bit type would make it negative.
    v->u32 = 4000000000u;
    v->i64 = INT64_MIN;
    v->u64 = UINT64_MAX;
    v->f32 = 0.1f;
    v->f64 = 0.1;
    v->text = "<&>\"'\r\n\r";  // a raw carriage return would come back as a line feed
    v->guid = {0xDEADBEEF, 0x0102, 0xA0B0, {1, 2, 3, 4, 5, 6, 7, 0xFF}};
    v->item = 7;
    v->bytes = {0, 1, 255};
    v->bools = {1, 0, 1};
    v->shorts = {-1, 2};
    // 12345678901234567 is odd and larger than 2^53, so a double cannot hold it; it survives only
    // if it stays an integer all the way.
    v->longs = {0, 18446744073709551615ull, 12345678901234567ull};
    // A subnormal number, a negative zero and a third, which needs 17 significant digits to come
    // back exactly.
    v->doubles = {1e-310, 3.141592653589793, -0.0, 1.0 / 3};
    v->guids = {v->guid, GUID{}};
    v->items = {0, 4};
    // The empty text in the middle must keep its place, or "three" would move to index 1.
    v->texts = {"one", "", "three"};
    std::string text = Write(v);
    EXPECT_NE(text.find("<I64>-9223372036854775808</I64>"), std::string::npos);
    EXPECT_NE(text.find("<U64>18446744073709551615</U64>"), std::string::npos);
    EXPECT_NE(text.find("<F64>0.10000000000000001</F64>"), std::string::npos);
    // The fourth group is made of the first two of the eight trailing bytes, and each byte has two
    // digits, so 1 and 2 appear as "0102".
    EXPECT_NE(text.find("<Guid>{DEADBEEF-0102-A0B0-0102-0304050607FF}</Guid>"), std::string::npos);
    QimPtr<IXSerializable> back;
    ASSERT_EQ(Read(text, back.Receive()), S_OK);
    auto* w = static_cast<TestAllValues*>(back.get());
    EXPECT_EQ(w->b, v->b);
    EXPECT_EQ(w->i8, v->i8);
    EXPECT_EQ(w->u8, v->u8);
    EXPECT_EQ(w->i16, v->i16);
    EXPECT_EQ(w->u16, v->u16);
    EXPECT_EQ(w->i32, v->i32);
    EXPECT_EQ(w->u32, v->u32);
    EXPECT_EQ(w->i64, v->i64);
    EXPECT_EQ(w->u64, v->u64);
    EXPECT_EQ(w->f32, v->f32);
    EXPECT_EQ(w->f64, v->f64);
    EXPECT_STREQ(w->text.c_str(), v->text.c_str());
    EXPECT_EQ(w->guid, v->guid);
    EXPECT_EQ(w->item, v->item);
    EXPECT_EQ(w->bytes, v->bytes);
    EXPECT_EQ(w->bools, v->bools);
    EXPECT_EQ(w->shorts, v->shorts);
    EXPECT_EQ(w->longs, v->longs);
    ASSERT_EQ(w->doubles.size(), v->doubles.size());
    // Compared as bytes because == holds between -0.0 and 0.0 and would hide a lost sign.
    for (size_t i = 0; i < v->doubles.size(); ++i)
        EXPECT_EQ(std::memcmp(&w->doubles[i], &v->doubles[i], sizeof(double)), 0) << i;
    EXPECT_EQ(w->guids.size(), 2u);
    EXPECT_EQ(w->items, v->items);
    ASSERT_EQ(w->texts.size(), 3u);
    EXPECT_STREQ(w->texts[2].c_str(), "three");
}

TEST_F(XmlObjectStreamsTest, DefaultsAreLeftOutWhenAsked)
{
    TestProbe::s_write = [](IXObjectOutputStream* s, TestProbe*) {
        // S_FALSE still counts as success, so a skipped field does not stop the object's writing;
        // it only says that nothing was written.
        EXPECT_EQ(s->WriteInt32(5, "Same", true), S_FALSE);
        return s->WriteInt32(6, "Changed", false);
    };
    QimPtr<TestProbe> probe = QimNewObject<TestProbe>();
    std::string skipped = Write(probe, true);
    EXPECT_EQ(skipped.find("Same"), std::string::npos);
    EXPECT_NE(skipped.find("<Changed>6</Changed>"), std::string::npos);
    // With skipping turned off, the same flagged value has to appear in the text.
    TestProbe::s_write = [](IXObjectOutputStream* s, TestProbe*) { return s->WriteInt32(5, "Same", true); };
    EXPECT_NE(Write(probe, false).find("<Same>5</Same>"), std::string::npos);
    TestProbe::s_write = nullptr;
    // Reading a document without the field keeps the constructed value.
    int32_t value = 42;
    TestProbe::s_read = [&](IXObjectInputStream* s, TestProbe*) { return s->ReadInt32(&value, "Same"); };
    IXSerializable* p = nullptr;
    EXPECT_EQ(Read("<qimArchive><qimObjects><TestProbe/></qimObjects></qimArchive>", &p), S_OK);
    // An absent field is not a failure: the read succeeds and leaves the 42, which is how a reader
    // gets back the defaults that a writer left out.
    EXPECT_EQ(value, 42);
    p->Release();
    TestProbe::s_read = nullptr;
}

TEST_F(XmlObjectStreamsTest, CountsOfRepeatedElementsAndBlocks)
{
    // none starts at 9, so the 0 expected below proves that ReadCount stores a count for an absent
    // field as well.
    uint32_t values = 0, block = 0, none = 9;
    int32_t ints[3] = {};
    TestProbe::s_read = [&](IXObjectInputStream* s, TestProbe*) {
        // For repeated elements the count is the number of elements, here 3. Counting does not use
        // them up, as the next call reads the same three.
        s->ReadCount(&values, "V");
        s->ReadInt32s(ints, 3, "V");
        // For a single CDATA block the count is the number of bytes it holds, 100, and not the one
        // element or its characters.
        s->ReadCount(&block, "B");
        s->ReadCount(&none, "Absent");
        return S_OK;
    };
    std::string text = std::string("<qimArchive><qimObjects><TestProbe><V>7</V><V>8</V><V>9</V><B><![CDATA[") +
                       "ZAAAAA==AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1\n"
                       "Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiYw==]]></B></TestProbe>"
                       "</qimObjects></qimArchive>";
    IXSerializable* p = nullptr;
    EXPECT_EQ(Read(text, &p), S_OK);
    EXPECT_EQ(values, 3u);
    EXPECT_EQ(ints[2], 9);
    EXPECT_EQ(block, 100u);
    EXPECT_EQ(none, 0u);
    p->Release();
    TestProbe::s_read = nullptr;
}

// The callbacks capture nothing and receive only a pointer and the stream, so they need a place
// outside the test to leave their results.
std::vector<std::string> g_callbacks;

TEST_F(XmlObjectStreamsTest, PostLoadCallbacksRunAfterTheGraphByPriority)
{
    // Cleared first so that a repeated run in the same process does not see the entries of the
    // last one.
    g_callbacks.clear();
    TestProbe::s_read = [](IXObjectInputStream* s, TestProbe* probe) {
        HRESULT hr = s->ReadInt32(&probe->value, "Value");
        if (QIM_SUCCEEDED(hr)) hr = probe->ref.Read(s, "Ref", TestProbe::GetClassObject());
        // Each probe registers its callback while it is being read, with its own value as the
        // priority. The probe comes back to the callback as the untyped first argument, which is
        // why it is cast there.
        s->AddPostLoadCallback(probe, [](void* c, IXObjectInputStream*) {
            auto* self = static_cast<TestProbe*>(c);
            auto* other = static_cast<TestProbe*>(self->ref.Get());
            // By now the object it refers to has read its own fields.
            g_callbacks.push_back(std::to_string(self->value) + "->" + (other ? std::to_string(other->value) : "-"));
            return S_OK;
        }, probe->value);
        return hr;
    };
    const char text[] =
        "<qimArchive><qimObjects>"
        "<TestProbe id='a'><Value>1</Value><Ref href='b'/></TestProbe>"
        "<TestProbe id='b'><Value>2</Value><Ref href='Null'/></TestProbe>"
        "</qimObjects></qimArchive>";
    IXSerializable* p = nullptr;
    EXPECT_EQ(Read(text, &p), S_OK);
    // a is read first, but b has priority 2 against a's 1, so the higher number runs first. b
    // gives "2->-" because its reference is null; a gives "1->2", which needs b's value although b
    // comes later in the document.
    EXPECT_EQ(g_callbacks, (std::vector<std::string>{"2->-", "1->2"}));
    p->Release();
    TestProbe::s_read = nullptr;
}

}  // namespace
