// The names of new creatures: the entry a draw picks from the comma list (the entry after the
// last comma never, an empty entry "Mr Blank", a list without commas its one name), and the
// cache that reads the text once.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/actors/RandomPellumName.h"

namespace {

struct PickCase {
    const char* pText;
    uint32_t draw;
    const char* pName;
};
const PickCase kPickCases[] = {
    {"Ann,Bob,Cid,", 0, "Ann"},   {"Ann,Bob,Cid,", 1, "Bob"},   {"Ann,Bob,Cid,", 2, "Cid"},
    {"Ann,Bob,Cid,", 3, "Ann"},   {"Ann,Bob,Cid,", 5, "Cid"},   {"Ann,,Cid,", 1, "Mr Blank"},
    {"Ann,,Cid,", 2, "Cid"},      {"Ann,Bob,Cid", 2, "Ann"},    {"Solo", 7, "Solo"},
    {"", 3, "Mr Blank"},          {",", 0, "Mr Blank"},         {"Ann,Bob", UINT_MAX, "Ann"},
};

TEST(RandomPellumNameTest, TheDrawPicksAnEntryModuloTheCommas)
{
    for (const PickCase& c : kPickCases) {
        uint32_t commas = 0;
        for (const char* p = c.pText; *p; ++p) commas += *p == ',';
        EXPECT_STREQ(PickPellumName(c.pText, commas, c.draw).c_str(), c.pName) << c.pText << " " << c.draw;
    }
}

// Three names each followed by a comma give only those three, whatever the draw.
TEST(RandomPellumNameTest, ThreeNamesEachFollowedByACommaGiveOnlyThoseThree)
{
    for (uint32_t draw = 0; draw < 300; draw += 7) {
        const std::string name = PickPellumName("Ann,Bob,Cid,", 3, draw).c_str();
        EXPECT_TRUE(name == "Ann" || name == "Bob" || name == "Cid") << draw;
    }
}

int s_nDraws = 0;
int CountingDraw() { return ++s_nDraws; }

// Without a text service the cache stays empty, so each name reads again and is "Mr Blank".
TEST(RandomPellumNameTest, WithoutATextEveryNameIsMrBlankFromTheInjectedDraw)
{
    ForgetRandomPellumNames();
    SetRandomNameDraw(&CountingDraw);
    s_nDraws = 0;
    EXPECT_STREQ(GetRandomPellumName().c_str(), "Mr Blank");
    EXPECT_STREQ(GetRandomPellumName().c_str(), "Mr Blank");
    EXPECT_EQ(s_nDraws, 2);
    SetRandomNameDraw(nullptr);
}

}  // namespace
