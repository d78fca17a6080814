// One input of the level-picture fuzzer, shared by the libFuzzer target and the test that
// replays its corpus: the bytes as a level picture loaded into the device landscape. A picture
// is taken only with sides that are multiples of 128 and within the buffer, and then every
// pixel of the landscape is the picture's, solid exactly where its alpha is above 200; a
// refused one leaves the landscape as it was. Any broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunLevelPictureFuzzInput(const uint8_t* pData, size_t size);
