// One input of the background-state fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the first 25 bytes are laid over the block of a "Sport" background (from
// the models of MeshBundle.h in the current graphical resource manager, with the current task
// service and set-up store) that is in sudden death; byte 25, when there, sets the turn logic's
// sudden-death bit the restore reconciles with. The background is then restored as the task
// service restores it, advanced over far clocks, sent into sudden death again and saved. Any
// crash, sanitizer report, leak or hang, or a block of another size, is a failure.
#pragma once
#include <cstddef>
#include <cstdint>

void RunBackgroundStateFuzzInput(const uint8_t* pData, size_t size);
