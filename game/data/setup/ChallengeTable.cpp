/*
 * Fills a table of per-entry columns from a tuning file and maps scheme numbers to text keys.
 * Parse runs in a fixed order: Reset writes the defaults, each column is registered with the
 * parser under its key, ParseFile writes through those pointers, and ClampLevels corrects the
 * computer levels last. A key the file leaves out therefore keeps its default.
 */
#include "game/data/setup/ChallengeTable.h"

#include "game/framework/ParserMan.h"
#include "src/core/object/QimDebug.h"

namespace {

// Indexed by the Scheme value; entry 0 also serves the values that have no name of their own.
const char* const kSchemeNameKeys[11] = {"FEText.Easy",          "FEText.Normal",       "FEText.Pro",
                                         "FEText.BnG",           "FEText.CloseQuarters", "FEText.GunShow",
                                         "FEText.DeathFromAbove", "FEText.LightSide",    "FEText.DarkSide",
                                         "FEText.FullPellumageScheme", "FEText.MenuWarzone"};

}  // namespace

void ChallengeTable::Reset(uint32_t nameDefault)
{
    for (uint32_t n = 0; n < kEntries; ++n) {
        for (uint32_t* column : {NumHumanPellums, AI1Level, AI2Level, AI3Level, PellumsInTeam1, PellumsInTeam2,
                                 PellumsInTeam3, Scheme, HumanPellumsHealth, PellumsHealth, RandomLand})
            column[n] = 0;
        Theme[n] = "";
        NumMines[n] = 8;
        NumBarrels[n] = 4;
        Team1Name[n] = Team2Name[n] = Team3Name[n] = nameDefault;
    }
}

uint32_t ChallengeTable::Parse(ParserMan& parser, uint32_t file, uint32_t nameDefault)
{
    Reset(nameDefault);
    const struct {
        const char* pKey;
        uint32_t* pColumn;
    } columns[] = {{"NumHumanPellums", NumHumanPellums}, {"AI1Level", AI1Level},
                   {"AI2Level", AI2Level},               {"AI3Level", AI3Level},
                   {"PellumsInTeam1", PellumsInTeam1},   {"PellumsInTeam2", PellumsInTeam2},
                   {"PellumsInTeam3", PellumsInTeam3},   {"Scheme", Scheme},
                   {"HumanPellumsHealth", HumanPellumsHealth}, {"PellumsHealth", PellumsHealth},
                   {"RandomLand", RandomLand}};
    // The parser writes signed numbers into unsigned columns, so a -1 in the file is stored as
    // 4294967295.
    for (const auto& c : columns) parser.AddIntKey(c.pKey, reinterpret_cast<int32_t*>(c.pColumn), kEntries);
    parser.AddStringKey("Theme", Theme, kEntries);
    parser.AddIntKey("NumMines", reinterpret_cast<int32_t*>(NumMines), kEntries);
    parser.AddIntKey("NumBarrels", reinterpret_cast<int32_t*>(NumBarrels), kEntries);
    parser.AddIntKey("Team1Name", reinterpret_cast<int32_t*>(Team1Name), kEntries);
    parser.AddIntKey("Team2Name", reinterpret_cast<int32_t*>(Team2Name), kEntries);
    parser.AddIntKey("Team3Name", reinterpret_cast<int32_t*>(Team3Name), kEntries);
    // The result is kept rather than returned at once, so that the clamp also runs when parsing
    // reports failure.
    const uint32_t result = parser.ParseFile(file);
    ClampLevels();
    return result;
}

void ChallengeTable::ClampLevels()
{
    for (uint32_t* column : {AI1Level, AI2Level, AI3Level})
        for (uint32_t n = 0; n < kEntries; ++n) {
            // Read as signed again, or a stored -1 would count as too high and become 4. This way
            // -1 gives 0, 7 gives 4, and 0 to 4 stay as they are.
            const int32_t level = static_cast<int32_t>(column[n]);
            if (level >= 0 && level <= static_cast<int32_t>(kMaxLevel)) continue;
            const uint32_t kept = level < 0 ? 0 : kMaxLevel;
            WriteDebugOutputF("ChallengeTable: entry %u has computer level %d, %u kept\n", n, level, kept);
            column[n] = kept;
        }
}

const char* ChallengeTable::SchemeNameKey(uint32_t scheme) { return kSchemeNameKeys[scheme <= 10 ? scheme : 0]; }
