// The emitters' generator written out a second way, as the sequence it defines:
// a[0] = seed mod 2^30, a[1] = 1, a[n] = a[n-1] + a[n-2] for n < 55, and each draw the next
// a[m] = a[m-55] + a[m-24], all mod 2^30.
#pragma once
#include <cstdint>
#include <vector>

class ReferenceEmitterRandom {
public:
    explicit ReferenceEmitterRandom(uint32_t seed)
    {
        m_a = {seed % (1u << 30), 1};
        for (int n = 2; n < 55; ++n) m_a.push_back((m_a[n - 1] + m_a[n - 2]) % (1u << 30));
    }
    uint32_t Next()
    {
        size_t m = m_a.size();
        m_a.push_back((m_a[m - 55] + m_a[m - 24]) % (1u << 30));
        return m_a.back();
    }
    double NextU24() { return static_cast<double>((Next() / 64) % (1u << 24)); }

private:
    std::vector<uint32_t> m_a;
};
