// Reading an XML object file of 20,000 small containers from memory, beside expat parsing the
// same document twice with empty handlers (the reader parses each document twice): in one
// call each, and in the 16,384-byte pieces of the parser's own buffer that the reader must
// feed it (expat then also keeps its line and column up to date after every piece).
#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "bench/BenchRatios.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XContainer.h"
#include "src/core/serial/XCtrModule.h"
#include "src/core/text/XMemoryStream.h"
#include "src/xml/XXmlModule.h"
#include "src/xml/XXmlObjectIn.h"
#include "src/xml/XXmlObjectOut.h"

// The two class ids differ only in their last byte, 1 for the item and 2 for the group.
QIM_DEFINE_GUID(CLSID_XmlBenchItem, 0x7E57B1A0, 0x0C7A, 0x4B01, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01);
QIM_DEFINE_GUID(CLSID_XmlBenchGroup, 0x7E57B1A0, 0x0C7A, 0x4B01, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02);

// A small record: a name, two numbers, a position and a few indices.
class XmlBenchItem : public XContainer {
    QIM_DECLARE_CONTAINER(XmlBenchItem)
public:
    const XString& GetName() const { return m_Name; }
    void SetName(const XString& v) { m_Name = v; }
    float GetWeight() const { return m_fWeight; }
    void SetWeight(float v) { m_fWeight = v; }
    int32_t GetScore() const { return m_iScore; }
    void SetScore(int32_t v) { m_iScore = v; }
    const XMath::XVector3f& GetPosition() const { return m_Position; }
    void SetPosition(const XMath::XVector3f& v) { m_Position = v; }

    XString m_Name;
    float m_fWeight = 0;
    int32_t m_iScore = 0;
    XMath::XVector3f m_Position = {0, 0, 0};
    // Has no accessors; Document fills it directly through MakeWritable.
    XMFArray<uint16_t> m_Indices;
};

// Serves on two levels: the root holds 100 of these, and each of those holds 200 items.
class XmlBenchGroup : public XContainer {
    QIM_DECLARE_CONTAINER(XmlBenchGroup)
public:
    XMFArray<XContainer*> m_Children;
};

// Lists all five data members with a type tag that matches each member's own type, such as Uint16
// for the uint16_t indices. A member added to the class needs its entry here to join the described
// fields.
QIM_BEGIN_FIELDS(XmlBenchItem)
QIM_FIELD(String, Name, m_Name)
QIM_FIELD(Float32, Weight, m_fWeight)
QIM_FIELD(Int32, Score, m_iScore)
QIM_FIELD(Vector3f, Position, m_Position)
QIM_ARRAY_FIELD(Uint16, Indices, m_Indices)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(XmlBenchItem, XContainer, &CLSID_XmlBenchItem)

QIM_BEGIN_FIELDS(XmlBenchGroup)
QIM_ARRAY_FIELD(Ctr, Children, m_Children)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(XmlBenchGroup, XContainer, &CLSID_XmlBenchGroup)

