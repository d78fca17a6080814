// One input of the object-file fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes are loaded from memory; a load that succeeds is written back
// and read again, and the two files must be equal; every object made must be gone at the end.
// Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

class QimClass;

// The classes a fuzzed file may name: the library shapes, whose references cannot form cycles.
void QueueObjectLoadFuzzClasses();
void RunObjectLoadFuzzInput(const uint8_t* pData, size_t size);
// The same for files of other classes: every object of the listed ones (null-terminated) must
// be gone at the end.
void RunObjectLoadFuzzInput(const uint8_t* pData, size_t size, QimClass* const* ppClasses);
