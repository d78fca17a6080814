// One input of the mesh-source fuzzer, shared by the libFuzzer target and the test that replays
// its corpus: the bytes as a mesh source of the bundle compiler, with the system's fonts and no
// files beside it. A source is either built into a mesh with a graph root or refused with a
// reason, leaving no mesh behind; any broken expectation aborts. Needs the engine started with
// the scene and application classes.
#pragma once
#include <cstddef>
#include <cstdint>

void RunMeshSourceFuzzInput(const uint8_t* pData, size_t size);
