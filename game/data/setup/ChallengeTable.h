// One campaign table: the 35 challenges of "Challenges_2.txt" or the 35 war-zone missions of
// "Challenges_DLC.txt", one array per file key, entry n for challenge (or mission) n.
#pragma once
#include <cstdint>

#include "src/core/text/XString.h"

class ParserMan;

struct ChallengeTable {
    static constexpr uint32_t kEntries = 35;
    // Computer levels are personalities 0 to 4.
    static constexpr uint32_t kMaxLevel = 4;

    uint32_t NumHumanPellums[kEntries];
    uint32_t AI1Level[kEntries];
    uint32_t AI2Level[kEntries];
    uint32_t AI3Level[kEntries];
    // 0: no such computer team in the match.
    uint32_t PellumsInTeam1[kEntries];
    uint32_t PellumsInTeam2[kEntries];
    uint32_t PellumsInTeam3[kEntries];
    // 1 to 10 name a built-in scheme, anything else the easy one (SchemeNameKey).
    uint32_t Scheme[kEntries];
    uint32_t HumanPellumsHealth[kEntries];
    // 0 means 100.
    uint32_t PellumsHealth[kEntries];
    // 0: a quick random landscape; else the seed of a fixed one on Theme.
    uint32_t RandomLand[kEntries];
    XString Theme[kEntries];
    uint32_t NumMines[kEntries];
    uint32_t NumBarrels[kEntries];
    uint32_t Team1Name[kEntries];
    uint32_t Team2Name[kEntries];
    uint32_t Team3Name[kEntries];

    // Every entry back to the defaults; nameDefault for the three name numbers.
    void Reset(uint32_t nameDefault);
    // Resets the table and fills it from the tuning file; 0 when the slot is empty, else 1.
    // Computer levels outside 0 to kMaxLevel are brought to the nearer end, logged.
    uint32_t Parse(ParserMan& parser, uint32_t file, uint32_t nameDefault);
    void ClampLevels();
    // The name key of the built-in scheme a Scheme value selects.
    static const char* SchemeNameKey(uint32_t scheme);
};
