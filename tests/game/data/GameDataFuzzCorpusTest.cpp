// Replays the game-data object-file fuzzer's corpus: every input is checked as the fuzzer
// checks it, and the seed files (a set-up, a profile, a scheme) load.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "GameDataTest.h"
#include "ObjectLoadFuzzInput.h"

namespace {

// Starts from this source file's path and climbs three directories, so the source tree has to be
// present when the test runs.
const std::filesystem::path kCorpus =
    std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/game_data_file";

// Binary mode keeps the bytes as they are on every platform. A file that can't be opened gives an
// empty string, not an error.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class GameDataFuzzCorpusTest : public GameDataTest {};

TEST_F(GameDataFuzzCorpusTest, EveryInputLoadsOrFailsCleanly)
{
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::string bytes = ReadFile(entry.path());
        // Names the input in failure messages, since one test covers the whole directory.
        SCOPED_TRACE(entry.path().filename().string());
        RunObjectLoadFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), GetGameDataClasses());
        ++inputs;
    }
    // There are three seed files, so an emptied corpus can't pass as a loop with nothing to do.
    EXPECT_GE(inputs, 3u);
}

TEST_F(GameDataFuzzCorpusTest, SeedFilesLoadAsTheirClasses)
{
    const std::pair<const char*, QimClass*> seeds[] = {{"game_data", GameData::GetClassObject()},
                                                       {"save_game", SaveGameData::GetClassObject()},
                                                       {"scheme", SchemeData::GetClassObject()}};
    for (auto [name, cls] : seeds) {
        SCOPED_TRACE(name);
        std::string bytes = ReadFile(kCorpus / name);
        QimPtr<IXSerializable> root;
        ASSERT_EQ(ReadBinary(bytes, root.Receive()), S_OK);
        ASSERT_TRUE(root);
        // Loading is not enough: a seed must also have the expected class as its root.
        EXPECT_EQ(root->GetClass(), cls);
    }
}

}  // namespace
