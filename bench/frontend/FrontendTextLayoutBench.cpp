// Laying out a rolling text of 190 lines in the game's "Font" at a wrap of 400 (each word tried on
// its line as the text block does, the texts handed to the lines counted, and the frame's glyph
// layout of the lines), beside a plain loop that measures every word of the same text once with
// the font descriptor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/engine/TextBenchEngine.h"
#include "frontend/framework/windows/TextLayout.h"
#include "src/app/resources/text/XTextDescriptor.h"

namespace {

constexpr uint32_t kLines = 190;
constexpr float kWrap = 400.0f;

struct Credits {
    Credits()
        : engine(TextLayout::kMaxLines, QIM_GAME_DATA_DIR "/Bundles/Lang_EU.bdl", "Lang_EU"), manager(engine.manager)
    {
        font = static_cast<XTextDescriptor*>(manager->FindDescriptor("Font"));

        // Paragraphs of twelve words that wrap at 400, words added while the text stays at 190
        // lines of its own (the rolling block adds its three end lines).
        layout.Init(240.0f, 200.0f, 23, 1, 1, 0xFFFFFFFFu, 0xFF000000u, 0, 12.0f, 2.0f, 100.0f);
        const char* words[] = {"Producer", "Pellum", "artillery,", "turn.", "Bazooka", "wind", "crates", "sudden",
                               "death", "water", "rope", "island", "programming", "landscape"};
        for (uint32_t w = 0;; ++w) {
            std::string longer = text + words[(w * 5) % 14] + (w % 12 == 11 ? "\\n" : " ");
            XString t(longer.c_str());
            layout.SetText(t, 0, kWrap);
            if (layout.GetLineCount() > kLines + TextLayout::kEndLines) break;
            text = std::move(longer);
        }
        // Its words as the layout cuts them: up to a space, comma or full stop, which goes with it.
        for (size_t at = 0; at < text.size();) {
            const size_t end = std::min(text.find_first_of(" ,.", at), text.size());
            chunks.push_back(text.substr(at, end + 1 - at));
            at = end + 1;
        }
    }

    TextBenchEngine engine;
    XGraphicalResourceManager* manager;
    XTextDescriptor* font = nullptr;
    std::string text;
    std::vector<std::string> chunks;
    TextLayout layout;
};

Credits& GetCredits()
{
    static Credits s_credits;
    return s_credits;
}

void BM_SetText(benchmark::State& state)
{
    Credits& c = GetCredits();
    if (!c.font) {
        state.SkipWithError("no \"Font\" in Lang_EU.bdl");
        return;
    }
    for (auto _ : state) {
        XString t(c.text.c_str());
        c.layout.SetText(t, 0, kWrap);
        c.manager->Update(0.016f);
    }
    state.counters["lines"] = c.layout.GetLineCount();
    state.counters["texts"] = c.layout.GetTextsSet();
    state.SetItemsProcessed(state.iterations() * c.layout.GetLineCount());
}
BENCHMARK(BM_SetText);

void BM_ReferenceWordWidths(benchmark::State& state)
{
    Credits& c = GetCredits();
    if (!c.font) {
        state.SkipWithError("no \"Font\" in Lang_EU.bdl");
        return;
    }
    for (auto _ : state) {
        float sum = 0.0f;
        for (const std::string& chunk : c.chunks) sum += c.font->GetTextWidth(chunk.c_str());
        benchmark::DoNotOptimize(sum);
    }
    state.counters["words"] = static_cast<double>(c.chunks.size());
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReferenceWordWidths);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_SetText", "BM_ReferenceWordWidths"}});
}
