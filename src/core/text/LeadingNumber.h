// Numbers read from the front of a text as atoi, atol and atof read them, but independent of
// the C locale: leading white space, then the longest number the text begins with (0 when it
// begins with none); what follows is ignored. Integers out of the target's range saturate at
// its limits instead of wrapping.
#pragma once
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

// The leading integer of the text: its sign and its magnitude (saturated at 2^64 - 1).
struct LeadingInteger {
    bool negative;
    uint64_t magnitude;
};
LeadingInteger ParseLeadingInteger(std::string_view text);
float ParseLeadingFloat32(std::string_view text);
double ParseLeadingFloat64(std::string_view text);
// Whether the text, after leading white space, begins with a digit or a sign and a digit.
bool BeginsWithNumber(std::string_view text);

template <class T>
T ParseLeadingNumber(std::string_view text)
{
    if constexpr (std::is_same_v<T, float>) {
        return ParseLeadingFloat32(text);
    } else if constexpr (std::is_same_v<T, double>) {
        return ParseLeadingFloat64(text);
    } else {
        const LeadingInteger n = ParseLeadingInteger(text);
        using Limits = std::numeric_limits<T>;
        if (!n.negative) return n.magnitude > uint64_t(Limits::max()) ? Limits::max() : static_cast<T>(n.magnitude);
        if constexpr (std::is_unsigned_v<T>) {
            return T(0);
        } else {
            const uint64_t most = uint64_t(-(Limits::min() + 1)) + 1;  // the magnitude of the minimum
            return n.magnitude >= most ? Limits::min() : static_cast<T>(-static_cast<int64_t>(n.magnitude));
        }
    }
}
