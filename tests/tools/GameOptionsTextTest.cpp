// The shipped "GameOptions.txt" passes the tuning-archive tool's checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/data/setup/GameDataMan.h"
#include "game/framework/TuningArchive.h"
#include "tools/TuningPackTool.h"

namespace {

TEST(GameOptionsText, TheShippedTextPassesTheLint)
{
    const std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path() / "../../content/tuning/GameOptions.txt";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string text(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(FindTuningFile("GameOptions.txt"), 37);
    EXPECT_EQ(LintTuningText(37, text), std::vector<std::string>{});
    EXPECT_NE(text.find("Teams = 2\n"), std::string::npos);
    EXPECT_NE(text.find("Pellums = 8\n"), std::string::npos);
    // The boot's compiled default when the archive cannot be read is the shipped value.
    EXPECT_NE(text.find("\nFrontend = " + std::to_string(GameDataMan::kShippedFrontend) + "\n"), std::string::npos);
    // The tool does catch a faulty line in this slot.
    EXPECT_EQ(LintTuningText(37, text + "Teams=3\n").size(), 1u);
}

}  // namespace
