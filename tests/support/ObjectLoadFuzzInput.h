// One input of the object-file fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes are loaded from memory; a load that succeeds is written back
// and read again, and the two files must be equal; every object made must be gone at the end.
// Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

class QimClass;

// The classes a fuzzed file may name: the library shapes, whose references cannot form cycles
// (null-terminated).
QimClass* const* ObjectLoadFuzzClasses();
void QueueObjectLoadFuzzClasses();
void RunObjectLoadFuzzInput(const uint8_t* pData, size_t size);
// The same over other classes (null-terminated), whose live objects must all be gone at the
// end; pfnBreakCycles, when given, runs before they are counted, for classes whose objects
// can hold each other.
void RunObjectLoadFuzzInput(const uint8_t* pData, size_t size, QimClass* const* ppClasses, void (*pfnBreakCycles)());
