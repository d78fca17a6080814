// One input of the HTTP answer reader's fuzzer, shared by the libFuzzer target and the test
// that replays its corpus. Byte 0: the body cap (0 to 255); byte 1, bit 0: the connection has
// closed. The rest is the answer's bytes, read whole and at every cut of its last 64 bytes;
// a complete body is also read as the recharge lookup reads it. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunHttpResponseFuzzInput(const uint8_t* pData, size_t size);
