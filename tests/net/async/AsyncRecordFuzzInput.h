// The turn-record fuzzer's input, shared with the corpus test: byte 0 chooses how the rest
// becomes the received match data (bit 0: as it stands; else laid over a version 11 record
// from its pad states on, with bit 1 a count of all ones and bit 2 no data at all), which is
// received and, when accepted, replayed for a bounded number of ticks.
#pragma once
#include <cstddef>
#include <cstdint>

void RunAsyncRecordFuzzInput(const uint8_t* pData, size_t size);
