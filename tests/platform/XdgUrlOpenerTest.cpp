/*
 * Opens an address with a small script in the handler's place and checks that it arrives unchanged
 * as a single argument.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/XdgUrlOpener.h"

namespace {

// A stand-in "xdg-open" first on the search path writes each argument it gets on a line.
TEST(XdgUrlOpener, StartsTheHandlerWithTheAddressAsOneArgument)
{
    char pattern[] = "/tmp/qim_xdg_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string script = folder + "/xdg-open";
    const std::string out = folder + "/arguments";
    // The script writes to a .part file and renames it at the end, so the awaited file is complete
    // once it exists.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out << ".part'\nmv '"
                          << out << ".part' '" << out << "'\n";
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    const char* pOldPath = getenv("PATH");
    const std::string oldPath = pOldPath ? pOldPath : "";
    setenv("PATH", (folder + ":" + oldPath).c_str(), 1);

    // If a shell parsed this text, the quotes and $(id) would change it and touch would create the
    // file "ran".
    const std::string url = "https://example.com/a;touch '" + folder + "/ran'?q=$(id)&x=`id`";
    XdgUrlOpener().Open(url);
    std::string text;
    // Waits at most 500 times 10 ms, about 5 seconds, for the script to finish.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    text.assign(std::istreambuf_iterator<char>(in), {});
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(text, url + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder + "/ran"));
    std::filesystem::remove_all(folder);
}

}  // namespace
