// The speech recipe: how each speech bank of the game sounds, and what its samples say.
//
// One entry a line ('#' starts a comment; fields are separated by blanks):
//   voice <bank> <voice> <variant> <pitch> <range> <speed> <filter>
//   say <bank or *> <sample> <text ...>
// A "voice" line gives a bank of the game's table (banks 1 to 33, spelt as the table spells them)
// the synthesiser voice and variant it speaks with, its pitch and pitch range (0 to 99), its speed
// in words a minute (80 to 450) and a filter over what it says: "none", "bandpass:LOW-HIGH" (Hz,
// 50 <= LOW < HIGH <= 10000), "chorus:MS" (a second voice MS = 5 to 40 ms behind) or "ring:HZ"
// (ring modulation at HZ = 10 to 2000). A "say" line gives the text of one of the 57 speech
// samples, for every bank ("*") or for one bank, which wins over the text for every bank; the
// text is the rest of the line, 1 to 120 bytes of printable ASCII.
//
// A recipe is complete when every bank has its voice line and every sample a text for every bank.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SpeechFilter {
    enum Kind { kNone, kBandPass, kChorus, kRing } kind = kNone;
    double a = 0.0;  // low edge (Hz), delay (ms) or modulator (Hz)
    double b = 0.0;  // high edge (Hz)
};

struct SpeechVoice {
    std::string bank;
    std::string voice;
    std::string variant;
    uint32_t pitch = 50;
    uint32_t range = 50;
    uint32_t speed = 175;
    SpeechFilter filter;
    uint32_t line = 0;  // of the recipe
};

struct SpeechRecipe {
    std::vector<SpeechVoice> voices;                             // in bank order
    std::map<std::string, std::string> texts;                    // by sample, for every bank
    std::map<std::string, std::map<std::string, std::string>> bankTexts;  // by bank, then sample
    // The text sample n (0 to 56) of the bank says.
    const std::string& Text(const std::string& bank, uint32_t n) const;
};

// The recipe of the text; false with "line N: reason" for a line it refuses, or with the first
// bank or sample the recipe leaves without a voice or text.
bool ParseSpeechRecipe(const std::string& text, SpeechRecipe* pRecipe, std::string* pError);
