// Replays the object-file fuzzer's corpus: every input is checked as the fuzzer checks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ObjectFileLoading.h"
#include "ObjectLoadFuzzInput.h"
#include "TestEngine.h"

namespace {

// Built from this source file's own path, so the corpus is found through the source tree and not
// through the folder the test is started in.
const std::filesystem::path kCorpus =
    std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/load_object_from_memory";

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ObjectLoadFuzzCorpusTest : public EngineTest {
protected:
    void QueueTestClasses() override { QueueObjectLoadFuzzClasses(); }
};

TEST_F(ObjectLoadFuzzCorpusTest, EveryInputLoadsOrFailsCleanly)
{
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::string bytes = ReadFile(entry.path());
        SCOPED_TRACE(entry.path().filename().string());
        RunObjectLoadFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // An empty folder would make the loop pass without checking anything. Four is the number of
    // seed files named in the next test.
    EXPECT_GE(inputs, 4u);
}

TEST_F(ObjectLoadFuzzCorpusTest, SeedFilesLoad)
{
    for (const char* name : {"worked_example", "no_objects", "version_one", "full_library"}) {
        SCOPED_TRACE(name);
        std::string bytes = ReadFile(kCorpus / name);
        // ReadFile returns an empty string when a file cannot be opened, so this tells a missing
        // seed apart from one that fails to load.
        ASSERT_FALSE(bytes.empty());
        QimPtr<IXSerializable> root;
        EXPECT_EQ(LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), root.Receive()), S_OK);
    }
}

}  // namespace
