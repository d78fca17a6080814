// One input of the emitter-step fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes are loaded as a binary object file; a basic, missile-trail or
// snow description at its root is started under a service with the whole budget free and
// stepped through 40 frames of irregular length (the last input bytes choose them), with the
// emitter switched off and on again half way. Every object made must be gone at the end; any
// broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunEmitterStepFuzzInput(const uint8_t* pData, size_t size);
