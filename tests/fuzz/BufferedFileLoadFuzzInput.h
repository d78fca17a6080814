// One input of the file-load fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes as a file in the game folder, read through the file storage
// as a binary object file with and without the read buffer and as an XML object file through
// it. The buffered and the direct binary loads agree (result, and the file written back);
// every object made is gone at the end. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunBufferedFileLoadFuzzInput(const uint8_t* pData, size_t size);
