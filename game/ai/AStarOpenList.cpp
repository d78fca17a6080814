/*
 * Keeps the search's open nodes in an array heap with the lowest priority at entry 0. Push and
 * DecreasePriority mend the order upwards through SiftUp, PopMin downwards from the root.
 */
#include "game/ai/AStarOpenList.h"

#include <utility>

void AStarOpenList::Push(int32_t index, int32_t priority)
{
    if (m_nCount >= kCapacity) return;
    m_aEntries[m_nCount] = {priority, index};
    SiftUp(m_nCount++);
}

void AStarOpenList::SiftUp(int32_t i)
{
    while (i > 0) {
        const int32_t parent = (i - 1) / 2;
        if (m_aEntries[parent].nPriority < m_aEntries[i].nPriority) return;
        std::swap(m_aEntries[parent], m_aEntries[i]);
        i = parent;
    }
}

int32_t AStarOpenList::PopMin()
{
    if (m_nCount == 0) return -1;
    const int32_t root = m_aEntries[0].nIndex;
    // The last entry fills the root and sinks to its place. If it was the only one, the count is
    // now 0, neither child test passes and the loop returns at once.
    m_aEntries[0] = m_aEntries[--m_nCount];
    for (int32_t i = 0;;) {
        int32_t choice = i;
        const int32_t left = 2 * i + 1, right = left + 1;
        if (left < m_nCount && m_aEntries[left].nPriority <= m_aEntries[i].nPriority) choice = left;
        if (right < m_nCount && m_aEntries[right].nPriority <= m_aEntries[choice].nPriority) choice = right;
        if (choice == i) return root;
        std::swap(m_aEntries[i], m_aEntries[choice]);
        i = choice;
    }
}

// The entry can only rise, so the new priority must not be above the old one.
void AStarOpenList::DecreasePriority(int32_t index, int32_t priority)
{
    for (int32_t i = 0; i < m_nCount; ++i) {
        if (m_aEntries[i].nIndex != index) continue;
        m_aEntries[i].nPriority = priority;
        SiftUp(i);
        return;
    }
}
