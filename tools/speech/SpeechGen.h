// The speech generator speechgen: speaks every speech sample of the recipe's banks through the
// eSpeak NG library into "Audio/Speech/<Bank>/<sample>.wav" below the output folder, mono 16-bit
// PCM at the library's own rate, written by the sound generator's WAV writer.
//
// The library is deterministic once its state is fixed, but a voice keeps state of the lines
// spoken before it in the process: so every bank is spoken in a child process of its own, by
// the library started afresh (with no audio device), with its voice, variant, pitch, range and
// speed set and its samples in the table's order. The same recipe gives the same bytes (and
// frame counts, which the game's rules read as speech lengths) every time, whether the banks
// are spoken in one run or one run each.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/speech/SpeechRecipe.h"

// What the synthesiser says for a text: mono samples at its rate.
struct SpokenLine {
    std::vector<int16_t> samples;
    uint32_t rate = 0;
};

// The longest line a bank may say: the game plays each line whole.
constexpr uint32_t kMaxSpeechMs = 4000;

// The filter over a line, in place; the result stays below full scale (peak under 0 dBFS).
void ApplySpeechFilter(const SpeechFilter& filter, uint32_t rate, std::vector<int16_t>* pSamples);

// The 57 lines of one bank, filtered, spoken in this process (whose earlier banks change the
// bytes); false with "bank B: ..." when the library lacks the voice or variant, or a line is
// silent or longer than kMaxSpeechMs.
bool SpeakBank(const SpeechRecipe& recipe, const SpeechVoice& voice, std::vector<SpokenLine>* pLines, std::string* pError);

// speechgen RECIPE OUT-FOLDER [BANK]: every bank of the recipe, or the one named, each in a child
// process; 0 on success, 1 with one line "speechgen: RECIPE: line N: bank B: ..." and no file of
// the failing bank written, 2 with the usage.
int RunSpeechGenerator(int argc, const char* const* argv, std::ostream& err);
