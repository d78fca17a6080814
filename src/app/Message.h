// Messages between engine tasks. A message is a record with a table of operations and a
// 16-bit id; records live in the task manager's message ring and are never freed one by one,
// so every message class is trivially destructible.
#pragma once
#include <cstdint>

#include "src/core/object/QimTypes.h"

constexpr uint16_t kMsgTaskBirth = 64;
constexpr uint16_t kMsgTaskProbe = 65;
constexpr uint16_t kMsgTaskDeath = 66;
// Ids with this bit set are forwarded by the message registration service to the tasks that
// registered an interest in them.
constexpr uint16_t kMsgRegisteredBit = 0x8000;

// Bit 0 of a message's delivery flags: the registration service keeps it to itself.
constexpr uint32_t kMsgNotForwarded = 1;

struct Message {
    explicit Message(uint16_t id) : m_uId(id) {}
    virtual uint32_t GetDeliveryFlags() const { return 0; }

    uint16_t m_uId;
};

// Sent by the task manager when a task is added; carries the task's new handle.
struct TaskBirthMessage : Message {
    explicit TaskBirthMessage(uint32_t handle) : Message(kMsgTaskBirth), m_uHandle(handle) {}
    uint32_t m_uHandle;
};

// Asks a task whether it is there: every task's base handler sets the handled flag.
struct TaskProbeMessage : Message {
    explicit TaskProbeMessage(uint32_t value = 0) : Message(kMsgTaskProbe), m_uValue(value) {}
    uint32_t m_uValue;
    uint8_t m_bHandled = 0;
};

// Sent by the task manager when a task is killed.
struct TaskDeathMessage : Message {
    TaskDeathMessage() : Message(kMsgTaskDeath) {}
};
