// One input of the command-file fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes as a command file's text, filtered and split into words, each
// word read as a settings key and its line read back. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunCommandFileFuzzInput(const uint8_t* pData, size_t size);
