// The computer player's move trials on the phantom: 200 trials (walks left and right of 60
// steps, jumps and backflips either way until they land, at most 150 steps), beside the same
// moves made by the real creature through its own ticks from the same point, one tick for each
// step its trial took. Both report their steps per second; the phantom's steps add the waking and
// putting to sleep of the two creatures around every step.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatios.h"
#include "bench/game/GroundWorld.h"
#include "game/actors/pellum/Gravestone.h"
#include "game/actors/pellum/PellumGround.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/framework/input/PadState.h"

namespace {

constexpr uint32_t kTrials = 200;
constexpr uint32_t kWalkSteps = 60;
constexpr uint32_t kMaxSteps = 150;
// The ground world's floor: its top pixel row 480 reports (639 - 480) x 0.5; the feet stand 1.001
// pixels above.
constexpr float kFloor = (639 - 480) * 0.5f + 1.001f * 0.5f;
constexpr int32_t kMoves[] = {Pellum::kMoveWalkLeft,  Pellum::kMoveWalkRight,      Pellum::kMoveJumpLeft,
                              Pellum::kMoveJumpRight, Pellum::kMoveBackflipRight, Pellum::kMoveBackflipLeft};

bool IsWalk(int32_t move) { return move == Pellum::kMoveWalkLeft || move == Pellum::kMoveWalkRight; }
bool FacesRight(int32_t move)
{
    return move == Pellum::kMoveWalkRight || move == Pellum::kMoveJumpRight || move == Pellum::kMoveBackflipRight;
}
// Trial n starts at one of ten points along the floor.
float StartX(uint32_t n) { return 200.0f + 80.0f * float(n % 10); }

struct TrialWorld {
    GroundWorld world;
    PellumMan pellums;
    QimPtr<Pellum> real;

    TrialWorld()
    {
        pellums.Init();
        real = QimPtr<Pellum>(static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum)));
        real->Init();
        pellums.AddPellum(real.get());
        real->SetTeam(0);
        real->SetActive(true);
        real->SetState(PELLUM_STATE_IDLE);
        real->SetPositionXY(true, 100.0f, kFloor);
        real->SetResting(true);
        pellums.SelectPellum(0);
    }
    ~TrialWorld() { real->GetGravestone()->Shutdown(); }
};

// The 200 trials once; the steps each took.
std::vector<uint32_t> RunTrials(TrialWorld& w)
{
    std::vector<uint32_t> taken(kTrials);
    for (uint32_t n = 0; n < kTrials; ++n) {
        const int32_t move = kMoves[n % 6];
        const float start[3] = {StartX(n), kFloor, 0};
        w.pellums.BeginSimulation(move, start);
        uint32_t t = 0;
        while (t < (IsWalk(move) ? kWalkSteps : kMaxSteps)) {
            ++t;
            if (w.pellums.StepPhantom().uState == PELLUM_STATE_IDLE && !IsWalk(move)) break;
        }
        w.pellums.EndSimulation();
        taken[n] = t;
    }
    return taken;
}

uint64_t Sum(const std::vector<uint32_t>& v)
{
    uint64_t n = 0;
    for (uint32_t x : v) n += x;
    return n;
}

void BM_PhantomTrialSteps(benchmark::State& state)
{
    TrialWorld w;
    uint64_t steps = 0;
    for (auto _ : state) steps += Sum(RunTrials(w));
    state.counters["steps_per_s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
    state.counters["steps_per_trial"] = double(steps) / (double(state.iterations()) * kTrials);
}
BENCHMARK(BM_PhantomTrialSteps);

// The same moves by the real creature, as many ticks of each as the phantom's trial took steps:
// put at the start point facing the move's way, the walk held or the jump pressed for its first
// tick (a backflip then takes the flip's step, as the trial's start does); put back where it
// stood afterwards.
void BM_RealPellumMoveTicks(benchmark::State& state)
{
    std::vector<uint32_t> taken;
    {
        TrialWorld trials;
        taken = RunTrials(trials);
    }
    TrialWorld w;
    Pellum& p = *w.real;
    std::vector<uint8_t> standing(p.GetStateSize());
    p.SaveState(standing.data());
    uint64_t steps = 0;
    uint32_t now = 1000;
    for (auto _ : state) {
        for (uint32_t n = 0; n < kTrials; ++n) {
            const int32_t move = kMoves[n % 6];
            const int32_t facing = FacesRight(move) ? 1 : 0;
            p.SetPositionXY(true, StartX(n), kFloor);
            p.m_Rec.m_nFacing.v = facing;
            p.SetOrientationXYZ(true, 0, facing ? PellumGround::kPi : 0, 0);
            const uint32_t held = IsWalk(move) ? (facing ? kPadRight : kPadLeft) : kPadJump;
            for (uint32_t t = 0; t < taken[n]; ++t) {
                p.m_Rec.m_Pad.v.uHeld = IsWalk(move) || t == 0 ? held : 0;
                p.Update(now += 20);
                if (t == 0 && (move == Pellum::kMoveBackflipRight || move == Pellum::kMoveBackflipLeft))
                    p.m_Rec.m_nStateStep.v = 4;
            }
            steps += taken[n];
            p.m_Rec.m_Pad.v.uHeld = 0;
            p.LoadState(standing.data());
            p.MoveRecordToPosition();
        }
    }
    state.counters["steps_per_s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
    state.counters["steps_per_trial"] = double(steps) / (double(state.iterations()) * kTrials);
}
BENCHMARK(BM_RealPellumMoveTicks);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_PhantomTrialSteps", "BM_RealPellumMoveTicks"}});
}
