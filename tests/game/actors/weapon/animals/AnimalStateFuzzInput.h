// One input of the animal-state fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the first byte chooses the block (the sheep, the buffalo, a ferret or
// the concrete donkey, each in play on the flat ground of a weapon manager made whole), the
// rest is laid over its good block. A block the check refuses is not loaded and changes
// nothing; an accepted one is loaded, restored, ticked and saved again. Any crash, sanitizer
// report or leak is a failure.
#pragma once
#include <cstddef>
#include <cstdint>

void RunAnimalStateFuzzInput(const uint8_t* pData, size_t size);
