// Replays the object-file fuzzer's corpus: every input is checked as the fuzzer checks it.
#include <gtest/gtest.h>

#include "src/core/serial/ObjectFileLoading.h"
#include "tests/fuzz/FuzzCorpusTest.h"

namespace {

using ObjectLoadFuzzCorpusTest = FuzzCorpusTest;

TEST_F(ObjectLoadFuzzCorpusTest, EveryInputLoadsOrFailsCleanly)
{
    // The input function returns nothing and aborts on a broken expectation, so only the number of
    // inputs is left to assert.
    EXPECT_GE(Replay("load_object_from_memory", RunObjectLoadFuzzInput), 4u);
}

TEST_F(ObjectLoadFuzzCorpusTest, SeedFilesLoad)
{
    // The replay above also accepts a refused file; these seeds must load with S_OK.
    for (const char* name : {"worked_example", "no_objects", "version_one", "full_library", "scene_bundle"}) {
        SCOPED_TRACE(name);
        std::string bytes = ReadFile(Corpus("load_object_from_memory") / name);
        // A file that cannot be opened reads as an empty string, so this stops before the load.
        ASSERT_FALSE(bytes.empty());
        QimPtr<IXSerializable> root;
        EXPECT_EQ(LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), root.Receive()), S_OK);
    }
}

}  // namespace
