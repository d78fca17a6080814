// A whole match of the computer player against itself, with nothing drawn: four computer teams
// of two creatures by the store's default scheme, with water, on the normal landscape the
// generator builds from a fixed seed. The computer player plans every turn and is stepped
// before each tick, as the game's flow steps it before the players. The tick's pad record of
// the computer player is logged per turn. The engine's classes, the input root's and the
// recording body's must be registered, and the task service made, before.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/ai/AIMan.h"
#include "game/data/setup/GameDataMan.h"
#include "game/match/GameSnapshot.h"
#include "tests/game/actors/ActorWorld.h"
#include "tests/game/world/TestLandscape.h"

class ComputerMatch {
public:
    static constexpr uint32_t kLandscapeSeed = 0x5EED0003u;
    static constexpr uint32_t kMatchSeed = 20261230;
    static constexpr uint32_t kTickMs = 20;

    // The pad records of one turn: its number, the team whose turn it is, its first tick and
    // a hash of the computer player's record of each of its ticks.
    struct TurnPads {
        uint32_t uTurn;
        int32_t nTeam;
        uint32_t uFirstTick;
        uint32_t uTicks;
        uint32_t uHash;
    };

    // Builds the landscape from the content folder's landscape content; IsReady() tells whether
    // it could. Unplanned, no computer player is made: the ticks are given its pad records.
    explicit ComputerMatch(const char* pContentFolder, bool bPlanned = true);
    ~ComputerMatch();
    bool IsReady() const { return m_pWorld != nullptr; }

    // One tick of the match, the computer player's record (planned) or the one given injected;
    // false once it shows its results.
    bool Tick(const RawPadState* pPad = nullptr) { return Plan(pPad), Step(); }
    // The two halves of a tick: the computer player's planning (or the record given) injected,
    // then the match tree's tick; false once the match shows its results.
    void Plan(const RawPadState* pPad);
    bool Step();
    // One tick with a snapshot of the match tree taken; its checksum (0 when the tick was a
    // hand-over's, whose turn snapshot takes the task service's one request).
    uint32_t TickWithChecksum(const RawPadState* pPad = nullptr);
    // The record the computer player injected, or that was given, at the last tick.
    const RawPadState& LastPad() const { return m_LastPad; }
    bool IsOver() const;
    uint32_t Ticks() const { return m_uTicks; }
    TurnLogic& Turn() const { return m_pWorld->Turn(); }
    const std::vector<TurnPads>& PadLog() const { return m_PadLog; }
    // The creatures alive per team, teams in order.
    std::vector<uint32_t> Survivors() const;

private:
    void LogPad(const RawPadState& pad);

    TestLandscape m_Land;
    std::unique_ptr<GameDataMan> m_pStore;
    std::unique_ptr<ActorWorld> m_pWorld;
    QimPtr<AIMan> m_pAI;
    GameSnapshot m_Snapshot;
    RawPadState m_LastPad;
    std::vector<TurnPads> m_PadLog;
    uint32_t m_uTicks = 0;
};
