// The HUD of a busy match, with its real sprite sets, fonts and meshes in the booted game: all
// sixteen creatures of four teams with their labels, names and a three-digit damage number each
// (drawn as text; its digit records stay hidden), the wind bar, the clocks, the team bars, the
// arrow, the cursor and the buttons shown. The HUD's tick
// (`Update`), its frame (`FrameUpdate`, which places the labels and syncs the sprites) and the
// sync alone (`PrepareForPause(0)`, which is `SyncSprites`) with every record marked changed,
// beside the plainest loop copying all 137 records into sprite sets of the same art. The frame
// reports its text rebuilds and the sync the records it draws.
//
// Marking every record changed (a restore's redraw and the slides' first step) is outside the
// timed work, so both the sync and the reference pause their timers once per iteration; the
// pause alone is measured too.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/BenchRatios.h"
#include "bench/game/BusyMatch.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/hud/HudMan.h"
#include "game/hud/HudTransMan.h"
#include "src/app/resources/XSpriteSetDescriptor.h"

namespace {

constexpr uint32_t kBarRecords = 8;     // records 0-7, the team bars, are the bar set's sprites
constexpr uint32_t kSettleFrames = 60;  // the labels' and bars' slides have ended by then
constexpr int32_t kDamage = 120;        // three digits
constexpr uint8_t kNoScene = 0;         // the reference's own sets are never drawn

struct Bench : BusyMatch {
    Bench()
    {
        if (!run) return;
        run->WithGame([this] { ShowEverything(); });
        for (uint32_t i = 0; i < kSettleFrames; ++i) run->RunFrame();
        uint32_t creatures = 0;
        run->WithGame([&] {
            hud = HudMan::GetInstance();
            creatures = PellumMan::GetInstance() ? PellumMan::GetInstance()->GetNumPellums() : 0;
            bars = HudMan::MakeSpriteSet("HUD2", kNoScene, kBarRecords, 5);
            labels = HudMan::MakeSpriteSet("HUD3D", kNoScene, HudMan::kRecords - kBarRecords, 1);
        });
        if (!hud || !hud->GetTransMan() || creatures != HudMan::kMaxCreatures || !bars || !labels)
            Fail("no HUD of 16 creatures");
    }

    // Every element but the weapon panel (which would take the cursor's place) and every
    // creature's label, name and damage number.
    static void ShowEverything()
    {
        HudMan* h = HudMan::GetInstance();
        if (!h) return;
        h->ShowAll();
        for (uint32_t id = kHudElementWindBar; id <= kHudElementWindBarAgain; ++id) h->ShowElement(id);
        for (uint32_t id = kHudElementWeaponButton; id <= kHudElementGoldenDonkey; ++id) h->ShowElement(id);
        for (uint32_t n = 0; n < HudMan::kMaxCreatures; ++n) {
            h->ShowCreatureElement(kHudCreatureLabel, n);
            h->ShowCreatureElement(kHudCreatureName, n);
            h->ShowDamageAmount(static_cast<int32_t>(n), kDamage);
        }
    }

    HudMan* hud = nullptr;
    QimPtr<XSpriteSetInstance> bars, labels;
};

// Shut down in main, not among the static destructors: the game's own statics are gone by then.
std::unique_ptr<Bench> g_pBench;

Bench* GetBench(benchmark::State& state)
{
    if (!g_pBench) g_pBench = std::make_unique<Bench>();
    if (g_pBench->run) return g_pBench.get();
    state.SkipWithError("no HUD");
    return nullptr;
}

void HudUpdate(benchmark::State& state)
{
    Bench* b = GetBench(state);
    if (!b) return;
    b->run->WithGame([&] {
        uint32_t now = b->hud->GetState().auWords[HudMan::WordOfSlot(HudMan::kSlotUpdateTime)];
        for (auto _ : state) {
            now += 20;
            benchmark::DoNotOptimize(b->hud->Update(now));
        }
    });
}

void HudFrameUpdate(benchmark::State& state)
{
    Bench* b = GetBench(state);
    if (!b) return;
    b->run->WithGame([&] {
        const uint32_t rebuilt = b->hud->m_uTextRebuilds;
        for (auto _ : state) benchmark::DoNotOptimize(b->hud->FrameUpdate(32));
        state.counters["text_rebuilds_per_frame"] =
            benchmark::Counter(static_cast<double>(b->hud->m_uTextRebuilds - rebuilt),
                               benchmark::Counter::kAvgIterations);
    });
}

void HudSyncSprites(benchmark::State& state)
{
    Bench* b = GetBench(state);
    if (!b) return;
    b->run->WithGame([&] {
        uint32_t now = b->hud->GetState().auWords[HudMan::WordOfSlot(HudMan::kSlotUpdateTime)];
        uint64_t drawn = 0;
        for (auto _ : state) {
            state.PauseTiming();
            // The redraw marks every record changed; the slides' first step shows them.
            b->hud->PostRestore();
            b->hud->GetTransMan()->Update(now += 20);
            for (uint32_t i = 0; i < HudMan::kRecords; ++i) drawn += b->hud->GetRecord(i).visible ? 1 : 0;
            state.ResumeTiming();
            b->hud->PrepareForPause(0);
        }
        state.counters["records_drawn"] =
            benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    });
}

// All 137 records copied, drawn or not, by the plainest loop.
void CopyAllRecords(HudMan* hud, XSpriteSetInstance* bars, XSpriteSetInstance* labels)
{
    for (uint32_t i = 0; i < HudMan::kRecords; ++i) {
        const HudSpriteRecord& r = hud->GetRecord(i);
        const bool bar = i < kBarRecords;
        XSpriteSetInstance* set = bar ? bars : labels;
        const uint32_t sprite = bar ? i : i - kBarRecords;
        const float half = bar ? 1.0f : 0.5f;
        set->GetEnableArray()[sprite] = r.visible;
        set->GetPositionArray()[sprite] = {r.baseX + r.offsetX, r.baseY + r.offsetY, 0.0f};
        set->GetSizeArray()[sprite] = {r.width * half, r.height * half};
        set->GetColorArray()[sprite] = {r.colour[0], r.colour[1], r.colour[2], r.colour[3]};
        set->GetRotationArray()[sprite] = r.rotation;
        set->GetFrameNumberArray()[sprite] = bar ? r.frame : 0;
    }
}

void CopyRecordsReference(benchmark::State& state)
{
    Bench* b = GetBench(state);
    if (!b) return;
    b->run->WithGame([&] {
        for (auto _ : state) {
            state.PauseTiming();
            state.ResumeTiming();
            CopyAllRecords(b->hud, b->bars.get(), b->labels.get());
            benchmark::ClobberMemory();
        }
    });
}

// The timer's pause and resume alone, which both of the above carry.
void TimerPauseAlone(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        state.ResumeTiming();
    }
}

BENCHMARK(HudUpdate);
BENCHMARK(HudFrameUpdate);
BENCHMARK(HudSyncSprites);
BENCHMARK(CopyRecordsReference);
BENCHMARK(TimerPauseAlone);

}  // namespace

int main(int argc, char** argv)
{
    const int result = RunBenchmarksWithRatios(argc, argv,
                                               {{"HudSyncSprites", "CopyRecordsReference"},
                                                {"HudFrameUpdate", "CopyRecordsReference"},
                                                {"HudUpdate", "CopyRecordsReference"}});
    g_pBench.reset();
    return result;
}
