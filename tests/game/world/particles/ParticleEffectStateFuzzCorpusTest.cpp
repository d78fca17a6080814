// Replays the particle-effect-state fuzzer's corpus: every block is refused or runs cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/game/world/particles/ParticleEffectStateFuzzInput.h"
#include "tests/game/world/particles/ParticleFxTest.h"

namespace {

// The path is built from this source file's own, four folders up to the root, so it does not
// depend on the working directory.
const std::filesystem::path kCorpus =
    std::filesystem::path(__FILE__).parent_path() / "../../../../fuzz/corpus/particle_effect_state";

using ParticleEffectStateFuzzCorpusTest = ParticleFxTest;

TEST_F(ParticleEffectStateFuzzCorpusTest, EveryBlockIsRefusedOrRunsCleanly)
{
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        RunParticleEffectStateFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // The least count keeps an empty corpus folder from passing as a success; a missing folder
    // already throws in the iterator.
    EXPECT_GE(inputs, 6u);
}

}  // namespace
