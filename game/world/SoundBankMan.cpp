/*
 * Turns a bank number into its name by one table lookup behind a range check.
 */
#include "SoundBankMan.h"

namespace {

// A name's position is its bank number, so reordering renames banks. A list shorter than kNumBanks
// would compile and leave null names at the end.
const char* const kBankNames[SoundBankMan::kNumBanks] = {
    "Misc",         "Dutch",        "English",      "French",          "German",           "Italian",
    "USSports",     "Scouser",      "AngryScots",   "SoulMan",         "Cyberpellums",     "Alien",
    "DrillSergeant", "Formula1",    "Irish",        "Rasta",           "StiffUpperLip",    "Swedish",
    "Spanish",      "Jarhead",      "Area51",       "GuerillaWarfare", "CrazedWarVet",     "PresidentHalvorn",
    "Advertising",  "Darkside",     "L33t",         "Lightside",       "MovieTrailer",     "SurferBabe",
    "Wildlife",     "Alamo",        "FantasyBattle", "ZombieAttack",
};

}  // namespace

const char* SoundBankMan::GetBankName(uint32_t n) { return n < kNumBanks ? kBankNames[n] : kBankNames[1]; }
