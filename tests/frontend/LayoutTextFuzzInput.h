// One input of the layout-text fuzzer, shared by the libFuzzer target and the test that replays
// its corpus: the bytes as a front-end layout text, split into lines and read block by block.
// Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunLayoutTextFuzzInput(const uint8_t* pData, size_t size);
