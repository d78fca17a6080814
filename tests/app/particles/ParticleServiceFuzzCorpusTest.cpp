// Replays the particle-service fuzzer's corpus: every input runs as the fuzzer runs it.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/app/particles/ParticleServiceFuzzInput.h"
#include "tests/app/resources/ResourceTest.h"

namespace {

// Finds the corpus folder from this source file's own path and passes the bytes of each entry,
// read in binary mode, to RunParticleServiceFuzzInput, which aborts the process when an
// expectation breaks.
const std::filesystem::path kCorpus =
    std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/particle_service";

using ParticleServiceFuzzCorpusTest = ResourceTest;

TEST_F(ParticleServiceFuzzCorpusTest, EveryInputRunsCleanly)
{
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        RunParticleServiceFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // An empty folder would run nothing and pass, so a minimum number of inputs is required.
    EXPECT_GE(inputs, 3u);
}

}  // namespace
