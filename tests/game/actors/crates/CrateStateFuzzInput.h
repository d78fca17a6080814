// One input of the crate-state fuzzer, shared by the libFuzzer target and the test that replays
// its corpus: the first byte chooses the block (the crate manager, a weapon crate on its
// parachute or a barrel standing), the rest is laid over its good block in a crate manager made
// whole on a 128 x 128 landscape. A block the check refuses is not loaded and changes nothing;
// an accepted one is loaded, restored, ticked and saved again. Any crash, sanitizer report or
// leak is a failure.
#pragma once
#include <cstddef>
#include <cstdint>

void RunCrateStateFuzzInput(const uint8_t* pData, size_t size);
