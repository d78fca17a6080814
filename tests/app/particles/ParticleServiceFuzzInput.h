// One input of the particle-service fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes are loaded as a binary object file; an emitter description of
// any kind at its root is started through a fresh particle service (a small one as its own
// secondary and death description too), placed, turned, switched and paused by the input's
// last bytes through 40 frames of irregular length, and then every emitter is killed. The
// budget must stay within bounds, and once the service is gone every object it made must be
// gone too; any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunParticleServiceFuzzInput(const uint8_t* pData, size_t size);
