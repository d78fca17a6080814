// A scripted game tree run for 300 ticks: tasks draw from the logic generator, do float
// arithmetic, add and remove tasks, and a snapshot's checksum is printed every 10 ticks. Then a
// scripted match of stub creatures is played by the turn and team logic to its results, with
// the checksum of every 25th tick; then physical bodies in a world of stand-in actors play a
// pad script, creatures are placed and settle, and one walks, jumps and fires the bazooka at
// another, which slides and dies, with every tenth tick's checksum; then one seed's generated
// landscapes, normal and forts, with their pixel checksums; last the math unit's Atan, Atan2,
// Acos and Tan over a sweep of bit patterns, one checksum each. The same program built at
// different optimisation levels, or by another compiler, must print the same lines.
#include <bit>
#include <cstdio>
#include <vector>

#include "game/data/setup/GameDataMan.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/BaseEntity.h"
#include "game/framework/TaskMan.h"
#include "game/match/GameSnapshot.h"
#include "src/app/AppRandom.h"
#include "src/app/TaskKinds.h"
#include "src/core/math/XMath.h"
#include "tests/determinism/GeneratedLandscape.h"
#include "tests/determinism/MatchEngine.h"
#include "tests/game/actors/ActorScenarios.h"
#include "tests/game/physics/RecordingBody.h"
#include "tests/game/world/TestLandscape.h"
#include "tests/game/logic/ScriptedTurnMatch.h"

namespace {

QIM_DEFINE_GUID(CLSID_ScriptedTask, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0xF0, 0x02);

class ScriptedTask : public BaseEntity {
    QIM_DECLARE_CLASS(ScriptedTask)
public:
    struct State {
        float x, y, vx, vy;
        uint32_t uDraws;
    };
    ScriptedTask() : m_State{0, 100, 0, 0, 0} {}

    uint32_t Update(uint32_t time) override
    {
        const float angle = LogicRandomFloat() * 6.2831853f;
        float s, c;
        XMath::SinCos(angle, s, c);
        m_State.vx = m_State.vx * 0.98f + c * 0.5f;
        m_State.vy = m_State.vy * 0.98f + s * 0.5f - 0.3f;
        m_State.x += m_State.vx * 0.02f;
        m_State.y += m_State.vy * 0.02f;
        m_State.uDraws += LogicRandomBelow(7);
        // Every task spawns or ends children now and then, so the tree's shape changes too.
        if (LogicRandomBelow(40) == 0 && !GetFirstChild()) {
            TaskObject* child = CreateTaskObject(CLSID_ScriptedTask);
            child->Init();
            g_pTaskMan->AddTask(this, child);
        } else if (GetFirstChild() && LogicRandomBelow(30) == 0) {
            g_pTaskMan->RemoveTask(this, GetFirstChild());
        }
        return time;
    }
    uint32_t SaveState(uint8_t* p) override
    {
        WriteStateBlock(p, m_State);
        return sizeof(State) + BaseEntity::SaveState(p + sizeof(State));
    }
    uint32_t LoadState(const uint8_t* p) override
    {
        m_State = ReadStateBlock<State>(p);
        return sizeof(State) + BaseEntity::LoadState(p + sizeof(State));
    }
    uint32_t GetStateSize() override { return sizeof(State) + BaseEntity::GetStateSize(); }

private:
    State m_State;
};

QIM_BEGIN_INTERFACE_MAP(ScriptedTask)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ScriptedTask, BaseEntity, &CLSID_ScriptedTask)

// A scenario of the actor world on a new 256-pixel-wide landscape of the height: every tenth
// tick's checksum and the calls, each line headed by the name.
bool PrintScenario(const char* pName, uint32_t height, ScenarioRun (*pfnPlay)(TestLandscape&, GameDataMan&))
{
    QimPtr<BaseTask> man = CreateTask(CLSID_TaskMan);
    TestLandscape land;
    land.SetUnitsPerPixel(0.5f);
    if (!land.NewLandscape(256, height, false)) return false;
    ScenarioRun run;
    {
        GameDataMan store;
        run = pfnPlay(land, store);
    }
    land.ReleaseLandscape();
    for (size_t i = 9; i < run.crcs.size(); i += 10) std::printf("%s %zu %08X\n", pName, i + 1, run.crcs[i]);
    for (const std::string& line : run.calls) std::printf("%s: %s\n", pName, line.c_str());
    return true;
}

}  // namespace

int main()
{
    if (!StartMatchEngine({ScriptedTask::GetClassObject(), ScriptedTurnMatch::RootClass(), RecordingBody::GetClassObject()}))
        return 1;
    {
        QimPtr<BaseTask> man = CreateTask(CLSID_TaskMan);
        SeedLogicRandom(20261227);
        g_pTaskMan->SetRoot(CreateTaskObject(CLSID_ScriptedTask));
        for (int i = 0; i < 12; ++i) g_pTaskMan->AddTask(g_pTaskMan->m_pRoot, CreateTaskObject(CLSID_ScriptedTask));
        GameSnapshot snapshot;
        for (int tick = 1; tick <= 300; ++tick) {
            if (tick % 10 == 0 && snapshot.Capture(kSnapshotChecksums | kSnapshotGroup2, 0) != S_OK) return 1;
            g_pTaskMan->TimedUpdate(0);
            if (tick % 10 == 0) std::printf("%d %u %08X\n", tick, snapshot.GetTaskStateSize(), snapshot.m_uTaskStateCrc);
        }
        g_pTaskMan->ClearRoot();
    }
    {
        ScriptedTurnMatch match;
        const std::vector<uint32_t> crcs = match.Play();
        for (size_t i = 0; i < crcs.size(); ++i) std::printf("match %zu %08X\n", i * 25, crcs[i]);
        std::printf("match ended after %u ticks in state %u\n", match.Ticks(), match.Turn()->GetState());
        if (match.Turn()->GetState() != kTurnResults) return 1;
    }
    // Physical bodies in a match, and creatures placed from the seed dropping and settling:
    // every tenth tick's checksum and where they came to be.
    if (!PrintScenario("actors", 128, &PlayDriftingBoxes) || !PrintScenario("pellums", 256, &PlayPellumPlacement) ||
        !PrintScenario("shot", 256, &PlayWalkAndFire))
        return 1;
    if (!PrintGeneratedLandscapes(QIM_CONTENT_DIR)) return 1;
    {
        // Every 16411th bit pattern, NaNs and infinities among them; Atan2 pairs it with another.
        std::vector<float> results[4];
        for (uint64_t bits = 0; bits < 0x100000000u; bits += 16411) {
            const float x = std::bit_cast<float>(static_cast<uint32_t>(bits));
            const float y = std::bit_cast<float>(static_cast<uint32_t>(bits * 2654435761u));
            results[0].push_back(XMath::Atan(x));
            results[1].push_back(XMath::Atan2(y, x));
            results[2].push_back(XMath::Acos(x));
            results[3].push_back(XMath::Tan(x));
        }
        const char* names[] = {"Atan", "Atan2", "Acos", "Tan"};
        for (int i = 0; i < 4; ++i)
            std::printf("%s %08X\n", names[i],
                        SnapshotCrc32(reinterpret_cast<const uint8_t*>(results[i].data()), results[i].size() * sizeof(float)));
    }
    QimShutdown();
    return 0;
}
