// One input of the text bundle fuzzer, shared by the libFuzzer target and the test that replays
// its corpus: the bytes are loaded as a bundle into the current graphical resource manager, and
// every text descriptor found is measured and makes an instance that lays out texts (fixed ones
// and the input's own last bytes) with and without shadow, in every alignment, and is hit-tested.
// No size may be negative or not a number; any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void QueueTextBundleFuzzClasses();
// The text pool the input needs, set before the manager is initialised.
constexpr uint16_t kTextBundleFuzzPool = 4;
void RunTextBundleFuzzInput(const uint8_t* pData, size_t size);
