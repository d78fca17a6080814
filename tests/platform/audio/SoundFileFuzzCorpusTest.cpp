// Replays the sound-file fuzzer's corpus: every input opens and reads or is refused cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/platform/audio/SoundFileFuzzInput.h"

namespace {

// The path is built from __FILE__, so the corpus is read from the source tree and needs no copying
// beside the test binary.
const std::filesystem::path kCorpus = std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/sound_file";

TEST(SoundFileFuzzCorpus, EveryInputReadsOrIsRefusedCleanly)
{
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        RunSoundFileFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // An empty folder would run the loop zero times and pass, so six inputs are demanded at least;
    // more may be added freely.
    EXPECT_GE(inputs, 6u);
}

}  // namespace
