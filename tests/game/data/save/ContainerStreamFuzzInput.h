// One input of the container-stream fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes as a profile file's payload and as a match set-up message,
// read with the save list and the network list. A container that reads must write back and
// read again to the same bytes; one that does not must leave its target as it was and the
// read cursor where it stood. Any broken expectation aborts. The engine with the game's data
// classes must be running.
#pragma once
#include <cstddef>
#include <cstdint>

void RunContainerStreamFuzzInput(const uint8_t* pData, size_t size);
