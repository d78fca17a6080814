// One input of the multi-index fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes are loaded as a binary object file, and the multi-index and
// the optimise-attributes actions run over the graph. An indexed geo set at the root that
// gets a multi-index set must then index inside each of its vertex sets; any broken
// expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunMultiIndexFuzzInput(const uint8_t* pData, size_t size);
