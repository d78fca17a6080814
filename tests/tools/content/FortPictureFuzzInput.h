// One input of the fort-picture fuzzer, shared by the libFuzzer target and the test that replays
// its corpus: the bytes up to the first zero byte are a fort recipe, the rest the bytes of the
// fort's shape file, and the first byte picks the scale (1 or 2). The picture is either a whole
// 32-bit TGA file of the recipe's size or refused with a reason that names the fort; any
// broken expectation aborts.
#pragma once
#include <cstddef>
#include <cstdint>

void RunFortPictureFuzzInput(const uint8_t* pData, size_t size);
