// One input of the advert replies fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: an advert client with no server host (nothing leaves the machine, and
// picture downloads find no host) takes a list of steps, each an operation byte and its
// arguments:
//   0  a raw datagram: 16-bit length (low byte first, cut at 1,024 and at the input's end),
//      then its bytes
//   1  an advert reply with a proper header: up to 536 bytes after it (zero-padded to 556)
//      with the 16-bit count first
//   2  a tick
//   3  a location (next byte, as a signed byte)
//   4  the advert is forgotten
//   5  the advert is taken and every text of it read
// Other operation bytes end the input. After every step the state stays within its table and
// every text lies inside the record's pool; a broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunAdvertRepliesFuzzInput(const uint8_t* pData, size_t size);
