// The computer player's last-in first-out store of 32-bit entries: plan codes with their
// operands, the rope plan and the jetpack path. It holds 256; a push onto a full stack is
// refused, a pop of more than it holds leaves it empty, and a peek outside it finds nothing.
#pragma once
#include <cstdint>
#include <optional>

class AIStateStack {
public:
    static constexpr int32_t kCapacity = 256;

    void Reset() { m_nTop = -1; }
    // False (nothing stored) when the stack is full. The name only labels traces.
    bool Push(int32_t entry, const char* = nullptr)
    {
        if (m_nTop + 1 >= kCapacity) return false;
        m_aEntries[++m_nTop] = entry;
        return true;
    }
    // n entries off the top (none for n below 1).
    void Pop(int32_t n)
    {
        if (n <= 0) return;
        m_nTop = n > m_nTop ? -1 : m_nTop - n;
    }
    // The entry at the top plus the offset: 0 the top, -1 the entry below it.
    std::optional<int32_t> Peek(int32_t offset) const
    {
        const int64_t at = int64_t{m_nTop} + offset;
        if (at < 0 || at > m_nTop) return std::nullopt;
        return m_aEntries[at];
    }
    bool IsEmpty() const { return m_nTop < 0; }
    int32_t GetCount() const { return m_nTop + 1; }

private:
    int32_t m_aEntries[kCapacity] = {};
    int32_t m_nTop = -1;
};
