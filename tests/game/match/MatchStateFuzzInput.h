// One input of the match-state fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the first byte picks the match logic, the statistics or the
// miscellaneous state, the rest is a state block from a peer or a file. A block of the wrong
// size or one the class refuses is left alone; an accepted one loads and saves back to the
// same bytes. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunMatchStateFuzzInput(const uint8_t* pData, size_t size);
