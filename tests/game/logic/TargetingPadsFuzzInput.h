// One input of the targeting-pads fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the first byte chooses a targeted weapon, the rest are the turn owner's
// pads as a peer may send them (4 button bytes and 13 analogue bytes each), played one a tick
// into a two-team match of stub creatures that keeps going back to its targeting. Aborts when
// the target point stops being a finite point; any crash or sanitizer report is a failure.
// The engine must be started with the game's classes.
#pragma once
#include <cstddef>
#include <cstdint>

void RunTargetingPadsFuzzInput(const uint8_t* pData, size_t size);
