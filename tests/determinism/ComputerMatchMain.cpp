// The computer match played headless from the first turn to its results: prints each turn's
// pad log (team, first tick, ticks, hash of the computer player's records), the match tree's
// checksum every 1000 ticks, then the ticks, game seconds, survivors and the final snapshot
// checksum; the same program built at other optimisation levels, or by another compiler, must
// print the same lines. The wall and CPU seconds and the allocations of the ticks after the
// first turn (the hand-over's, which write the turn files, counted apart) go to the error
// stream, which no comparison reads.
//
// --cap-minutes M (default 60) ends a match that has not ended after M game minutes with exit
// code 3 and the tick it stopped at; a bad argument is exit code 2.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "bench/HeapCount.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/TaskMan.h"
#include "src/app/TaskKinds.h"
#include "tests/determinism/ComputerMatch.h"
#include "tests/determinism/MatchEngine.h"
#include "tests/game/InputRoot.h"
#include "tests/game/physics/RecordingBody.h"

namespace {

constexpr double kDefaultCapMinutes = 60.0;
constexpr uint32_t kChecksumEvery = 1000;

double Seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The cap in ticks from the arguments; 0 for bad arguments.
uint32_t CapTicks(int argc, char** argv)
{
    double minutes = kDefaultCapMinutes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cap-minutes") != 0 || i + 1 >= argc) return 0;
        char* end = nullptr;
        minutes = std::strtod(argv[++i], &end);
        // Up to a day of game time; a cap shorter than a tick is none.
        if (end == argv[i] || *end != '\0' || !std::isfinite(minutes) || minutes <= 0.0 || minutes > 1440.0) return 0;
    }
    const double ticks = minutes * 60000.0 / ComputerMatch::kTickMs;
    return ticks < 1.0 ? 0 : uint32_t(ticks);
}

int Play(uint32_t capTicks)
{
    QimPtr<BaseTask> man = CreateTask(CLSID_TaskMan);
    ComputerMatch match(QIM_CONTENT_DIR);
    if (!match.IsReady()) {
        std::printf("the landscape could not be generated\n");
        return 1;
    }
    const double wall0 = Seconds(CLOCK_MONOTONIC), cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    uint64_t allocations = 0, ticks = 0, handOverAllocations = 0, handOverTicks = 0;
    uint32_t crc = 0;
    bool more = true;
    while (more && match.Ticks() < capTicks) {
        const bool counted = match.Turn().GetTurnCount() > 1;
        bool handOver = match.Turn().GetState() == kTurnHandingOver;
        const uint64_t before = s_heapAllocations;
        if ((match.Ticks() + 1) % kChecksumEvery == 0) {
            crc = match.TickWithChecksum();
            std::printf("tick %u checksum %08X\n", match.Ticks(), crc);
            more = !match.IsOver();
            continue;
        }
        more = match.Tick();
        handOver |= match.Turn().GetState() == kTurnHandingOver;
        if (counted && more) {
            (handOver ? handOverAllocations : allocations) += s_heapAllocations - before;
            ++(handOver ? handOverTicks : ticks);
        }
    }
    const double wall = Seconds(CLOCK_MONOTONIC) - wall0, cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    for (const ComputerMatch::TurnPads& t : match.PadLog())
        std::printf("turn %u team %d from tick %u for %u ticks pads %08X\n", t.uTurn, t.nTeam, t.uFirstTick, t.uTicks,
                    t.uHash);
    const bool over = match.IsOver();
    // The results' first tick, checked.
    if (over) crc = match.TickWithChecksum();
    const std::vector<uint32_t> alive = match.Survivors();
    std::printf("%s after %u ticks, %.2f game seconds, survivors %u %u %u %u",
                over ? "match ended" : "match stopped by its cap", match.Ticks(),
                double(match.Ticks()) * ComputerMatch::kTickMs / 1000.0, alive[0], alive[1], alive[2], alive[3]);
    if (over) std::printf(", final checksum %08X", crc);
    std::printf("\n");
    std::fprintf(stderr,
                 "wall %.3f s, CPU %.3f s (%.0fx game time), %llu allocations in %llu ticks after the first turn,"
                 " %llu in %llu hand-over ticks\n",
                 wall, cpu, cpu > 0 ? double(match.Ticks()) * ComputerMatch::kTickMs / 1000.0 / cpu : 0.0, (unsigned long long)allocations,
                 (unsigned long long)ticks, (unsigned long long)handOverAllocations, (unsigned long long)handOverTicks);
    if (!over) {
        std::printf("stopped at tick %u: no result within %u ticks\n", match.Ticks(), capTicks);
        return 3;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const uint32_t capTicks = CapTicks(argc, argv);
    if (capTicks == 0) {
        std::fprintf(stderr, "usage: %s [--cap-minutes M], M game minutes above 0 up to 1440\n", argv[0]);
        return 2;
    }
    if (!StartMatchEngine({InputRoot::GetClassObject(), RecordingBody::GetClassObject()})) return 1;
    const int result = Play(capTicks);
    QimShutdown();
    return result;
}
