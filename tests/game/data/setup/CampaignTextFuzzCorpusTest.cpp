// Replays the campaign-text fuzzer's corpus: every input sets up every entry as the fuzzer checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/game/GameTestTasks.h"
#include "tests/game/data/setup/CampaignTextFuzzInput.h"

namespace {

// The path is built from this source file's own path as the compiler saw it, so the test reads the
// corpus in the source tree and needs that tree at run time.
const std::filesystem::path kCorpus =
    std::filesystem::path(__FILE__).parent_path() / "../../../../fuzz/corpus/campaign_text";

using CampaignTextFuzzCorpusTest = GameTest;

TEST_F(CampaignTextFuzzCorpusTest, EveryInputSetsUpEveryEntry)
{
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        RunCampaignTextFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // An emptied corpus folder would let the loop finish without checking anything; the floor of
    // five turns that into a failure.
    EXPECT_GE(inputs, 5u);
}

}  // namespace
