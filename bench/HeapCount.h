// For the benchmarks that count heap allocations: the program's operator new and delete, which
// count every C++ allocation in s_heapAllocations. One file of a program includes it.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> s_heapAllocations{0};

}  // namespace

// Out of line, so that no call site sees the malloc behind the new it pairs with its delete.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    ++s_heapAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
