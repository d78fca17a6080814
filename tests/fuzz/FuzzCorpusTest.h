// The fixture of the corpus replays: the engine with every class an object file may name,
// and the replay of one fuzz target's corpus through its input function.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/fuzz/ObjectLoadFuzzInput.h"
#include "tests/support/TestEngine.h"

class FuzzCorpusTest : public EngineTest {
protected:
    void QueueTestClasses() override { QueueObjectLoadFuzzClasses(); }
    // The classes prepared as the fuzz targets have them.
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(PrepareObjectFuzzClasses(), S_OK);
    }
    void TearDown() override
    {
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        EngineTest::TearDown();
    }

    static std::filesystem::path Corpus(const char* pTarget)
    {
        return std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus" / pTarget;
    }
    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Runs every input of the target's corpus; the number of inputs.
    template <class F>
    static size_t Replay(const char* pTarget, F run)
    {
        size_t inputs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Corpus(pTarget))) {
            std::string bytes = ReadFile(entry.path());
            SCOPED_TRACE(entry.path().filename().string());
            run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++inputs;
        }
        return inputs;
    }
};
