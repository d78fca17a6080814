// One input of the turn-file fuzzer, shared by the libFuzzer target and the test that replays
// its corpus: the bytes as each of the four turn files of the save folder, then loaded. The
// seed and the turn number must be the payload's first word exactly when the file is whole
// (magic, a word, at most the maximum read length), else 0 and 0xFFFFFFFF; the snapshot load
// takes whatever fits the running task tree. Any broken expectation aborts. The caller gives
// a running engine with a task service, a default storage and a save folder.
#pragma once
#include <cstddef>
#include <cstdint>

void RunTurnFilesFuzzInput(const uint8_t* pData, size_t size);
