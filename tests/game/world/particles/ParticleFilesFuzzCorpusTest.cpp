// Replays the particle-files fuzzer's corpus: every text is read within its bounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/game/GameTestTasks.h"
#include "tests/game/world/particles/ParticleFilesFuzzInput.h"

namespace {

// Four folders up from this source file is the root, which holds the fuzz folder.
const std::filesystem::path kCorpus =
    std::filesystem::path(__FILE__).parent_path() / "../../../../fuzz/corpus/particle_files";

using ParticleFilesFuzzCorpusTest = GameTest;

// The plain game fixture is enough here, because the texts are parsed from memory and need no
// particle folder.
TEST_F(ParticleFilesFuzzCorpusTest, EveryTextIsReadWithinItsBounds)
{
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        RunParticleFilesFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // Without a least count, an empty folder would pass with nothing read.
    EXPECT_GE(inputs, 6u);
}

}  // namespace
