// One input of the cut-out rig fuzzer, shared by the libFuzzer target and the test that replays
// its corpus: the bytes as a cut-out rig of the bundle compiler for the model "G2", with the
// system's fonts and no files beside it. A rig is either built into a playable cut-out library
// with one clip length per clip, or refused with a reason that names the model, leaving no
// descriptor or library behind; any broken expectation aborts. Needs the engine started with the
// scene and application classes.
#pragma once
#include <cstddef>
#include <cstdint>

void RunCutOutSourceFuzzInput(const uint8_t* pData, size_t size);
