// One input of the mesh-state fuzzer, shared by the libFuzzer target and the test that replays
// its corpus: the bytes are laid over the block of a mesh showing "Crate" with its loop playing,
// from the models of MeshBundle.h in the current graphical resource manager. A block the check
// refuses is not loaded; an accepted one is restored as the task service restores it, and the
// mesh then advances, plays and stops its clips and is saved again. Any crash, sanitizer report,
// leak, hang, a loaded flag that disagrees with the instance, or a clock that stops being a
// number is a failure.
#pragma once
#include <cstddef>
#include <cstdint>

void RunMeshStateFuzzInput(const uint8_t* pData, size_t size);
