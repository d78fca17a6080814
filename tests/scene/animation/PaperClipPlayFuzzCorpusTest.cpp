// Replays the cut-out playing fuzzer's corpus: every input is played as the fuzzer plays it.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/scene/SceneTest.h"
#include "tests/scene/animation/PaperClipPlayFuzzInput.h"

namespace {

const std::filesystem::path kCorpus = std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/paper_clip_play";

}  // namespace

// Every class initialised first, as the fuzz target has them.
class PaperClipPlayFuzzCorpusTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_EQ(QimClass::InitialiseAll(), S_OK);
    }
};

TEST_F(PaperClipPlayFuzzCorpusTest, EveryInputPlaysCleanly)
{
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        RunPaperClipPlayFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    EXPECT_GE(inputs, 3u);
}
