// The window-tree comparison of the front-end roads: the listing of two trees' difference, and
// a tree that differs from the kept one, or has none kept, failing the test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/frames/WindowTree.h"

namespace {

TEST(WindowTree, TheDifferenceListsCommonRemovedAndAddedLinesInOrder)
{
    const struct {
        const char* pKept;
        const char* pShown;
        const char* pListing;
    } cases[] = {
        {"a\nb\n", "a\nb\n", ""},
        {"a\nb\nc\n", "a\nx\nc\n", "  a\n- b\n+ x\n  c\n"},
        {"a\n", "a\nb\n", "  a\n+ b\n"},
        {"a\nb\n", "b\n", "- a\n  b\n"},
        {"", "a\n", "+ a\n"},
        {"a\nb\nc\nd\n", "b\nc\ne\n", "- a\n  b\n  c\n- d\n+ e\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(DiffLines(c.pKept, c.pShown), c.pListing) << c.pKept << "|" << c.pShown;
}

TEST(WindowTree, ATreeUnlikeTheKeptOneOrWithNoneKeptFails)
{
    // Rewriting would replace the kept tree with this one.
    if (std::getenv("QIM_REWRITE_WINDOW_TREES")) GTEST_SKIP() << "the kept trees are being rewritten";
    // The title's kept tree without its second root and prompt: the listing names both lines.
    EXPECT_NONFATAL_FAILURE(
        ExpectWindowTree("screen AttractScreen page 0 of 1\nRootWindow \"\" shown\n", "main-road/title"),
                            "  RootWindow \"\" shown\n- RootWindow \"\" shown\n-   StaticText \"PressStart\"");
    EXPECT_NONFATAL_FAILURE(ExpectWindowTree("screen none\n", "no-such-road/no-such-screen"), "no kept tree");
}

}  // namespace
