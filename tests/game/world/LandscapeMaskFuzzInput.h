// One input of the landscape-mask fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the first byte chooses whether a drawing's chunk copy is kept and put
// back, the rest is a mask snapshot for a 128 x 128 landscape with a fixed picture. A refused
// snapshot must leave mask, cell states and pixels as they were; an accepted one must have the
// mask's own length, give every solid pixel alpha 255 and every other alpha 0 with the colours
// kept, leave no cell uniform against its bits, and save back to the same bytes. Every object
// made must be gone at the end. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunLandscapeMaskFuzzInput(const uint8_t* pData, size_t size);
