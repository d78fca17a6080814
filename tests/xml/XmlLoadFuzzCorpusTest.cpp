// Replays the XML object file fuzzer's corpus: every input is checked as the fuzzer checks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestEngine.h"
#include "XMemoryStream.h"
#include "XXmlObjectIn.h"
#include "XmlLoadFuzzInput.h"

namespace {

// Loads corpus files from disk and feeds them to the XML reader, first through the fuzzer's own
// check and then, for two named seeds, through a plain load that has to succeed. The directory is
// derived from __FILE__, so the source tree must be reachable under that path when the tests run.
const std::filesystem::path kCorpus =
    std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus/xml_object_in";

class XmlLoadFuzzCorpusTest : public EngineTest {
protected:
    void QueueTestClasses() override { QueueXmlLoadFuzzClasses(); }
};

TEST_F(XmlLoadFuzzCorpusTest, EveryInputReadsOrFailsCleanly)
{
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        // A broken rule ends in abort here, which stops the test program instead of recording a
        // failure.
        RunXmlLoadFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // Without a lower bound an empty directory would pass with nothing checked.
    EXPECT_GE(inputs, 4u);
}

TEST_F(XmlLoadFuzzCorpusTest, SeedDocumentsRead)
{
    for (const char* name : {"library", "header_and_attributes"}) {
        SCOPED_TRACE(name);
        QimPtr<XMemoryStream> stream;
        {
            std::ifstream in(kCorpus / name, std::ios::binary);
            std::string bytes(std::istreambuf_iterator<char>(in), {});
            // bytes is gone before ReadObject runs, so the stream must hold its own copy.
            stream = XMemoryStream::CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
        }
        QimPtr<XXmlObjectIn> reader = QimNewObject<XXmlObjectIn>();
        reader->SetStream(stream);
        QimPtr<IXSerializable> root;
        // The fuzz check also accepts a refusal, so only this shows that the seeds really load.
        EXPECT_EQ(reader->ReadObject(root.Receive(), nullptr), S_OK);
        EXPECT_TRUE(root);
    }
}

}  // namespace
