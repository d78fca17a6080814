// The compression function of MD5 (RFC 1321): one 64-byte block folded into the four chaining
// words, the results added to them as MD5 does.
#pragma once
#include <cstdint>

void Md5Compress(uint32_t state[4], const uint8_t block[64]);
