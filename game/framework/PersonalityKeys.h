// The keys of the five computer personalities ("CPUCharacter1.txt" to "CPUCharacter5.txt",
// tuning slots 39 to 43), with the defaults a file that leaves a key out keeps: the shot
// search's weights and the position evaluator's. "LowAmmoPenalty" is in both lists, so one
// line of a file fills both.
#pragma once
#include <cstdint>
#include <string_view>

struct PersonalityKey {
    const char* pName;
    float fDefault;
};

constexpr uint32_t kFirstPersonalitySlot = 39;
constexpr uint32_t kPersonalityCount = 5;
constexpr uint32_t kShotPersonalityKeyCount = 30;
constexpr uint32_t kPositionPersonalityKeyCount = 18;

extern const PersonalityKey kShotPersonalityKeys[kShotPersonalityKeyCount];
extern const PersonalityKey kPositionPersonalityKeys[kPositionPersonalityKeyCount];

// Whether the tuning slot holds a personality.
constexpr bool IsPersonalitySlot(uint32_t slot)
{
    return slot >= kFirstPersonalitySlot && slot < kFirstPersonalitySlot + kPersonalityCount;
}
// Whether the name is a key of either list.
bool IsPersonalityKey(std::string_view name);
