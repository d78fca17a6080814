// One input of the creature-state fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the first byte chooses the block (a creature, its gravestone, the
// creature manager or a rope, which when accepted and attached is also swung), the rest is laid over the good block of a small match of two creatures on
// a 128 x 128 landscape. A block the check refuses is not loaded and changes nothing; an
// accepted one is loaded, rebuilt and ticked, and saved again. Any crash, sanitizer report or
// leak is a failure.
#pragma once
#include <cstddef>
#include <cstdint>

void RunPellumStateFuzzInput(const uint8_t* pData, size_t size);
