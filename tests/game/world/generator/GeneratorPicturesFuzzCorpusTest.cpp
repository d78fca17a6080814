// Replays the generator-pictures fuzzer's corpus: every input is painted as the fuzzer paints it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/game/data/setup/GameDataManTest.h"
#include "tests/game/world/generator/GeneratorPicturesFuzzInput.h"

namespace {

// Hands the raw bytes of each file in the corpus directory, located relative to this source file's
// path, to the shared fuzz routine. That routine aborts on a failed check, so one bad input ends
// the whole test process.
const std::filesystem::path kCorpus =
    std::filesystem::path(__FILE__).parent_path() / "../../../../fuzz/corpus/generator_pictures";

using GeneratorPicturesFuzzCorpusTest = GameDataManTest;

TEST_F(GeneratorPicturesFuzzCorpusTest, EveryPictureFileIsPaintedCleanly)
{
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        RunGeneratorPicturesFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // Without a minimum count, an empty directory would skip the loop and pass.
    EXPECT_GE(inputs, 6u);
}

}  // namespace
