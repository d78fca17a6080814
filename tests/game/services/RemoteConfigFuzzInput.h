// One input of the remote-configuration fuzzer, shared by the libFuzzer target and the test
// that replays its corpus: the bytes as a configuration file. A refused file leaves no values;
// an accepted one writes out and reads back to the same texts. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunRemoteConfigFuzzInput(const uint8_t* pData, size_t size);
