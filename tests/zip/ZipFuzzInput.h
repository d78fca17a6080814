// One input of the zip archive fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes are opened as an archive; every member is opened and read
// to its end or its failure, and read again after a seek back to its start, which must give
// the same bytes or the same failure; a member read to its end holds its stated size. Every
// object made must be gone at the end. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void QueueZipFuzzClasses();
void RunZipFuzzInput(const uint8_t* pData, size_t size);
