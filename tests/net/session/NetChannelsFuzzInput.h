// One input of the channels fuzzer, shared by the libFuzzer target and the test that replays
// its corpus: a device with a mirror (channel 0), a sequencer (3), a data pipe (4) and a
// resyncher (5), its peers 1 to 3, takes a list of steps. Byte 0's bit 0 makes the mirror its
// sender; each step is an operation byte and its arguments:
//   0-3  a packet to channel 0, 3, 4 or 5: sender (byte % 4), 16-bit length (low byte first,
//        cut at 566 and at the input's end), then the packet's bytes after the channel byte
//   4    a tick: the clock moves by the next byte x 10 ms, every object updates, the game ticks
//   5    the resyncher captures and compares (next byte: bit 0 forced, bit 1 recorded turn)
//   6    the sequencer advances
//   7    the mirror takes a new block of the next 16-bit length
//   8    the pipe's new turn (next byte: owner id; bit 0 of the one after: send)
//   9    the game's task state changes in one byte (next byte: which)
//   10   every object is killed and opened again
// Other operation bytes end the input. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunNetChannelsFuzzInput(const uint8_t* pData, size_t size);
