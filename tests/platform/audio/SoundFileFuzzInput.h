// One fuzz input as a sound file: opened from memory as the player opens files, checked as the
// player checks them, and read to its end in the player's block size, then once more after a
// rewind. Aborts when a read gives more than was asked.
#pragma once
#include <cstddef>
#include <cstdint>

void RunSoundFileFuzzInput(const uint8_t* pData, size_t size);
