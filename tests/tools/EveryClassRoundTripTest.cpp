// Every registered container class of the tool's modules, filled with values other than its
// defaults (an enumeration value outside its item list among them), survives binary to XML to
// binary with the same printed text.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/serial/XContainer.h"
#include "src/core/serial/XContainerClass.h"
#include "src/core/serial/XContainerTypeInfo.h"
#include "src/core/serial/XFieldDescriptor.h"
#include "src/core/serial/XPrimitiveTypeInfo.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "src/xml/XXmlModule.h"
#include "src/xml/XXmlObjectIn.h"
#include "src/xml/XXmlObjectOut.h"
#include "tests/support/TestEngine.h"
#include "tools/ObjectFileTool.h"
#include "tools/ObjectTextPrinter.h"

namespace {

// Copies the bytes out, so the result outlives the stream, which the callers drop on return. The
// length comes from Stat, as the buffer is raw memory that may hold zero bytes.
std::string Bytes(XMemoryStream* stream)
{
    XStreamBuffer buffer{};
    XStreamStat stat{};
    stream->GetBuffer(&buffer);
    stream->Stat(&stat);
    return std::string(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
}

uint32_t g_outsideItems = 0;  // enumeration values set outside their item lists

// A value of the type that differs from what constructors give, varied by the seed.
void Fill(const XBase::TypeInfo* type, void* value, EnumItems items, uint32_t seed)
{
    // A value type is filled member by member at its offset, each with the next seed. Members get
    // no item list, so an enumeration inside one has a count of 0 and receives 5.
    if (type->IsValueType()) {
        const XTypeRecord* record = type->GetTypeRecord();
        for (uint32_t i = 0; i < record->uMemberCount; ++i) {
            const XTypeMember& m = record->pMembers[i];
            Fill(m.pType, static_cast<uint8_t*>(value) + m.uOffset, nullptr, seed + i);
        }
        return;
    }
    if (dynamic_cast<const XCtr::ContainerTypeInfo*>(type) || type == &XBase::g_PointerTypeInfo ||
        type == &XBase::g_InterfaceTypeInfo || type == &XBase::g_VoidTypeInfo)
        return;  // references stay null: each class is its own graph
    if (type == &XBase::g_EnumTypeInfo) {
        uint32_t count = items ? XBase::EnumTypeInfo::CountItems(items) : 0;
        // Every third enumeration holds a value no item names (binary files can).
        bool outside = seed % 3 == 0 || count < 2;
        g_outsideItems += outside;
        *static_cast<uint32_t*>(value) = outside ? count + 5 : count - 1;
        return;
    }
    // Gives 3 to 92, small enough for a signed byte: seed 7 gives "10", and seed 90 gives "3".
    // Strings carry <, > and & so that the XML step has to escape them.
    std::string number = std::to_string(seed % 90 + 3);
    std::string text = type == &XBase::g_BooleanTypeInfo   ? std::string("true")
                       : type == &XBase::g_StringTypeInfo  ? "text <" + number + "> & more"
                       : type == &XBase::g_Float32TypeInfo ? number + ".1"
                       : type == &XBase::g_Float64TypeInfo ? number + ".3"
                                                           : number;
    type->FromText(value, text.c_str(), items);
}

// Walks the object's fields and writes straight into its memory at each field's offset. The field
// index sets the seed, so a run is repeatable and neighbouring fields differ.
void FillObject(XContainer* object)
{
    XContainerClass* cls = object->GetContainerClass();
    for (uint32_t i = 0; i < cls->GetAllFieldCount(); ++i) {
        XFieldDescriptor* field = cls->GetField(i);
        // Such fields are left as constructed.
        if (field->GetFlags() & (kFieldFlagTransient | kFieldFlagObsolete)) continue;
        void* member = reinterpret_cast<uint8_t*>(object) + field->GetOffset();
        if (auto* array = dynamic_cast<XMFDescriptor*>(field)) {
            // Array fields get three elements, seeded 7 * i to 7 * i + 2. One of three consecutive
            // seeds divides by 3, so each array of enumerations holds an outside value.
            auto* elements = static_cast<uint8_t*>(array->GetWritableArray(object, 3, 0, nullptr));
            ASSERT_NE(elements, nullptr) << field->GetName();
            for (uint32_t k = 0; k < 3; ++k)
                Fill(field->GetType(), elements + k * array->GetElementSize(), field->GetItems(), 7 * i + k);
        } else {
            Fill(field->GetType(), member, field->GetItems(), 7 * i + 1);
        }
    }
}

class EveryClassRoundTripTest : public EngineTest {
protected:
    // Called by the base SetUp ahead of engine start-up, so the scene and XML classes are queued
    // in time to be registered with the rest.
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueXmlModuleClasses();
        RegisterXmlUnit();
    }
    // Class tables and the state manager are let go first, because the base class then compares
    // live counts and stops the engine.
    void TearDown() override
    {
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        EngineTest::TearDown();
    }

    // A write error is reported without ending the test; whatever reached the stream is still
    // returned, and the load that follows shows the damage.
    std::string Binary(IXSerializable* root)
    {
        QimPtr<XMemoryStream> stream = XMemoryStream::Create();
        QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
        writer->SetStream(stream);
        EXPECT_EQ(writer->WriteObject(root, nullptr), S_OK);
        return Bytes(stream);
    }
    std::string Xml(IXSerializable* root)
    {
        QimPtr<XMemoryStream> stream = XMemoryStream::Create();
        QimPtr<XXmlObjectOut> writer = QimNewObject<XXmlObjectOut>();
        writer->SetStream(stream);
        EXPECT_EQ(writer->WriteObject(root, nullptr), S_OK) << writer->GetErrorText();
        return Bytes(stream);
    }
    // Yields the loader's root, which the callers check for null before using it.
    QimPtr<IXSerializable> FromBinary(const std::string& bytes)
    {
        QimPtr<IXSerializable> root;
        EXPECT_EQ(LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), root.Receive()), S_OK);
        return root;
    }
    // The reader works on a stream holding its own copy of the text, and its error text is added
    // to a failure.
    QimPtr<IXSerializable> FromXml(const std::string& text)
    {
        QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(text.data(), static_cast<uint32_t>(text.size()));
        QimPtr<XXmlObjectIn> reader = QimNewObject<XXmlObjectIn>();
        reader->SetStream(stream);
        QimPtr<IXSerializable> root;
        EXPECT_EQ(reader->ReadObject(root.Receive(), nullptr), S_OK) << reader->GetErrorText();
        return root;
    }
};

