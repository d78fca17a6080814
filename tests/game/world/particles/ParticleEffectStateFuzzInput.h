// One input of the particle-effect state fuzzer, shared by the libFuzzer target and the test
// that replays its corpus: the bytes are laid over the block of a running two-emitter effect
// and, when the check takes them, restored into a second running effect, which then ticks
// alongside the particle service for two seconds and is stopped. Any crash, sanitizer report,
// leak, or an accepted block whose position is not a number, is a failure.
#pragma once
#include <cstddef>
#include <cstdint>

void RunParticleEffectStateFuzzInput(const uint8_t* pData, size_t size);
