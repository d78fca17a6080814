/*
 * Sends small object graphs through the validating output and input streams and checks the compact
 * file byte by byte. The fixture's Write puts a graph into a scripted stream and returns the
 * bytes, and its Read turns those bytes, or just the first n of them, back into a root. Both sides
 * are given the same kMap, since the file counts its objects by class position in that map.
 */
#include "src/core/serial/XValidatingObjectStreams.h"

#include <gtest/gtest.h>

#include "src/core/text/XMemoryStream.h"
#include "tests/core/serial/BinaryObjectFileBuilder.h"
#include "tests/core/text/StreamDoubles.h"
#include "tests/support/BinaryTestClasses.h"
#include "tests/support/TestEngine.h"

using namespace filebytes;
using namespace std::string_literals;

namespace {

// Positions 0 to 4.
const GUID* const kMap[] = {&CLSID_TestChannel, &CLSID_TestPair, &CLSID_TestClip, &CLSID_TestAttributeMap,
                            &CLSID_TestAllValues, nullptr};

class ValidatingStreamsTest : public EngineTest {
protected:
    void QueueTestClasses() override { QueueBinaryTestClasses(); }

    // The result of the write must equal expected; the bytes that reached the stream are returned
    // either way.
    static std::string Write(IXSerializable* pRoot, HRESULT expected = S_OK)
    {
        QimPtr<ScriptedStream> stream = ScriptedStream::Create();
        QimPtr<XValidatingObjectOutputStream> writer = QimNewObject<XValidatingObjectOutputStream>();
        writer->SetMap(kMap);
        EXPECT_EQ(writer->SetStream(stream), S_OK);
        EXPECT_EQ(writer->WriteObject(pRoot, nullptr), expected);
        return stream->Written();
    }

    // The root read from the first n bytes of the file (all of it by default), and the result.
    static QimPtr<IXSerializable> Read(const std::string& file, HRESULT* pResult = nullptr, size_t n = std::string::npos)
    {
        n = std::min(n, file.size());
        QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(file.data(), static_cast<uint32_t>(n));
        QimPtr<XValidatingObjectInputStream> reader = QimNewObject<XValidatingObjectInputStream>();
        reader->SetMap(kMap);
        EXPECT_EQ(reader->SetStream(stream), S_OK);
        QimPtr<IXSerializable> root;
        HRESULT hr = reader->ReadObject(root.Receive(), nullptr);
        // Without pResult a failed read fails the test here; with it the caller judges the code.
        if (pResult)
            *pResult = hr;
        else
            EXPECT_EQ(hr, S_OK);
        return root;
    }
};

TEST_F(ValidatingStreamsTest, CountsByMapPositionEncodeAsGroups)
{
    // Counts 0, 2, 0, 0, 1: two pairs and one object of every value kind.
    QimPtr<TestPair> root = QimNewObject<TestPair>();
    QimPtr<TestPair> second = QimNewObject<TestPair>();
    QimPtr<TestAllValues> values = QimNewObject<TestAllValues>();
    root->label = "b";
    second->label = "a";
    root->first.Set(second);
    second->first.Set(values);
    std::string file = Write(root);
    ASSERT_GE(file.size(), 9u);
    EXPECT_EQ(file.substr(0, 2), "\xD1\x00"s);
    // The first byte is the length of the rest, 6. A group is then the positions to skip, the
    // number of counts, and the counts: 01 01 02 skips position 0 and gives two pairs at 1, 02 01
    // 01 skips 2 and 3 and gives one object at 4.
    EXPECT_EQ(file.substr(2, 7), "\x06\x01\x01\x02\x02\x01\x01"s);
    // Three strings "", "b", "a" by index; texts in strcmp order: "", "a", "b".
    EXPECT_EQ(file.substr(9, 4 + 6 + 5), U32(3) + U16(0) + U16(3) + U16(1) + std::string("\0a\0b\0", 5));

    QimPtr<IXSerializable> read = Read(file);
    ASSERT_TRUE(read);
    auto* r = static_cast<TestPair*>(read.get());
    EXPECT_EQ(r->label, "b");
    auto* s = static_cast<TestPair*>(r->first.Get());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->label, "a");
    ASSERT_TRUE(s->first.Get());
    EXPECT_EQ(s->first.Get()->GetClass(), TestAllValues::GetClassObject());
}

TEST_F(ValidatingStreamsTest, NoObjectsGiveAnEmptyTypeChunk)
{
    std::string file = Write(nullptr);
    EXPECT_EQ(file, "\xD1\x00\x00"s + U32(1) + U16(0) + std::string(1, '\0'));
    EXPECT_FALSE(Read(file));
}

TEST_F(ValidatingStreamsTest, MoreThan255ObjectsOfAClassAreRefused)
{
    std::vector<QimPtr<TestPair>> chain(256);
    for (auto& p : chain) p = QimNewObject<TestPair>();
    for (size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->first.Set(chain[i + 1]);
    Write(chain[0], E_FAIL);
    // A count takes one byte, so FF is the highest. The link from the 255th pair must be cleared
    // too, or the writer would still reach the 256th.
    chain.pop_back();
    chain.back()->first.Set(nullptr);
    EXPECT_EQ(Write(chain[0]).substr(2, 4), "\x03\x01\x01\xFF"s);
}

TEST_F(ValidatingStreamsTest, ClassOutsideTheMapAndARootNotFirstAreRefused)
{
    QimPtr<TestLibrary> library = QimNewObject<TestLibrary>();
    Write(library, E_FAIL);
    // The root is the value object at position 4, but a pair (position 1) has objects too.
    QimPtr<TestAllValues> values = QimNewObject<TestAllValues>();
    QimPtr<TestPair> pair = QimNewObject<TestPair>();
    values->other.Set(pair);
    // Counts are listed by rising map position, so the pair would come ahead of the value object
    // and the root could not be first.
    Write(values, E_FAIL);
}

TEST_F(ValidatingStreamsTest, CorruptCompactFilesAreRefused)
{
    QimPtr<TestPair> root = QimNewObject<TestPair>();
    root->label = "x";
    std::string good = Write(root);  // D1 00 | 03 01 01 01 | strings | object
    ASSERT_TRUE(Read(good));
    // The string count is at byte 6, the two string offsets are at 10 and 12, the texts at 14 and
    // the object at 17. Offset 2 at byte 12 therefore points at the terminator of "x" and not at
    // the start of a text.
    const struct {
        const char* name;
        size_t at;
        char value;
    } cases[] = {
        {"magic", 0, '\xD2'},
        {"second header byte", 1, 1},
        {"group past the chunk", 4, 5},
        {"position past the map", 3, 9},
        {"string offset inside a text", 12, 2},
        {"container tag", 17, 'X'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = good;
        file[c.at] = c.value;
        HRESULT hr = S_OK;
        EXPECT_FALSE(Read(file, &hr));
        EXPECT_LT(hr, 0);
    }
    for (size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        HRESULT hr = S_OK;
        EXPECT_FALSE(Read(good, &hr, n));
        EXPECT_LT(hr, 0);
    }
    // Only root is still alive, so the failed reads have released the pairs they created.
    EXPECT_EQ(TestPair::GetClassObject()->GetLiveCount(), 1u);
}

}  // namespace