// Takes each class through its own round trip. The baseline is the object as loaded from binary,
// not the one filled in memory, so the comparison covers only what the binary format carries.
TEST_F(EveryClassRoundTripTest, BinaryToXmlToBinaryKeepsEveryValue)
{
    ASSERT_EQ(QimClass::InitialiseAll(), S_OK);
    uint32_t tried = 0;
    g_outsideItems = 0;
    for (uint32_t index = 0; index < XContainerClass::GetTableLength(); ++index) {
        XContainerClass* cls = XContainerClass::GetClassAt(index);
        // The table can have empty slots.
        if (!cls) continue;
        IUnknown* made = cls->CreateInstance();
        if (!made) continue;  // an abstract class
        QimPtr<IXSerializable> object;
        made->QueryInterface(IID_IXSerializable, reinterpret_cast<void**>(object.Receive()));
        // Leaves the count of a held object unchanged. If the query failed, the pair frees an
        // object that started with no references.
        made->AddRef();
        made->Release();
        ASSERT_TRUE(object) << cls->GetName();
        FillObject(static_cast<XContainer*>(object.get()));
        ++tried;
        QimPtr<IXSerializable> first = FromBinary(Binary(object));
        ASSERT_TRUE(first) << cls->GetName();
        std::string printed = ObjectTextPrinter::Print(first);
        // Read from the inside out: the first object is written as XML, read back, written as
        // binary and loaded again.
        QimPtr<IXSerializable> second = FromBinary(Binary(FromXml(Xml(first))));
        ASSERT_TRUE(second) << cls->GetName();
        EXPECT_EQ(ObjectTextPrinter::Print(second), printed) << cls->GetName();
    }
    // Lower bounds keep the test from passing on an empty class table or on a filler that never
    // leaves the item lists.
    EXPECT_GT(tried, 100u);
    EXPECT_GT(g_outsideItems, 10u) << "enumeration values outside their item lists were tried";
}

