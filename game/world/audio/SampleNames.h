// The names of every speech and effect sample: one list of the 57 speech samples followed by
// the 127 effect samples. Speech sample n of a bank plays as "Speech/<bank>/<name>", effect
// sample n as "Misc/<name>".
#pragma once
#include <cstdint>

constexpr uint32_t kSpeechSampleCount = 57;
constexpr uint32_t kEffectSampleCount = 127;

// Null past the table.
const char* GetSpeechSampleEntry(uint32_t n);
const char* GetEffectSampleEntry(uint32_t n);
