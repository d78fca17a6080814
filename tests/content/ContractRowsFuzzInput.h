// One input of the contract-rows fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes as a file of content/names (with two stages, one done), read
// into rows or refused with faults that each name their line; and the same bytes as a WAVE file,
// whose frames must fit in its bytes. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunContractRowsFuzzInput(const uint8_t* pData, size_t size);
