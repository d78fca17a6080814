// One input of the player-set fuzzer, shared by the libFuzzer target and the test that replays
// its corpus. Byte 0 picks the state the set is brought to (see the input's table of states),
// byte 1 the allocation that fails (255 none); then packets, each a sender byte (1 to 4 by its
// low two bits; bit 7 writes the session's id into bytes 2 to 5), a length byte (cut at the
// input's end) and the packet's bytes, whose channel byte becomes 2 or, when it is 16 or more,
// a player's channel 16 to 64. Each packet is handed to the set and followed by an update.
// At the end the set is closed and must reach its closed state. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunPlayerSetFuzzInput(const uint8_t* pData, size_t size);
