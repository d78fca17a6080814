// One input of the language-source fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes as a language source read with the game font's characters and
// then compared with a small English. Every text read keeps to the rules the reader checks
// (a key, a text in the font's characters without tabs, known tokens only), every problem
// names the file, and each of the source's lines gives a text or problems, never both. Any
// broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunLanguageSourceFuzzInput(const uint8_t* pData, size_t size);
