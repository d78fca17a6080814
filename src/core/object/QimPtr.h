// Counted references: QimPtr holds one reference; QimPtrArray is a growable array of them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "src/core/object/QimAlloc.h"
#include "src/core/object/QimTypes.h"

template <class T>
class QimPtr {
public:
    QimPtr() = default;
    QimPtr(T* p) : m_p(p)  // NOLINT: implicit on purpose, as a raw pointer converts
    {
        if (m_p) m_p->AddRef();
    }
    QimPtr(const QimPtr& o) : QimPtr(o.m_p) {}
    QimPtr(QimPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~QimPtr()
    {
        if (m_p) m_p->Release();
    }

    // Adds the new reference before releasing the old one, so self-assignment is safe.
    QimPtr& operator=(T* p)
    {
        if (p) p->AddRef();
        T* old = m_p;
        m_p = p;
        if (old) old->Release();
        return *this;
    }
    QimPtr& operator=(const QimPtr& o) { return *this = o.m_p; }
    QimPtr& operator=(QimPtr&& o) noexcept
    {
        if (this != &o) {
            T* old = m_p;
            m_p = o.m_p;
            o.m_p = nullptr;
            if (old) old->Release();
        }
        return *this;
    }

    // Takes over a reference that the caller already holds (a QueryInterface result).
    void Attach(T* p)
    {
        T* old = m_p;
        m_p = p;
        if (old) old->Release();
    }
    T* Detach()
    {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }
    // Releases the held object and hands out the slot for an out-parameter.
    T** Receive()
    {
        *this = nullptr;
        return &m_p;
    }

    T* get() const { return m_p; }
    operator T*() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }

private:
    T* m_p = nullptr;
};

// Growable array of counted references, at most 65,535 elements. Operations that would need
// more room than that fail and change nothing.
template <class T>
class QimPtrArray {
public:
    static constexpr uint32_t kMaxCapacity = 65535;

    QimPtrArray() = default;
    QimPtrArray(const QimPtrArray& o) { *this = o; }
    QimPtrArray& operator=(const QimPtrArray& o)
    {
        if (this == &o) return *this;
        if (!SetSize(o.m_uCount)) return *this;
        for (uint32_t i = 0; i < m_uCount; ++i) m_pBlock[i] = o.m_pBlock[i];
        return *this;
    }
    ~QimPtrArray() { RemoveAll(); }

    uint32_t GetCount() const { return m_uCount; }
    uint16_t GetCapacity() const { return m_uCapacity; }
    uint16_t GetGrowthStep() const { return m_uStep; }
    T* operator[](uint32_t i) const { return m_pBlock[i]; }
    QimPtr<T>& At(uint32_t i) { return m_pBlock[i]; }
    QimPtr<T>* begin() { return m_pBlock; }
    QimPtr<T>* end() { return m_pBlock + m_uCount; }

    // Count = n. Above the capacity, a block of exactly n elements replaces the old one.
    bool SetSize(uint32_t n)
    {
        if (n > m_uCapacity) {
            if (n > kMaxCapacity) return false;
            auto* block = static_cast<QimPtr<T>*>(QimNew(QimArrayBytes(n, sizeof(QimPtr<T>))));
            if (!block) return false;
            for (uint32_t i = 0; i < n; ++i) new (&block[i]) QimPtr<T>();
            for (uint32_t i = 0; i < m_uCount; ++i) block[i] = m_pBlock[i];
            DestroyBlock();
            m_pBlock = block;
            m_uCapacity = static_cast<uint16_t>(n);
            m_uCount = n;
            return true;
        }
        for (uint32_t i = m_uCount; i > n; --i) m_pBlock[i - 1] = nullptr;
        m_uCount = n;
        return true;
    }

    // Makes room for n elements, growing by the step (which doubles after each growth).
    bool Reserve(uint32_t n)
    {
        if (m_uCapacity >= n) return true;
        if (n > kMaxCapacity) return false;
        uint32_t step = m_uStep ? m_uStep : 65536u;
        uint32_t capacity = (n + step) / step * step;
        if (capacity >= 65536u) capacity = kMaxCapacity;
        uint32_t count = m_uCount;
        if (!SetSize(capacity)) return false;
        m_uCount = count;
        m_uStep = static_cast<uint16_t>(m_uStep * 2u);
        return true;
    }

    // Returns the new slot, or null when the array is full or memory is exhausted.
    QimPtr<T>* Insert(uint32_t position, T* element)
    {
        if (position > m_uCount || !Reserve(m_uCount + 1)) return nullptr;
        for (uint32_t i = m_uCount; i > position; --i) m_pBlock[i] = static_cast<QimPtr<T>&&>(m_pBlock[i - 1]);
        m_pBlock[position] = element;
        ++m_uCount;
        return &m_pBlock[position];
    }
    QimPtr<T>* Append(T* element) { return Insert(m_uCount, element); }

    void Erase(uint32_t first, uint32_t last)
    {
        if (last > m_uCount) last = m_uCount;
        if (first >= last) return;
        for (uint32_t i = first; i < last; ++i) m_pBlock[i] = nullptr;
        uint32_t removed = last - first;
        for (uint32_t i = first; i + removed < m_uCount; ++i) m_pBlock[i] = static_cast<QimPtr<T>&&>(m_pBlock[i + removed]);
        for (uint32_t i = m_uCount - removed; i < m_uCount; ++i) m_pBlock[i] = nullptr;
        m_uCount -= removed;
    }

    void RemoveAll()
    {
        DestroyBlock();
        m_pBlock = nullptr;
        m_uCount = 0;
        m_uCapacity = 0;
        m_uStep = 4;
    }

private:
    // Releases the elements from the last to the first, then frees the block.
    void DestroyBlock()
    {
        if (!m_pBlock) return;
        for (uint32_t i = m_uCapacity; i > 0; --i) m_pBlock[i - 1].~QimPtr<T>();
        QimFree(m_pBlock);
    }

    uint32_t m_uCount = 0;
    uint16_t m_uCapacity = 0;
    uint16_t m_uStep = 4;
    QimPtr<T>* m_pBlock = nullptr;
};
