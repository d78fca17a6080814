// One input of the online replies fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: a transport with no server host (nothing leaves the machine) takes a
// list of steps, each an operation byte and its arguments:
//   0  a raw datagram: 16-bit length (low byte first, cut at 1,024 and at the input's end),
//      then its bytes, into the reply handler
//   1  a reply with a proper header: the type byte, a 16-bit body length, then the body
//   2  a tick
//   3  a state request (next byte % 11)
//   4  an operation of the transport (next byte: which; the one after: its argument)
// Other operation bytes end the input. After every step the transport's counts stay within
// their bounds; a broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunOnlineRepliesFuzzInput(const uint8_t* pData, size_t size);
