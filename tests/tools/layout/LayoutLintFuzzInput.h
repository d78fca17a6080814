// One input of the layout-lint fuzzer, shared by the libFuzzer target and the test that replays
// its corpus: the first byte picks the layout slot (45 plus the byte modulo 26), the rest is its
// text, linted against the English keys "FEText.Accept" and "Text.Options". Every problem names
// the slot and a line of the text ("slot N, line L: ..." with L from 1 to the text's line
// count), and the same text gives the same problems again. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunLayoutLintFuzzInput(const uint8_t* pData, size_t size);
