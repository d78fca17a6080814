// One input of the dispatch fuzzer, shared by the libFuzzer target and the test that replays
// its corpus. Byte 0 picks the allocation that fails (255 none); then frames, each a 16-bit
// length (low byte first; bit 15 writes the searching session's id into a channel-1 frame's
// bytes 2-5, bits 14-13 name the sender 0-3, the rest the length, cut at the input's end) and
// its bytes. They arrive at the queue transport and are dispatched to a searching session
// and counting channel objects, with session updates between rounds. Any broken expectation
// aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunNetDispatchFuzzInput(const uint8_t* pData, size_t size);
