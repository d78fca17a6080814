// The shipped campaign texts pass the tuning-archive tool's checks and give every key one
// value for each of the 35 entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "game/framework/TuningArchive.h"
#include "tools/TuningPackTool.h"

namespace {

// Guards the shape of both shipped files: 17 distinct keys with 35 values apiece, so 595 value
// lines in each.
TEST(CampaignTexts, BothFilesLintCleanWithThirtyFiveValuesPerKey)
{
    for (const char* name : {"Challenges_2.txt", "Challenges_DLC.txt"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / "../../content/tuning" / name;
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const std::string text(std::istreambuf_iterator<char>(in), {});
        const int32_t slot = FindTuningFile(name);
        // Fatal because the slot is cast to unsigned below, where a negative one would turn into a
        // huge index.
        ASSERT_GE(slot, 0);
        EXPECT_EQ(LintTuningText(static_cast<unsigned>(slot), text), std::vector<std::string>{});
        std::map<std::string, int> counts;
        std::istringstream lines(text);
        // The key is the text before the first " = ". A line lacking that separator counts whole,
        // as an extra key, and breaks the total of 17.
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] != '/') ++counts[line.substr(0, line.find(" = "))];
        EXPECT_EQ(counts.size(), 17u);
        for (const auto& [key, count] : counts) EXPECT_EQ(count, 35) << key;
    }
    EXPECT_EQ(FindTuningFile("Challenges_2.txt"), 44);
    EXPECT_EQ(FindTuningFile("Challenges_DLC.txt"), 72);
}

}  // namespace
