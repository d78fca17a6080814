// One match of the turn-based service as its participants see it: who plays, whose turn it is,
// how the match stands and the bytes of its last turn. The numbers are the service's own:
// match status 0 unknown, 1 open, 2 ended, 3 matching; participant status 0 unknown,
// 1 invited, 2 declined, 3 matching, 4 active, 5 done; outcome 0 none, 1 quit, 2 won, 3 lost,
// 4 tied, 5 time expired.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum TurnBasedMatchStatus : uint32_t {
    kMatchStatusUnknown,
    kMatchStatusOpen,
    kMatchStatusEnded,
    kMatchStatusMatching,
};

enum TurnBasedParticipantStatus : uint32_t {
    kParticipantUnknown,
    kParticipantInvited,
    kParticipantDeclined,
    kParticipantMatching,
    kParticipantActive,
    kParticipantDone,
};

enum TurnBasedOutcome : uint32_t {
    kOutcomeNone,
    kOutcomeQuit,
    kOutcomeWon,
    kOutcomeLost,
    kOutcomeTied,
    kOutcomeTimeExpired,
};

struct TurnBasedParticipant {
    // The player's id; empty while the seat waits for an automatch opponent.
    std::string playerId;
    std::string alias;
    uint32_t status = kParticipantUnknown;
    uint32_t outcome = kOutcomeNone;
    // Milliseconds since 1970 of the participant's last turn; 0 before the first.
    int64_t lastTurnDate = 0;
};

struct TurnBasedMatch {
    std::string matchId;
    uint32_t status = kMatchStatusUnknown;
    std::vector<TurnBasedParticipant> participants;
    // The participant whose turn it is; -1 for none.
    int32_t currentParticipant = -1;
    // Seconds the current participant has for the turn.
    uint32_t turnTimeout = 0;
    // The last turn's bytes; absent before the first turn.
    bool hasMatchData = false;
    std::vector<uint8_t> matchData;

    const TurnBasedParticipant* GetCurrent() const
    {
        return currentParticipant >= 0 && static_cast<size_t>(currentParticipant) < participants.size()
                   ? &participants[static_cast<size_t>(currentParticipant)]
                   : nullptr;
    }
};
