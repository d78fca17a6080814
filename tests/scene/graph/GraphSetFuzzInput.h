// One input of the graph-set file fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the object-file check (load, write back, read again, equal files, every
// object gone) over files whose root may be a graph set holding library shapes. A graph set
// may hold itself or another set that holds it; such counted cycles are broken at the end by
// emptying every graph set still alive, as their owner would.
#pragma once
#include <cstddef>
#include <cstdint>

void QueueGraphSetFuzzClasses();
void RunGraphSetFuzzInput(const uint8_t* pData, size_t size);
