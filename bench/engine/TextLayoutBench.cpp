// One frame of 1,000 texts of 40 characters in the game font: each text instance is given a new
// string and the resource manager's update lays them all out as glyph sprites; beside a plain
// loop that looks each character's advance up in an array and sums the advances per string.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/engine/TextBenchEngine.h"
#include "src/app/resources/text/XTextDescriptor.h"
#include "src/app/resources/text/XTextInstance.h"
#include "src/scene/shading/XShader.h"

namespace {

constexpr int kTexts = 1000;
constexpr int kVariants = 8;

struct Frame {
    Frame() : engine(kTexts, QIM_GAME_FONT, "GameFont"), manager(engine.manager)
    {
        auto* descriptor = static_cast<XTextDescriptor*>(manager->FindDescriptor("GameFont"));
        for (int i = 0; i < kTexts; ++i) {
            IXResourceInstance* instance = nullptr;
            manager->CreateInstance("GameFont", &instance, 0, 0);
            texts.push_back(static_cast<XTextInstance*>(instance));
        }
        const char* words[] = {"Pellum", "Bazooka", "turn", "wind", "Crate!", "health", "ROUND", "sudden"};
        for (int v = 0; v < kVariants; ++v) {
            std::string s;
            for (int w = v; s.size() < 40; ++w) s += std::string(words[w % 8]) + ' ';
            strings.push_back(s.substr(0, 40));
        }
        // The reference's table: every 8-bit character's advance in font units.
        XMultiTexFont* font = descriptor->GetTextFont();
        for (int c = 0; c < 256; ++c) advances[c] = font->GetGlyphWidth(font->m_AsciiMap[static_cast<uint32_t>(c)]);
    }

    TextBenchEngine engine;
    XGraphicalResourceManager* manager;
    std::vector<XTextInstance*> texts;
    std::vector<std::string> strings;
    float advances[256];
};

Frame& GetFrame()
{
    static Frame s_frame;
    return s_frame;
}

void BM_TextsLaidOut(benchmark::State& state)
{
    Frame& frame = GetFrame();
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (int i = 0; i < kTexts; ++i) frame.texts[static_cast<size_t>(i)]->SetTextUTF8(frame.strings[static_cast<size_t>((n + i) % kVariants)].c_str());
        frame.manager->Update(0.016f);
    }
    benchmark::DoNotOptimize(frame.texts[0]->GetUnscaledWidth());
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_TextsLaidOut);

void BM_ReferenceAdvanceSums(benchmark::State& state)
{
    Frame& frame = GetFrame();
    int n = 0;
    std::vector<float> widths(kTexts);
    for (auto _ : state) {
        ++n;
        for (int i = 0; i < kTexts; ++i) {
            float sum = 0;
            for (unsigned char c : frame.strings[static_cast<size_t>((n + i) % kVariants)]) sum += frame.advances[c];
            widths[static_cast<size_t>(i)] = sum;
        }
        benchmark::DoNotOptimize(widths.data());
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_ReferenceAdvanceSums);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_TextsLaidOut", "BM_ReferenceAdvanceSums"}});
}
