// One input of the tuning-lint fuzzer, shared by the libFuzzer target and the test that replays
// its corpus: the first byte picks the slot (modulo the archive's 73), the rest is its text.
// Every problem names a line of the text ("line N: ..." with N from 1 to the text's line
// count), a layout text has at most one, and the same text gives the same problems again. Any
// broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunTuningLintFuzzInput(const uint8_t* pData, size_t size);
