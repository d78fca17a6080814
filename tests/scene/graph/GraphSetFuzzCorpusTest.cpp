// Replays the graph-set fuzzer's corpus: every input is checked as the fuzzer checks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "GraphSetFuzzInput.h"
#include "ObjectFileLoading.h"
#include "TestEngine.h"
#include "XGraphSet.h"

namespace {

// Built from this source file's own path, so an absolute __FILE__ finds the corpus from any
// working directory.
const std::filesystem::path kCorpus = std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/graph_set_file";

std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class GraphSetFuzzCorpusTest : public EngineTest {
protected:
    void QueueTestClasses() override { QueueGraphSetFuzzClasses(); }
};

TEST_F(GraphSetFuzzCorpusTest, EveryInputLoadsOrFailsCleanly)
{
    size_t inputs = 0;
    // The directory's order is unspecified, so no input may depend on an earlier one.
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::string bytes = ReadFile(entry.path());
        SCOPED_TRACE(entry.path().filename().string());
        RunGraphSetFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // Without a minimum, an empty corpus directory would pass with nothing checked. The two seeds
    // named below already reach it.
    EXPECT_GE(inputs, 2u);
}

TEST_F(GraphSetFuzzCorpusTest, SeedFilesLoadAsGraphSets)
{
    for (const char* name : {"library_set", "self_set"}) {
        SCOPED_TRACE(name);
        std::string bytes = ReadFile(kCorpus / name);
        // Tells a missing seed file apart from one that fails to load.
        ASSERT_FALSE(bytes.empty());
        QimPtr<IXSerializable> root;
        ASSERT_EQ(LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), root.Receive()), S_OK);
        EXPECT_EQ(root->GetClass(), XGraphSet::GetClassObject());
        // Goes down through IXGraphSet, which relies on the class compared just above.
        auto* set = static_cast<XGraphSet*>(static_cast<IXGraphSet*>(root.get()));
        EXPECT_GE(set->GetGraphCount(), 1u);
        while (set->GetGraphCount()) set->RemoveGraphAt(0);  // the self-holding seed's cycle
    }
}

}  // namespace
