#include "platform/PellumsFlags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadmeText()
{
    std::ifstream in(std::string(QIM_SOURCE_DIR) + "/README.md");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The README's command-line list repeats every flag --help prints, as "- `FORM`: meaning", so a
// new flag cannot be left out of it.
TEST(PellumsFlags, EveryFlagIsListedInTheReadme)
{
    const std::string readme = ReadmeText();
    ASSERT_FALSE(readme.empty());
    for (const PellumsFlag& flag : kPellumsFlags)
        EXPECT_NE(readme.find("\n- `" + PellumsFlagForm(flag) + "`: "), std::string::npos) << PellumsFlagForm(flag);
}

// The list, written out by hand: the usage line, then each flag's form padded to 18 columns.
TEST(PellumsFlags, TheListGivesEachFlagItsLine)
{
    const std::string list = PellumsFlagList();
    EXPECT_EQ(list.substr(0, list.find('\n') + 1),
              "usage: pellums [--help] [--headless] [--frames N] [--fake-clock MS] [--data DIR] [--particle-viewer] "
              "[--net-device N] [--net-probe N] [--screen NAME]\n");
    for (const char* line : {"\n  --help            print the flags with their meaning and exit\n",
                             "\n  --frames N        stop after N frames (a headless run stops after 120 by default)\n",
                             "\n  --particle-viewer start the effect authors' particle viewer beside the game\n",
                             "\n  --net-probe N     look for local network games hosted at 127.0.0.N (1 to 254; may be given "
                             "again)\n"})
        EXPECT_NE(list.find(line), std::string::npos) << line << list;
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 1 + static_cast<long>(std::size(kPellumsFlags)));
}

}  // namespace
