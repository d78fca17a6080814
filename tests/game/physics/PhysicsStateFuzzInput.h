// One input of the physics-state fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the first byte chooses the block (collision manager, explosion manager or
// body), the rest is laid over a good block of a small match on a 128 x 128 landscape. A block
// the check refuses is not loaded; an accepted one is loaded and the moves, queries, table
// edits and retirements run over it. Any crash, sanitizer report or leak is a failure.
#pragma once
#include <cstddef>
#include <cstdint>

void RunPhysicsStateFuzzInput(const uint8_t* pData, size_t size);
