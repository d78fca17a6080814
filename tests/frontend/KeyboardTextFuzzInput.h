// One input of the keyboard-text fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes, split at each NUL, as the texts a platform text field hands
// the keyboard record, one after another, and as the keys typed into a field that holds what
// the record can. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunKeyboardTextFuzzInput(const uint8_t* pData, size_t size);
