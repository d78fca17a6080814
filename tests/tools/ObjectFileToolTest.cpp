/*
 * Runs the object-file tool's command function in the test process and checks its exit code, its
 * two output streams and the files it writes. Inputs are built in a temporary folder made afresh
 * for each test: a small object graph written in binary form, zip archives, and deliberately
 * broken files. Most tests follow the same path, writing a file, calling Run and then comparing
 * the captured text or the result file. The round-trip tests expect the same bytes back after
 * going through XML. The last fixture repeats this for graph sets, which need one more registered
 * class.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/xml/XXmlModule.h"
#include "src/zip/XZipModule.h"
#include "tests/support/BinaryTestClasses.h"
#include "tests/support/TestEngine.h"
#include "tools/ObjectFileTool.h"

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are for the comparisons. A file that cannot be opened
    // reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // The stream is a temporary that closes at the end of the statement, so the bytes are on file
    // before the tool is run on it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Owns the temporary folder and the captured output. The registered classes decide which element
// names and binary objects the tool can read.
class ObjectFileToolTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QueueXmlModuleClasses();
        QueueZipModuleClasses();
        QueueBinaryTestClasses();
    }
    void SetUp() override
    {
        EngineTest::SetUp();
        char pattern[] = "/tmp/qim_tool_XXXXXX";
        // The template array is changed in place by mkdtemp, so the folder name is taken from it
        // only after the call.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        // Runs after a failed assertion in the test body too, so a failing test leaves no files
        // behind.
        std::filesystem::remove_all(m_dir);
        EngineTest::TearDown();
    }
    int Run(std::vector<std::string> args)
    {
        // The program name goes in before the pointers are collected, since an insertion can move
        // the strings. args is a copy that lives until the call returns, which keeps every pointer
        // in argv valid.
        args.insert(args.begin(), "qimobj");
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        // Both streams are emptied first, so after a call they hold the text of that run alone.
        m_out.str({});
        m_err.str({});
        return RunObjectFileTool(static_cast<int>(argv.size()), argv.data(), m_out, m_err);
    }
    std::string Path(const char* name) const { return (m_dir / name).string(); }

    // A library with an attribute map and two clips, one with a channel, as a binary file.
    std::string LibraryFile()
    {
        QimPtr<TestLibrary> library = QimNewObject<TestLibrary>();
        library->name = "Pellums";
        QimPtr<TestAttributeMap> map = QimNewObject<TestAttributeMap>();
        map->names = {"arm", "leg"};
        library->attributeMap.Set(map);
        // The first clip is "walk" with 0.5 and no channels; the second is "jump" with 1.5 and one
        // channel. This covers both an empty and a filled array, and the fractions used are exact
        // in binary, so they print short.
        for (int i = 0; i < 2; ++i) {
            QimPtr<TestClip> clip = QimNewObject<TestClip>();
            clip->name = i ? "jump" : "walk";
            clip->duration = 0.5f + static_cast<float>(i);
            if (i) {
                QimPtr<TestChannel> channel = QimNewObject<TestChannel>();
                channel->name = "x";
                channel->keys = {0, 0.25f};
                clip->channels.Append(channel);
            }
            library->clips.Append(clip);
        }
        QimPtr<XMemoryStream> stream = XMemoryStream::Create();
        QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
        writer->SetStream(stream);
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a string.
        EXPECT_EQ(writer->WriteObject(library, nullptr), S_OK);
        XStreamBuffer buffer{};
        XStreamStat stat{};
        stream->GetBuffer(&buffer);
        stream->Stat(&stat);
        // Pointer and length are both given, as binary data may hold zero bytes that would end a C
        // string early.
        return std::string(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
    }

    std::filesystem::path m_dir;
    std::ostringstream m_out, m_err;
};

TEST_F(ObjectFileToolTest, ConvertsBinaryToXmlAndBack)
{
    const std::string binary = LibraryFile();
    WriteFile(Path("lib.bin"), binary);
    ASSERT_EQ(Run({"convert", Path("lib.bin"), Path("lib.xml")}), 0) << m_err.str();
    std::string xml = ReadFile(Path("lib.xml"));
    // rfind with position 0 can only match at the very start, so this is a test for a prefix.
    EXPECT_EQ(xml.rfind("<?xml version='1.0' ?>\n<qimArchive>\n", 0), 0u);
    EXPECT_NE(xml.find("<TestLibrary id='id-0'>"), std::string::npos);
    EXPECT_NE(xml.find("<Names>leg</Names>"), std::string::npos);
    ASSERT_EQ(Run({"convert", Path("lib.xml"), Path("again.bin")}), 0) << m_err.str();
    // Equality of all bytes shows that no field, reference or object order was lost in the XML
    // form.
    EXPECT_EQ(ReadFile(Path("again.bin")), binary);
    EXPECT_TRUE(m_err.str().empty());
}

TEST_F(ObjectFileToolTest, PrintsClassesFieldsValuesAndReferences)
{
    WriteFile(Path("lib.bin"), LibraryFile());
    ASSERT_EQ(Run({"print", Path("lib.bin")}), 0) << m_err.str();
    // Objects are numbered in the order in which references first reach them: the library names #2
    // to #4, and #4 then names #5. An array gives one line for each element under the same field
    // name, and an empty one gives no line, which is why #3 shows no AnimChannels.
    const std::string expected =
        "#1 TestLibrary\n"
        "  InternalFlags = 0\n"
        "  UserFlags = 0\n"
        "  DxFieldCount = 0\n"
        "  Name = \"Pellums\"\n"
        "  AttributeMap = #2 TestAttributeMap\n"
        "  AnimClips = #3 TestClip\n"
        "  AnimClips = #4 TestClip\n"
        "#2 TestAttributeMap\n"
        "  InternalFlags = 0\n"
        "  UserFlags = 0\n"
        "  DxFieldCount = 0\n"
        "  Names = \"arm\"\n"
        "  Names = \"leg\"\n"
        "#3 TestClip\n"
        "  InternalFlags = 0\n"
        "  UserFlags = 0\n"
        "  DxFieldCount = 0\n"
        "  Name = \"walk\"\n"
        "  Duration = 0.5\n"
        "#4 TestClip\n"
        "  InternalFlags = 0\n"
        "  UserFlags = 0\n"
        "  DxFieldCount = 0\n"
        "  Name = \"jump\"\n"
        "  Duration = 1.5\n"
        "  AnimChannels = #5 TestChannel\n"
        "#5 TestChannel\n"
        "  InternalFlags = 0\n"
        "  UserFlags = 0\n"
        "  DxFieldCount = 0\n"
        "  Name = \"x\"\n"
        "  Keys = 0\n"
        "  Keys = 0.25\n";
    EXPECT_EQ(m_out.str(), expected);
}

TEST_F(ObjectFileToolTest, ListsAndExtractsZipMembers)
{
    // Has to match the 'z' * 5000 in the script below, as it is compared with the extracted
    // member.
    const std::string text(5000, 'z');
    // The script stays in single quotes inside because the shell command wraps it in double ones.
    // A member given by ZipInfo is stored by default whatever the archive's own method, so the
    // file holds one deflated and one stored member.
    const std::string script =
        "import zipfile, sys\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    z.writestr('Particles/Fire.xml', 'z' * 5000)\n"
        "    z.writestr(zipfile.ZipInfo('readme.txt'), 'hello')\n";
    ASSERT_EQ(std::system(("python3 -c \"" + script + "\" " + Path("pack.zip")).c_str()), 0);
    ASSERT_EQ(Run({"list", Path("pack.zip")}), 0) << m_err.str();
    std::string listing = m_out.str();
    EXPECT_EQ(listing.rfind("Particles/Fire.xml\t", 0), 0u);
    // The packed size of the deflated member is left out of the check, as it depends on the
    // compressor. The stored member shows 5 for both sizes.
    EXPECT_NE(listing.find("\t5000\nreadme.txt\t5\t5\n"), std::string::npos) << listing;
    // The request differs from the stored name in case and in its slash, and must still find
    // Particles/Fire.xml.
    ASSERT_EQ(Run({"extract", Path("pack.zip"), "particles\\fire.XML", Path("fire.xml")}), 0) << m_err.str();
    EXPECT_EQ(ReadFile(Path("fire.xml")), text);
}

TEST_F(ObjectFileToolTest, BadInputGivesOneLineAndAFailureCode)
{
    WriteFile(Path("garbage"), "not an object file at all");
    WriteFile(Path("bad.xml"), "<qimArchive><qimObjects><NoSuchClass/></qimObjects></qimArchive>");
    WriteFile(Path("empty.zip"), "");
    WriteFile(Path("lib.bin"), LibraryFile());
    // file is the path the message must name, which is not always the input: when the output
    // folder does not exist, it is the output path.
    const struct {
        std::vector<std::string> args;
        std::string file;
    } cases[] = {
        {{"print", Path("missing")}, Path("missing")},
        {{"print", Path("garbage")}, Path("garbage")},
        {{"print", Path("bad.xml")}, Path("bad.xml")},
        {{"convert", Path("garbage"), Path("out.xml")}, Path("garbage")},
        {{"convert", Path("lib.bin"), Path("no/such/folder/out.xml")}, Path("no/such/folder/out.xml")},
        {{"list", Path("garbage")}, Path("garbage")},
        {{"list", Path("empty.zip")}, Path("empty.zip")},
        {{"extract", Path("garbage"), "x", Path("out")}, Path("garbage")},
        {{"print", m_dir.string()}, m_dir.string()},
        {{"list", m_dir.string()}, m_dir.string()},
        {{"convert", m_dir.string(), Path("out.bin")}, m_dir.string()},
        {{"extract", m_dir.string(), "x", Path("out")}, m_dir.string()},
        {{"print", "/dev/zero"}, "/dev/zero"},
    };
    for (const auto& c : cases) {
        // /dev/zero has no end, so that case also needs the tool to give up without reading the
        // whole input.
        EXPECT_EQ(Run(c.args), 1) << c.args[0] << " " << c.file;
        std::string err = m_err.str();
        EXPECT_EQ(err.rfind("qimobj: " + c.file + ": ", 0), 0u) << err;
        // Exactly one line break: a second line of detail would fail as much as a missing one.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // Code 2 stands for a wrong command line, here no command, too few arguments and an unknown
    // command, while 1 is a command that was understood but failed.
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"print"}), 2);
    EXPECT_EQ(Run({"unpack", "a", "b"}), 2);
    EXPECT_NE(m_err.str().find("usage: qimobj"), std::string::npos);
}

TEST_F(ObjectFileToolTest, FailuresSayWhereAndWhat)
{
    // These two tags take 24 characters, so an element that follows directly starts at column 25,
    // and a child after <TestAllValues>, 15 more, at column 40. The GUID error is reported at
    // column 56, just past </Guid>, because a value can only be judged once its text is complete.
    const std::string objects = "<qimArchive><qimObjects>";
    const struct {
        std::string text;
        std::string what;
    } cases[] = {
        {objects + "<NoSuchClass/></qimObjects></qimArchive>", "line 1, column 25: unknown class NoSuchClass"},
        {objects + "\n  <XMemoryStream/></qimObjects></qimArchive>", "line 2, column 3: unknown class XMemoryStream"},
        {objects + "<XXmlObjectIn/></qimObjects></qimArchive>", "line 1, column 25: class XXmlObjectIn is not a data class"},
        {objects + "<TestAllValues><Guid>{x}</Guid></TestAllValues></qimObjects></qimArchive>",
         "line 1, column 56: TestAllValues: field Guid is not a GUID"},
        {objects + "<TestAllValues><Tag/></TestAllValues>", "line 1, column 62: no element found"},  // expat's words
        {objects + "<TestAllValues><a><b/></a></TestAllValues></qimObjects></qimArchive>",
         "line 1, column 43: element b is out of place"},
        {"<qimArchive><qimObjects></qimObject>", "line 1, column 27: mismatched tag"},
    };
    for (const auto& c : cases) {
        WriteFile(Path("bad.xml"), c.text);
        EXPECT_EQ(Run({"print", Path("bad.xml")}), 1);
        // The whole message is compared, so the path, the position and the wording are all fixed
        // by the table.
        EXPECT_EQ(m_err.str(), "qimobj: " + Path("bad.xml") + ": XML object file: " + c.what + "\n");
    }
    // A string that XML cannot hold stops the conversion before anything is written.
    QimPtr<TestAllValues> values = QimNewObject<TestAllValues>();
    // A lone E9 is an accented e in Latin-1, but in UTF-8 it opens a three-byte sequence that
    // never follows here. The binary format can carry the byte, so the file is written that way
    // first.
    values->text = "caf\xE9";
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
    writer->SetStream(stream);
    ASSERT_EQ(writer->WriteObject(values, nullptr), S_OK);
    XStreamBuffer buffer{};
    XStreamStat stat{};
    stream->GetBuffer(&buffer);
    stream->Stat(&stat);
    WriteFile(Path("latin1.bin"), std::string(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize));
    EXPECT_EQ(Run({"convert", Path("latin1.bin"), Path("latin1.xml")}), 1);
    // The input was read without trouble, so the message names the file that could not be made.
    EXPECT_EQ(m_err.str(), "qimobj: " + Path("latin1.xml") + ": cannot be made: field Text holds bytes that are not UTF-8 text\n");
    EXPECT_FALSE(std::filesystem::exists(Path("latin1.xml")));
}

// Graph sets, the top of resource bundles, convert and print like containers; the file is the
// object-file fuzzer's graph-set seed (a set holding a library twice and a null graph).
class GraphSetToolTest : public ObjectFileToolTest {
protected:
    void QueueTestClasses() override
    {
        // The set holds a library of the base fixture's test classes, so those are registered as
        // well.
        ObjectFileToolTest::QueueTestClasses();
        QimClass::QueueRegistration(XGraphSet::GetClassObject());
    }
};

TEST_F(GraphSetToolTest, ConvertsAndPrintsAGraphSet)
{
    // The path starts from this source file, so the test does not depend on the working directory.
    const std::string binary =
        ReadFile(std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus/load_object_from_memory/library_set");
    // ReadFile gives an empty string for a missing file; stopping here keeps that apart from a
    // failure of the tool.
    ASSERT_FALSE(binary.empty());
    WriteFile(Path("set.bdl"), binary);
    ASSERT_EQ(Run({"convert", Path("set.bdl"), Path("set.xml")}), 0) << m_err.str();
    std::string xml = ReadFile(Path("set.xml"));
    EXPECT_NE(xml.find("<XGraphSet id='id-0'>\n      <Type>{39BDE95C-E122-4F19-A266-D72A21D73D62}</Type>\n"
                       "      <Graph href='id-1'/>\n      <Name>Anims</Name>\n"),
              std::string::npos);
    ASSERT_EQ(Run({"convert", Path("set.xml"), Path("again.bdl")}), 0) << m_err.str();
    // The library is referenced twice, so equal bytes also show that it came back as one shared
    // object and not as two copies.
    EXPECT_EQ(ReadFile(Path("again.bdl")), binary);
    ASSERT_EQ(Run({"print", Path("set.bdl")}), 0) << m_err.str();
    // Each entry prints as Type, Graph and Name. The first and third both point to #2, and the
    // library is listed once. Since "#2 TestLibrary" must follow the third name directly, the
    // prefix also proves that there are three entries and no more.
    EXPECT_EQ(m_out.str().rfind("#1 XGraphSet\n"
                                "  Type = {39BDE95C-E122-4F19-A266-D72A21D73D62}\n"
                                "  Graph = #2 TestLibrary\n"
                                "  Name = \"Anims\"\n"
                                "  Type = {E4DBE66A-86FA-456B-A73F-F9130E12DFEB}\n"
                                "  Graph = null\n"
                                "  Name = \"none\"\n"
                                "  Type = {39BDE95C-E122-4F19-A266-D72A21D73D62}\n"
                                "  Graph = #2 TestLibrary\n"
                                "  Name = \"Again\"\n"
                                "#2 TestLibrary\n",
                                0),
              0u)
        << m_out.str();
}

}  // namespace
