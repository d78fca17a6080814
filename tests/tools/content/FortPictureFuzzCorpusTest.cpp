// Replays the fort-picture fuzzer's corpus: every input is checked as the fuzzer checks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/tools/content/FortPictureFuzzInput.h"

TEST(FortPictureFuzzCorpus, EveryInputIsAPictureOrARefusalNamingTheFort)
{
    size_t inputs = 0;
    // The folder is found from this source file's own path, three levels up; a missing folder
    // makes the iterator throw, which fails the test.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/fort_picture")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        RunFortPictureFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // Without this floor an empty corpus folder would pass with nothing checked.
    EXPECT_GE(inputs, 5u);
}
