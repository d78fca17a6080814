// The engine's growable array of plain elements (pointers, handles, small records): three
// pointers {begin, end, capacity end}. Growth adds the larger of the request and half the
// capacity, so appending n elements one by one copies O(n) elements in all.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "src/core/object/QimAlloc.h"

template <class T>
class XDynArray {
    static_assert(std::is_trivially_copyable_v<T>, "XDynArray holds plain elements");

public:
    XDynArray() = default;
    XDynArray(const XDynArray&) = delete;
    XDynArray& operator=(const XDynArray&) = delete;
    XDynArray(XDynArray&& o) noexcept : m_pBegin(o.m_pBegin), m_pEnd(o.m_pEnd), m_pCapacityEnd(o.m_pCapacityEnd)
    {
        o.m_pBegin = o.m_pEnd = o.m_pCapacityEnd = nullptr;
    }
    ~XDynArray() { QimFree(m_pBegin); }

    uint32_t GetCount() const { return static_cast<uint32_t>(m_pEnd - m_pBegin); }
    uint32_t GetCapacity() const { return static_cast<uint32_t>(m_pCapacityEnd - m_pBegin); }
    bool IsEmpty() const { return m_pEnd == m_pBegin; }
    T& operator[](uint32_t i) { return m_pBegin[i]; }
    const T& operator[](uint32_t i) const { return m_pBegin[i]; }
    T* begin() { return m_pBegin; }
    T* end() { return m_pEnd; }
    const T* begin() const { return m_pBegin; }
    const T* end() const { return m_pEnd; }

    // Makes room for at least n more elements: capacity + max(n, capacity / 2). The count is
    // unchanged. False (and nothing changed) when the block cannot be had.
    bool Grow(uint32_t n)
    {
        uint64_t capacity = GetCapacity();
        uint64_t step = n > capacity / 2 ? n : capacity / 2;
        if (step == 0) return true;
        int32_t bytes = QimArrayBytes(capacity + step, sizeof(T));
        if (bytes < 0) return false;
        T* block = static_cast<T*>(QimMalloc(bytes));
        if (!block) return false;
        uint32_t count = GetCount();
        if (count) std::memcpy(static_cast<void*>(block), m_pBegin, count * sizeof(T));
        QimFree(m_pBegin);
        m_pBegin = block;
        m_pEnd = block + count;
        m_pCapacityEnd = block + capacity + step;
        return true;
    }

    // Truncates to n elements, or appends copies of the fill value up to n.
    bool Resize(uint32_t n, const T& fill)
    {
        uint32_t count = GetCount();
        if (n <= count) {
            m_pEnd = m_pBegin + n;
            return true;
        }
        T copy = fill;  // the fill value may live in this array
        if (n > GetCapacity() && !Grow(n - count)) return false;
        for (T* p = m_pEnd; p != m_pBegin + n; ++p) *p = copy;
        m_pEnd = m_pBegin + n;
        return true;
    }

    bool PushBack(const T& value)
    {
        if (m_pEnd == m_pCapacityEnd) {
            T copy = value;
            if (!Grow(1)) return false;
            *m_pEnd++ = copy;
            return true;
        }
        *m_pEnd++ = value;
        return true;
    }

    // Removes the element at i, keeping the order of the rest.
    void Erase(uint32_t i)
    {
        if (i >= GetCount()) return;
        std::memmove(static_cast<void*>(m_pBegin + i), m_pBegin + i + 1, (GetCount() - i - 1) * sizeof(T));
        --m_pEnd;
    }

    void Clear() { m_pEnd = m_pBegin; }

    // Empties the array and gives its block back.
    void Free()
    {
        QimFree(m_pBegin);
        m_pBegin = m_pEnd = m_pCapacityEnd = nullptr;
    }

private:
    T* m_pBegin = nullptr;
    T* m_pEnd = nullptr;
    T* m_pCapacityEnd = nullptr;
};
