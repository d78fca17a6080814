// The object-file fuzzer's seeds of the game's data classes (a set-up, a profile, a scheme)
// load as their classes; the corpus replay checks them as the fuzzer does.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/game/data/GameDataTest.h"

namespace {

const std::filesystem::path kCorpus =
    std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/load_object_from_memory";

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class GameDataSeedFilesTest : public GameDataTest {};

TEST_F(GameDataSeedFilesTest, LoadAsTheirClasses)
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
        EXPECT_EQ(root->GetClass(), cls);
    }
}

}  // namespace
