// One input of the speech-recipe fuzzer, checked: a recipe is read whole or refused with a
// reason, and a recipe read gives every bank a voice and every sample a text.
#pragma once
#include <cstddef>
#include <cstdint>

void RunSpeechRecipeFuzzInput(const uint8_t* pData, size_t size);
