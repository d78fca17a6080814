// One input of the camera-state fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the first 237 bytes are laid over the block of a camera framing a small
// level; a block the check refuses is not loaded. An accepted one is loaded, and the camera then
// runs a tick for each further 4 bytes (the buttons held, two drag bytes and the pinch byte) in
// follow mode. Any crash, sanitizer report or leak, or an eye, centre, distance or pan that is
// not finite is a failure.
#pragma once
#include <cstddef>
#include <cstdint>

void RunCameraStateFuzzInput(const uint8_t* pData, size_t size);
