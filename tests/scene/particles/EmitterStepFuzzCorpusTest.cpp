// Replays the emitter-step fuzzer's corpus: every input is stepped as the fuzzer steps it.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/scene/SceneTest.h"
#include "tests/scene/particles/EmitterStepFuzzInput.h"

namespace {

// Built from this source file's own path, three folders up to the root, so an absolute __FILE__
// makes the working directory irrelevant.
const std::filesystem::path kCorpus =
    std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/emitter_step";

}  // namespace

class EmitterStepFuzzCorpusTest : public SceneTest {};

TEST_F(EmitterStepFuzzCorpusTest, EveryInputStepsCleanly)
{
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        // A broken expectation aborts the whole test program, not just this test.
        RunEmitterStepFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // Keeps an empty folder from passing unnoticed.
    EXPECT_GE(inputs, 3u);
}
