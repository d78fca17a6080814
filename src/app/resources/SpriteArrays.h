// Write access to the copy-on-write per-sprite arrays of sprite sets and frame tables.
#pragma once
#include <cstdint>

#include "src/core/serial/QimArray.h"

// The array at n entries: the entries kept are unchanged, the new ones hold the fill value.
// Null when memory runs out (the array is then as it was).
template <class T>
T* ResizeFilled(XMFArray<T>& array, uint32_t n, const T& fill)
{
    const uint32_t before = array.GetCount();
    T* p = array.MakeWritable(n);
    if (!p) return nullptr;
    for (uint32_t i = before; i < n; ++i) p[i] = fill;
    return p;
}

// The writable storage of an array at its current count.
template <class T>
T* Writable(XMFArray<T>& array)
{
    return array.MakeWritable(array.GetCount());
}

// Emptied to the kind's shared empty array.
template <class T>
void Empty(XMFArray<T>& array)
{
    array.MakeWritable(0, kArrayEmptyOnZero);
}
