// The relay holds up to 256 delayed messages and hands each to the message registration
// service once the update time has passed its due time. It asks only for the timed queue and
// keeps the default TimedUpdate, so it delivers under scheduling mode 0 only.
#pragma once
#include <new>
#include <type_traits>
#include <utility>

#include "src/app/TaskKinds.h"

QIM_DECLARE_GUID(CLSID_XMessageRelayService);

class XMessageRelayService : public Service {
    QIM_DECLARE_CLASS(XMessageRelayService)
public:
    static constexpr uint32_t kMaxEntries = 256;

    XMessageRelayService();
    ~XMessageRelayService();

    // Delivers every entry due before the time; entries due at it or later wait. Returns 10.
    uint32_t Update(uint32_t time) override;

    // Builds a message in a block of its own, to be relayed after the due time. Null when 256
    // messages wait already or memory is exhausted.
    template <class M, class... Args>
    M* QueueMessage(uint32_t due, Args&&... args)
    {
        static_assert(std::is_base_of_v<Message, M> && std::is_trivially_destructible_v<M>);
        void* block = AllocEntry(due, sizeof(M));
        return block ? static_cast<M*>(Attach(new (block) M(std::forward<Args>(args)...))) : nullptr;
    }

    uint32_t GetPendingCount() const { return m_uPendingCount; }
    uint32_t GetDeliveredCount() const { return m_uDelivered; }

private:
    struct Entry {
        uint32_t uDue;
        Message* pMessage;  // in a block of its own
    };

    void* AllocEntry(uint32_t due, uint32_t bytes);
    Message* Attach(Message* pMessage);

    Entry m_entries[kMaxEntries] = {};
    uint8_t m_auFree[kMaxEntries];     // free entry indices, the next at the end
    uint8_t m_auPending[kMaxEntries];  // waiting entry indices, in queueing order
    uint32_t m_uFreeCount = kMaxEntries;
    uint32_t m_uPendingCount = 0;
    uint32_t m_uDelivered = 0;
};
