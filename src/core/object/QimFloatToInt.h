// The one conversion from floating point to integers that the whole engine uses. It is
// defined for every input, as the phone's hardware conversion is: the value is truncated
// toward zero and saturated to the 32-bit range (NaN gives 0), signed for signed and narrower
// destinations, unsigned for a 32-bit unsigned destination; 8- and 16-bit destinations keep the
// low bits of that 32-bit result (-1.7 gives -1 as Int8; 300.9 gives 44 as Uint8). 64-bit
// destinations saturate to their own range.
#pragma once
#include <concepts>
#include <cstdint>
#include <limits>

template <std::integral T>
constexpr T QimFloatToInt(double value)
{
    using W = std::conditional_t<sizeof(T) == 8 || std::is_same_v<T, uint32_t>, T, int32_t>;
    constexpr double lo = static_cast<double>(std::numeric_limits<W>::min());
    // 2^bits for unsigned W, 2^(bits-1) for signed W: exact as a double.
    constexpr double limit = 2.0 * static_cast<double>(std::numeric_limits<W>::max() / 2 + 1);
    if (value != value) return 0;  // NaN
    W w;
    if (value <= lo)
        w = std::numeric_limits<W>::min();
    else if (value >= limit)
        w = std::numeric_limits<W>::max();
    else
        w = static_cast<W>(value);
    return static_cast<T>(w);  // narrower destinations keep the low bits
}
