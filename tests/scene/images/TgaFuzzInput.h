// One input of the TGA reader fuzzer, shared by the libFuzzer target and the test that replays
// its corpus: the bytes are decoded silently and at the highest verbosity (printing nothing),
// which must agree; a decoded record holds exactly width x height x bytes per pixel bytes; the
// image loader then reads the same bytes into an image, succeeding exactly when the decoder
// did, and leaves a failed image as it was; a small loaded image then goes through the texture
// customisation with mip maps. Every object made must be gone at the end. Any
// broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunTgaFuzzInput(const uint8_t* pData, size_t size);
