// One input of the water-state fuzzer, shared by the libFuzzer target and the test that replays
// its corpus: the bytes are laid over a good block of a water manager in the middle of a rise,
// with two teams alive and its activity open. A block the check refuses is not loaded; an
// accepted one is loaded and restored, and the water then ticks until its rise must be over, is
// raised again and ticks on. Any crash, sanitizer report, leak or a rise that never ends is a
// failure.
#pragma once
#include <cstddef>
#include <cstdint>

void RunWaterStateFuzzInput(const uint8_t* pData, size_t size);
