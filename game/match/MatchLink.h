// What the game's subsystems ask of the match logic, which sits on the floor above them: the
// wind, and each team's results over the rounds of a series. The match logic derives from it;
// g_pMatchLink is the match logic while one lives.
#pragma once
#include <cstdint>

class MatchLink {
public:
    static constexpr uint32_t kMaxNetPlayers = 4;
    // Each team's results over the rounds of a series, which the turn logic adds to.
    struct TeamStats {
        uint32_t uRoundsPlayed, uWins, uDraws, uKills, uLosses;
    };

    MatchLink();
    MatchLink(const MatchLink&) = delete;
    MatchLink& operator=(const MatchLink&) = delete;

    // From the turn logic, else the running tutorial, else 0.
    static float GetWind();

    // Mixed into the creatures' placement so that set-ups sharing a seed differ.
    virtual uint32_t GetPlacementSalt() const = 0;

    TeamStats m_TeamStats[kMaxNetPlayers] = {};

protected:
    virtual ~MatchLink();
};

// The match logic while one lives, else null.
extern MatchLink* g_pMatchLink;
