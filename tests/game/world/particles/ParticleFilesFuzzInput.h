// One input of the particle-file fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes are read as the effect list, as an effect file and as the
// viewer's development list. The list may hold at most 56 names, an effect file at most ten
// blocks, the viewer's list 40 names.
// Any crash, sanitizer report, leak or a broken bound is a failure.
#pragma once
#include <cstddef>
#include <cstdint>

void RunParticleFilesFuzzInput(const uint8_t* pData, size_t size);
