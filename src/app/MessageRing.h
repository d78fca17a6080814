// The message ring: messages are cut from one block in turn and never freed; the ring
// overwrites them as it wraps. Each message is preceded by a word holding its record size.
// Messages cut since the frame mark (set at the start of every task-manager update) are in
// use; an allocation that would overwrite one of them fails.
#pragma once
#include <cstdint>

class MessageRing {
public:
    // Records are aligned for the message's table pointer; the size word takes one unit.
    static constexpr uint32_t kAlign = alignof(void*);
    static constexpr uint32_t RecordSize(uint32_t bytes) { return (bytes + kAlign + kAlign - 1) & ~(kAlign - 1); }

    MessageRing() = default;
    MessageRing(const MessageRing&) = delete;
    MessageRing& operator=(const MessageRing&) = delete;
    ~MessageRing() { Destroy(); }

    bool Create(uint32_t capacity);
    void Destroy();

    // The memory for a message of the given size; null above the capacity, when the ring has
    // no block, or when the record would overwrite a message still in use (which also stops
    // a debug build: the ring is too small for what one update sends).
    void* Alloc(uint32_t bytes);
    void MarkFrame() { m_uInUse = 0; }

    uint32_t GetCapacity() const { return m_uCapacity; }
    uint32_t GetWriteOffset() const { return m_uWrite; }

private:
    uint8_t* m_pBuffer = nullptr;
    uint32_t m_uWrite = 0;
    uint32_t m_uCapacity = 0;
    uint32_t m_uInUse = 0;  // bytes from the frame's first record on, skipped tails included
};

// Memory for a message on the task manager's ring (null without a task manager).
void* AllocMessage(uint32_t bytes);
