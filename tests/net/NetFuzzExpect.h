// The fuzz inputs' checks: a broken expectation names itself and aborts, which the fuzzer
// records as a finding and the corpus test as a crash.
#pragma once
#include <cstdio>
#include <cstdlib>

inline void NetFuzzExpect(bool holds, const char* pWhat)
{
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", pWhat);
    std::abort();
}
#define EXPECT_HOLDS(condition) NetFuzzExpect(condition, #condition)
