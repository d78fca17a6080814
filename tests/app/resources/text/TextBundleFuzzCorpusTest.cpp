// Replays the text bundle fuzzer's corpus: every input is checked as the fuzzer checks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/app/resources/ResourceTest.h"
#include "tests/app/resources/text/TextBundleFuzzInput.h"

namespace {

// The path starts from this source file's own location and climbs four directories, so the corpus
// is found whatever the working directory is.
const std::filesystem::path kCorpus = std::filesystem::path(__FILE__).parent_path() / "../../../../fuzz/corpus/text_bundle";

class TextBundleFuzzCorpusTest : public ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        // The pool is sized before Initialise, and to the same constant that
        // RunTextBundleFuzzInput compares the free instances with at its end; another size here
        // would abort on every input.
        ASSERT_EQ(grm->SetPoolSize(kResourceText, kTextBundleFuzzPool), S_OK);
        cull = NewCullSort();
        ASSERT_EQ(grm->Initialise(cull), S_OK);
    }
    void TearDown() override
    {
        grm->Shutdown();
        cull = nullptr;
        ResourceTest::TearDown();
    }
    QimPtr<IXCullSortAction> cull;
};

TEST_F(TextBundleFuzzCorpusTest, EveryInputLoadsOrFailsCleanly)
{
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        RunTextBundleFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // Without a lower bound, an empty corpus directory would let the test pass with nothing
    // replayed.
    EXPECT_GE(inputs, 5u);
}

}  // namespace