// The XML gives only a name, so the bounds and bound mode printed must come from the constructor.
TEST_F(EveryClassRoundTripTest, MissingFieldsKeepTheirConstructedValues)
{
    const char text[] = "<qimArchive><qimObjects><XShape id='a'><Name>n</Name></XShape></qimObjects></qimArchive>";
    QimPtr<IXSerializable> shape = FromXml(text);
    ASSERT_TRUE(shape);
    std::string printed = ObjectTextPrinter::Print(shape);
    // The indent and the newline are part of the search, so a longer value cannot match by its
    // beginning.
    EXPECT_NE(printed.find("  Bounds = { x = 0 y = 0 z = 0 Radius = -1 }\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("  BoundMode = kUpdateModeDynamic\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("  Name = \"n\"\n"), std::string::npos) << printed;
}

// The example of docs/tools.md: the tool makes a binary scene file of the hand-written XML, prints it
// and converts it back to XML.
TEST_F(EveryClassRoundTripTest, TheReadmeExampleConvertsAndPrints)
{
    const std::filesystem::path xml = std::filesystem::path(QIM_SOURCE_DIR) / "tests/tools/fixtures/crate.xml";
    char pattern[] = "/tmp/qim_readme_XXXXXX";
    // mkdtemp writes the final name into the pattern itself, so the paths are built from it only
    // afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern, bin = dir + "/crate.bin", back = dir + "/crate-again.xml";
    // Runs the tool in-process with a program name put in front, as main would receive it. The
    // argument strings are complete before their pointers are taken, since a later insertion could
    // move them. Each call replaces the text with its normal output followed by its errors.
    auto run = [](std::vector<std::string> args, std::string* pOut) {
        args.insert(args.begin(), "qimobj");
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        std::ostringstream out, err;
        int result = RunObjectFileTool(static_cast<int>(argv.size()), argv.data(), out, err);
        *pOut = out.str() + err.str();
        return result;
    };
    std::string text;
    ASSERT_EQ(run({"convert", xml.string(), bin}, &text), 0) << text;
    ASSERT_EQ(run({"print", bin}, &text), 0) << text;
    // What the document says, written out by hand.
    for (const char* line : {"#1 XGroup\n", "  Children = #2 XShape\n", "  Children = #10 XShape\n",
                             "  Name = \"wood & nails\"\n", "  MagFilter = kFilterModeNearest\n",
                             "  Data = 16 bytes ff 80 40 20 80 10 20 30 00 ff ff ff ff 00 00 00\n",
                             "  SourceFactor = kBlendFactorSrcAlpha\n", "  RefValue = 0.5\n",
                             "  Coord = { x = 0 y = 1 z = 0.5 }\n", "  CharSizes = { x = 0.25 y = 1 }\n",
                             "#11 XTexFont\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    // Kept aside because the next two runs overwrite the text. The last check then compares the
    // print of the binary file with that of the XML made from it.
    std::string printed = text;
    ASSERT_EQ(run({"convert", bin, back}, &text), 0) << text;
    ASSERT_EQ(run({"print", back}, &text), 0) << text;
    EXPECT_EQ(text, printed);
    std::filesystem::remove_all(dir);
}

}  // namespace
