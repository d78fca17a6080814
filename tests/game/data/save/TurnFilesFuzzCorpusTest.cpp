// Replays the turn-file fuzzer's corpus: every input is checked as the fuzzer checks it.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/data/save/SaveData.h"
#include "tests/game/data/save/TurnFilesFuzzInput.h"
#include "tests/game/data/setup/GameDataManTest.h"

namespace {

// Built from the path of this source file, so the working directory does not matter, but the
// source tree must be present at run time.
const std::filesystem::path kCorpus =
    std::filesystem::path(__FILE__).parent_path() / "../../../../fuzz/corpus/turn_files";

class TurnFilesFuzzCorpusTest : public GameDataManTest {};

TEST_F(TurnFilesFuzzCorpusTest, EveryInputLoadsWholeFilesOnly)
{
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        // A broken expectation aborts the whole test process rather than failing one case.
        RunTurnFilesFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // Lets the engine run on after each load, before the next input arrives.
        Tick();
        ++inputs;
    }
    // Keeps an empty corpus folder from passing.
    EXPECT_GE(inputs, 5u);
}

}  // namespace
