// One input of the text fuzzer, shared by the libFuzzer target and the test that replays its
// corpus: the bytes as UTF-8 text (decoding never passes the terminating NUL, the character
// counts and offsets agree) and as number and GUID text of the object files (what is parsed
// prints and parses back to the same value; the document-text check agrees with expat).
// Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunTextDecodingFuzzInput(const uint8_t* pData, size_t size);
