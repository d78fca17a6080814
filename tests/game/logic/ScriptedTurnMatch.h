// A headless match of stub creatures played by the real turn and team logic from a pad
// script: hot seats ended with a tap, shots that land on a creature chosen by the script,
// misses, moves in retreat, hits in retreat, crates, sudden death and deaths, until the match
// reaches its results. The script decides from the tick number, the turn state and its own
// counter only, so the same program plays the same match; a snapshot checksum every 25 ticks
// shows it. The engine must be started with the game's classes; every hand-over saves the turn
// files into the save folder.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class QimClass;
class TurnLogic;

struct ScriptedTurnMatchConfig {
    uint32_t uTeams = 3;
    uint32_t uPellumsPerTeam = 2;
    uint32_t uComputerTeam = 2;  // this team is computer-controlled (none when past the teams)
    uint32_t uSeed = 20261227;
    float fRoundMinutes = 0.5f;
    uint32_t uMaxTicks = 40000;
};

class ScriptedTurnMatch {
public:
    // The class of the match tree's root, to be queued with the game's classes.
    static QimClass* RootClass();

    // On the running task service, or on one of its own when there is none.
    explicit ScriptedTurnMatch(const ScriptedTurnMatchConfig& config = {});
    ~ScriptedTurnMatch();

    // One 20 ms tick with this tick's scripted pad and stub behaviour. False once the match
    // shows its results (or ran out of ticks).
    bool Tick();
    // Ticks until the end; the snapshot checksum of the turn group every 25 ticks.
    std::vector<uint32_t> Play();

    TurnLogic* Turn() const;
    uint32_t Ticks() const { return m_uTick; }
    // Bit n: the turn logic was seen in state n at the end of a tick.
    uint32_t StatesSeen() const { return m_uStatesSeen; }
    uint32_t Deaths() const;
    uint32_t CratesDropped() const;
    // How far the water rose above the start level.
    float WaterRise() const;

    struct World;

private:
    void Script();

    std::unique_ptr<World> m_pWorld;
    uint32_t m_uTick = 0;
    uint32_t m_uStateTicks = 0;  // ticks in the current state
    uint32_t m_uLastState = 0;
    uint32_t m_uStatesSeen = 0;
    uint32_t m_uScript;  // the script's own generator
    uint32_t m_uShot = 0;
    uint32_t m_uMaxTicks;
};
