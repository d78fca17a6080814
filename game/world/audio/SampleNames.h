// The names of every speech and effect sample: one list of the 57 speech samples followed by
// the 127 effect samples. Speech sample n of a bank plays as "Speech/<bank>/<name>", effect
// sample n as "Misc/<name>".
#pragma once
#include <cstdint>

constexpr uint32_t kSpeechSampleCount = 57;
constexpr uint32_t kEffectSampleCount = 127;

// Entry n of the whole list (speech first), and effect n (entry 57 + n); null past the list.
const char* GetSampleEntry(uint32_t n);
const char* GetEffectSampleEntry(uint32_t n);
