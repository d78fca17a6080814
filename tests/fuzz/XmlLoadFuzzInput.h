// One input of the XML object file fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes are read as a document; a read that succeeds is written back
// and read again, and the two documents must be equal; every object made must be gone at the
// end. Any broken expectation aborts. The classes are those of the binary object file fuzzer.
#pragma once
#include <cstddef>
#include <cstdint>

void RunXmlLoadFuzzInput(const uint8_t* pData, size_t size);
