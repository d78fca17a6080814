// Replays the picture-source fuzzer's corpus: every input is checked as the fuzzer checks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/tools/picture/PictureSourceFuzzInput.h"

TEST(PictureSourceFuzzCorpus, EveryInputIsDrawnOrRefusedCleanly)
{
    size_t inputs = 0;
    // The folder is found from this source file's own path and not from the working directory, so
    // the test needs the source tree at the place it was compiled from.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/picture_source")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        SCOPED_TRACE(entry.path().filename().string());
        RunPictureSourceFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // Without a lower bound, an emptied corpus folder would pass with nothing replayed.
    EXPECT_GE(inputs, 5u);
}