namespace {

// 100 groups of 200 items give the 20,000 items; with the groups and the root the document holds
// 20,101 objects.
constexpr uint32_t kGroups = 100;
constexpr uint32_t kItemsPerGroup = 200;

// Builds the object tree, writes it as XML and keeps the result twice: text for the expat
// references and file for the reader, both with the same bytes. The tree itself is needed only
// during construction.
struct Document {
    Document()
    {
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueMathModuleClasses();
        RegisterMathUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueXmlModuleClasses();
        RegisterXmlUnit();
        // The two record classes are queued before QimInitialise, and the first container is made
        // only after it.
        QimClass::QueueRegistration(XmlBenchItem::GetClassObject());
        QimClass::QueueRegistration(XmlBenchGroup::GetClassObject());
        QimInitialise(0);

        QimPtr<XmlBenchGroup> root = QimNewContainer<XmlBenchGroup>();
        for (uint32_t g = 0; g < kGroups; ++g) {
            QimPtr<XmlBenchGroup> group = QimNewContainer<XmlBenchGroup>();
            for (uint32_t i = 0; i < kItemsPerGroup; ++i) {
                QimPtr<XmlBenchItem> item = QimNewContainer<XmlBenchItem>();
                // Numbers run through all groups, from "item 0" to "item 19999", so every name is
                // different.
                item->SetName(("item " + std::to_string(g * kItemsPerGroup + i)).c_str());
                item->SetWeight(static_cast<float>(i) * 0.37f);
                // Group 99, item 199 has the highest score, 99,199. The factor 1000 exceeds the
                // 200 items of a group, so no two items share a score.
                item->SetScore(static_cast<int32_t>(g * 1000 + i));
                item->SetPosition({static_cast<float>(i), 0.5f, -static_cast<float>(g)});
                uint16_t* indices = item->m_Indices.MakeWritable(4);
                // Each item holds four consecutive numbers starting at its place in the group; the
                // last item has 199 to 202, well within 16 bits.
                for (uint16_t k = 0; k < 4; ++k) indices[k] = static_cast<uint16_t>(i + k);
                group->m_Children.Append(item);
            }
            root->m_Children.Append(group);
        }
        QimPtr<XMemoryStream> stream = XMemoryStream::Create();
        QimPtr<XXmlObjectOut> writer = QimNewObject<XXmlObjectOut>();
        writer->SetStream(stream);
        writer->WriteObject(root, nullptr);
        XStreamBuffer buffer{};
        XStreamStat stat{};
        stream->GetBuffer(&buffer);
        stream->Stat(&stat);
        // Takes the length from Stat instead of looking for a terminating zero. The text has to be
        // a copy, because the stream is a local that is released when the constructor ends.
        text.assign(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
        file = XMemoryStream::CreateCopy(text.data(), static_cast<uint32_t>(text.size()));
    }
    std::string text;
    QimPtr<XMemoryStream> file;
};

// The document is built on the first call, which each benchmark makes before its timed loop.
Document& TheDocument()
{
    static Document s_document;
    return s_document;
}

void XmlLoad(benchmark::State& state)
{
    Document& d = TheDocument();
    for (auto _ : state) {
        // The previous iteration left the shared stream where its reader stopped, so it has to go
        // back to the start before each load.
        d.file->Seek(0, kSeekSet, nullptr);
        // Reader and root live inside the loop body, so creating the reader and releasing both
        // pointers count towards each iteration.
        QimPtr<XXmlObjectIn> reader = QimNewObject<XXmlObjectIn>();
        reader->SetStream(d.file);
        QimPtr<IXSerializable> root;
        // Any result other than S_OK counts as a failure, and so does S_OK with no root object.
        if (reader->ReadObject(root.Receive(), nullptr) != S_OK || !root) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.text.size()));
    // 100 * 201 + 1 = 20,101: each group counts itself and its 200 items, and the root adds one.
    state.counters["objects"] = kGroups * (kItemsPerGroup + 1) + 1;
}
BENCHMARK(XmlLoad)->Unit(benchmark::kMillisecond);

// Empty, but still installed, so expat has to prepare names, attributes and text and make every
// call.
void OnStart(void*, const char*, const char**) {}
void OnEnd(void*, const char*) {}
void OnText(void*, const char*, int) {}

// A parser whose handlers do nothing: the references time expat alone.
XML_Parser NewEmptyParser()
{
    // With no encoding given, expat goes by the document's own declaration or its default.
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetElementHandler(parser, &OnStart, &OnEnd);
    XML_SetCharacterDataHandler(parser, &OnText);
    return parser;
}

void ExpatParseReference(benchmark::State& state)
{
    Document& d = TheDocument();
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            // A parser is finished after its final piece, so each pass needs a new one; its
            // creation and release are timed too.
            XML_Parser parser = NewEmptyParser();
            // The last argument marks this as the whole document, so an unclosed element is
            // reported as an error.
            if (XML_Parse(parser, d.text.data(), static_cast<int>(d.text.size()), 1) != XML_STATUS_OK)
                state.SkipWithError("parse failed");
            XML_ParserFree(parser);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.text.size()));
}
BENCHMARK(ExpatParseReference)->Unit(benchmark::kMillisecond);

void ExpatPiecesReference(benchmark::State& state)
{
    Document& d = TheDocument();
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            XML_Parser parser = NewEmptyParser();
            for (size_t at = 0;;) {
                // A text of 40,000 bytes would go in as 16,384, 16,384 and 7,232 bytes, followed
                // by an empty piece.
                size_t n = std::min<size_t>(XXmlObjectIn::kParseBufferSize, d.text.size() - at);
                // expat wants a buffer request before each XML_ParseBuffer call, as it may move
                // its storage between pieces. The full size is asked for even when the piece is
                // shorter.
                void* buffer = XML_GetBuffer(parser, static_cast<int>(XXmlObjectIn::kParseBufferSize));
                std::memcpy(buffer, d.text.data() + at, n);
                at += n;
                // The empty piece carries the final flag, so a document that breaks off early is
                // found only there.
                if (XML_ParseBuffer(parser, static_cast<int>(n), n == 0) != XML_STATUS_OK) state.SkipWithError("parse failed");
                // Leaves after the final call and not before it. Since at grows by n on every
                // round, the loop always gets here, even for a text that is an exact multiple of
                // the buffer size.
                if (n == 0) break;
            }
            XML_ParserFree(parser);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.text.size()));
}
BENCHMARK(ExpatPiecesReference)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // XmlLoad is set against both references: expat given the text in one call, and expat fed in
    // pieces as the reader feeds it.
    return RunBenchmarksWithRatios(argc, argv,
                                   {
        {"XmlLoad", "ExpatParseReference"},
        {"XmlLoad", "ExpatPiecesReference"},
                                   });
}
