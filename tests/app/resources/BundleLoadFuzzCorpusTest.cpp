// Replays the bundle fuzzer's corpus: every input is checked as the fuzzer checks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/app/resources/BundleLoadFuzzInput.h"
#include "tests/app/resources/ResourceTest.h"

namespace {

// Built from this source file's own path, three directories up to the root, so the test does not
// depend on the working directory as long as __FILE__ is absolute.
const std::filesystem::path kCorpus = std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/bundle_load";

class BundleLoadFuzzCorpusTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        // Gives mesh descriptors in the corpus slots to be instantiated from.
        ASSERT_EQ(grm->SetPoolSize(kResourceMesh, 4), S_OK);
    }
};

TEST_F(BundleLoadFuzzCorpusTest, EveryInputLoadsOrFailsCleanly)
{
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        RunBundleLoadFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // Guards against a nearly empty corpus directory, which would otherwise pass without checking
    // anything.
    EXPECT_GE(inputs, 5u);
}

}  // namespace
