// Replays the cut-out rig fuzzer's corpus: every input is checked as the fuzzer checks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/tools/bundle/CutOutSourceFuzzInput.h"
#include "tests/tools/ToolEngineTest.h"

namespace {

using CutOutSourceFuzzCorpusTest = ToolEngineTest;

TEST_F(CutOutSourceFuzzCorpusTest, EveryInputIsBuiltOrRefusedCleanly)
{
    size_t inputs = 0;
    // The folder is found from this source file's compiled-in path; a missing one throws, and
    // entries come in no fixed order.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/cut_out_source")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        // Names the corpus file in any failure reported while its input runs.
        SCOPED_TRACE(entry.path().filename().string());
        RunCutOutSourceFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    // Without this floor an emptied corpus folder would pass, as the loop would check nothing.
    EXPECT_GE(inputs, 5u);
}

}  // namespace
