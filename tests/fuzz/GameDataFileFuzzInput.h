// One input of the set-up file fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes become "GameData.qim" in the save folder and the game-setup
// store loads them. A refused file must leave the current set-up in place; an accepted one
// must answer the store's queries, store and load again. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

// Whether the store took the file.
bool RunGameDataFileFuzzInput(const uint8_t* pData, size_t size);
