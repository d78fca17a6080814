// The multi-index compaction written the direct way, element against element: the reference
// the table-driven compaction must match exactly (the tests compare them, the benchmark
// times them). For each element j in order, every later-or-same element m equal to it has its
// index entries replaced by the next new number k; j is kept when any entry was replaced.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "src/core/math/XMathVectors.h"

namespace reference {

inline bool Same(const XMath::XColor4ub& a, const XMath::XColor4ub& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool Same(const XMath::XCoord2f& a, const XMath::XCoord2f& b) { return a.x == b.x && a.y == b.y; }
inline bool Same(const XMath::XCoord3f& a, const XMath::XCoord3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool Same(const XMath::XNormal3f& a, const XMath::XNormal3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Rewrites the indices and returns the kept elements.
template <class T>
std::vector<T> Compact(const std::vector<T>& elements, std::vector<uint16_t>& indices)
{
    std::vector<T> kept;
    const uint32_t n = static_cast<uint32_t>(elements.size());
    for (uint32_t j = 0; j < n; ++j) {
        bool replaced = false;
        const uint16_t k = static_cast<uint16_t>(kept.size());
        for (uint32_t m = j; m < n; ++m) {
            if (!Same(elements[m], elements[j])) continue;
            for (uint16_t& index : indices)
                if (index == m) {
                    index = k;
                    replaced = true;
                }
        }
        if (replaced) kept.push_back(elements[j]);
    }
    return kept;
}

}  // namespace reference
