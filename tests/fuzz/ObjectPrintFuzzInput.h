// One input of the object-file tool's fuzzer, shared by the libFuzzer target and the test
// that replays its corpus: the bytes as a file given to "qimobj print" and "qimobj list". The
// tool ends with 0, or with 1 and exactly one line "qimobj: FILE: ..." on its error stream;
// every object made is gone at the end. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunObjectPrintFuzzInput(const uint8_t* pData, size_t size);
