// The flag words of the network library's objects: bits set or cleared by a list of bit
// numbers, an empty list meaning every bit.
#pragma once
#include <cstdint>
#include <initializer_list>

inline uint32_t tNetSetFlags(uint32_t flags, bool set, std::initializer_list<uint32_t> bits)
{
    uint32_t mask = bits.size() == 0 ? ~0u : 0u;
    for (uint32_t bit : bits) mask |= 1u << bit;
    return set ? flags | mask : flags & ~mask;
}
