// One input of the turn-state fuzzer, shared by the libFuzzer target and the test that replays
// its corpus: the bytes (repeated to length when short) are a turn logic block and a team logic
// block from a peer or a file, restored into a running two-team match of stub creatures through
// the task service; when the restore is taken, ten ticks run. Any crash or sanitizer report is
// a failure. The engine must be started with the game's classes.
#pragma once
#include <cstddef>
#include <cstdint>

void RunTurnStateFuzzInput(const uint8_t* pData, size_t size);
