#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The relative links of a Markdown text ("[text](path#anchor)") whose file does not exist
// beside the text; web addresses and links within the page are not files.
std::vector<std::string> BrokenLinks(const std::string& text, const fs::path& folder)
{
    static const std::regex link(R"(\]\(([^)\s]+)\))");
    std::vector<std::string> broken;
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
        const std::string target = (*it)[1];
        if (target.find("://") != std::string::npos || target[0] == '#' || target.rfind("mailto:", 0) == 0) continue;
        if (!fs::exists(folder / target.substr(0, target.find('#')))) broken.push_back(target);
    }
    return broken;
}

TEST(ReadmeLinks, TheCheckFindsOnlyLinksToNothing)
{
    const fs::path docs = fs::path(QIM_SOURCE_DIR) / "docs";
    const std::string text =
        "[a](../README.md) [b](tools.md#the-layout-lint) [c](https://example.com/x) [d](#here) "
        "[e](no-such-file.md) [f](../docs/missing.md#x) [g](mailto:a@b)";
    EXPECT_EQ(BrokenLinks(text, docs), (std::vector<std::string>{"no-such-file.md", "../docs/missing.md#x"}));
}

// The README and every page of docs/ link only to files of the checkout.
TEST(ReadmeLinks, EveryRelativeLinkLeadsToAFile)
{
    std::vector<fs::path> pages = {fs::path(QIM_SOURCE_DIR) / "README.md"};
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(QIM_SOURCE_DIR) / "docs"))
        if (entry.path().extension() == ".md") pages.push_back(entry.path());
    EXPECT_GT(pages.size(), 1u);
    for (const fs::path& page : pages) {
        std::ifstream in(page);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(text.empty()) << page;
        for (const std::string& link : BrokenLinks(text, page.parent_path())) ADD_FAILURE() << page << ": " << link;
    }
}

}  // namespace
