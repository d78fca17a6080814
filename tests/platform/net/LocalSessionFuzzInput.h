// One input of the local session's fuzzer, shared by the libFuzzer target and the test that
// replays its corpus. Byte 0: bit 0 makes the session a host, bit 1 has it accept connection
// requests. Then datagrams, each a 16-bit length (low byte first, cut at the input's end; bit
// 15 sends it from a second address) and its bytes, read as if they had arrived; the session's
// reports go to the transport's session side (a browser), whose receive queue is drained into
// a 576-byte buffer. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunLocalSessionFuzzInput(const uint8_t* pData, size_t size);
