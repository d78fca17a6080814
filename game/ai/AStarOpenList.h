// The grid path search's open list: a binary heap of 256 (priority, node) entries, entry i the
// parent of 2i + 1 and 2i + 2. Equal priorities keep no order of arrival: a new entry passes
// every parent of its own priority, and a sifted one gives way to children of its own.
#pragma once
#include <cstdint>

class AStarOpenList {
public:
    static constexpr int32_t kCapacity = 256;

    void Clear() { m_nCount = 0; }
    bool IsEmpty() const { return m_nCount == 0; }
    int32_t GetCount() const { return m_nCount; }
    // Ignored when the list is full.
    void Push(int32_t index, int32_t priority);
    // The node of the lowest priority, taken off; -1 when empty.
    int32_t PopMin();
    // The first entry of the node takes the priority and rises; nothing when the node is not
    // in the list.
    void DecreasePriority(int32_t index, int32_t priority);

    struct Entry {
        int32_t nPriority;
        int32_t nIndex;
    };
    const Entry& GetEntry(int32_t i) const { return m_aEntries[i]; }

private:
    void SiftUp(int32_t i);

    Entry m_aEntries[kCapacity] = {};
    int32_t m_nCount = 0;
};
