// Replays the set-up file fuzzer's corpus: every input is checked as the fuzzer checks it.
#include <gtest/gtest.h>

#include "tests/fuzz/FuzzCorpusTest.h"
#include "tests/fuzz/GameDataFileFuzzInput.h"

namespace {

using GameDataFileFuzzCorpusTest = FuzzCorpusTest;

TEST_F(GameDataFileFuzzCorpusTest, EveryInputLoadsOrIsRefused)
{
    // Replay returns how many files it ran, so the bound makes a corpus that has shrunk below six
    // inputs fail instead of passing with little checked.
    EXPECT_GE(Replay("game_data_file", RunGameDataFileFuzzInput), 6u);
}

TEST_F(GameDataFileFuzzCorpusTest, TheSeedsArePlayableOrRefusedByTheirRules)
{
    // The flag is the result expected from the input function: true when the store takes the file,
    // as for the first two seeds, false when it refuses.
    const std::pair<const char*, bool> seeds[] = {
        {"default_setup", true}, {"allied_level", true},  {"bad_control", false}, {"level_path", false},
        {"unknown_theme", false}, {"short_scheme", false}, {"truncated", false},  {"empty", false}};
    for (auto [name, playable] : seeds) {
        const std::string bytes = ReadFile(Corpus("game_data_file") / name);
        EXPECT_EQ(RunGameDataFileFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), playable) << name;
    }
}

}  // namespace
