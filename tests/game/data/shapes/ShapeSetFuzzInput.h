// One input of the shape-file fuzzer, shared by the libFuzzer target and the test that replays
// its corpus: the bytes as a shape file, read with and without colour planes. Every shape kept
// must be whole inside the file and within the limits, the count no larger than the header's,
// and the shapes read must write back to a file that reads back the same. Any broken
// expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunShapeSetFuzzInput(const uint8_t* pData, size_t size);
