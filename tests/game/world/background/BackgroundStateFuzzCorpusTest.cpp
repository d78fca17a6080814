// Replays the background-state fuzzer's corpus: every input is checked as the fuzzer checks it.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "tests/game/world/background/BackgroundStateFuzzInput.h"
#include "tests/game/world/mesh/BaseMeshTest.h"

namespace {

const std::filesystem::path kCorpus =
    std::filesystem::path(__FILE__).parent_path() / "../../../../fuzz/corpus/background_state";

class BackgroundStateFuzzCorpusTest : public BaseMeshTest {
protected:
    void SetUp() override
    {
        BaseMeshTest::SetUp();
        m_store.emplace();
        m_store->Init();
        // RunBackgroundStateFuzzInput aborts unless the scenery loads, so the theme set here has
        // to name a model that the base fixture provides.
        m_store->GetGameData()->SetThemeName(XString("Sport"));
    }
    void TearDown() override
    {
        // The store goes before the base fixture's tear-down, the reverse of the order in SetUp.
        m_store.reset();
        BaseMeshTest::TearDown();
    }
    std::optional<GameDataMan> m_store;
};

TEST_F(BackgroundStateFuzzCorpusTest, EveryBlockRestoresCleanly)
{
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        RunBackgroundStateFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // Without this floor an empty directory would pass with nothing replayed; a missing one makes
    // the iterator throw.
    EXPECT_GE(inputs, 10u);
}

}  // namespace
