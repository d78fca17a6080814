// One input of the computer-player state fuzzer, shared by the libFuzzer target and the test
// that replays its corpus: the first byte picks the plan the block starts from (empty, a
// turn's start, a walk over two nodes, a rope move, a jetpack flight over three cells), the
// rest is laid over that block in a computer player with a creature of its own and one to
// shoot at on a flat floor. A refused block changes nothing; an accepted one is loaded, saved
// back unchanged and run for 50 ticks.
#pragma once
#include <cstddef>
#include <cstdint>

void RunAIStateFuzzInput(const uint8_t* pData, size_t size);
