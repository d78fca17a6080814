/*
 * Stores delayed messages in a fixed table whose indices move between a stack of free slots and a
 * list of waiting ones. Queueing takes a slot in AllocEntry and fills in its message in Attach,
 * which relies on the new index being last in the waiting list. Update delivers what is due and
 * returns the slots.
 */
#include "src/app/XMessageRelayService.h"

#include <cstring>

#include "src/app/MessageRegistrationService.h"

QIM_DEFINE_GUID(CLSID_XMessageRelayService, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x01,
                0x07);

QIM_BEGIN_INTERFACE_MAP(XMessageRelayService)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(XMessageRelayService, Service, &CLSID_XMessageRelayService, nullptr)

XMessageRelayService::XMessageRelayService()
{
    // Index 0 is handed out first.
    for (uint32_t i = 0; i < kMaxEntries; ++i) m_auFree[i] = static_cast<uint8_t>(kMaxEntries - 1 - i);
}

XMessageRelayService::~XMessageRelayService()
{
    // Freeing the block is enough, because QueueMessage accepts only trivially destructible
    // message types.
    for (uint32_t i = 0; i < m_uPendingCount; ++i) QimFree(m_entries[m_auPending[i]].pMessage);
}

void* XMessageRelayService::AllocEntry(uint32_t due, uint32_t bytes)
{
    if (m_uFreeCount == 0) return nullptr;
    // Allocated before a slot is taken, so a failure here leaves both lists unchanged.
    void* block = QimNew(static_cast<int32_t>(bytes));
    if (!block) return nullptr;
    uint8_t index = m_auFree[--m_uFreeCount];
    m_entries[index] = {due, nullptr};
    m_auPending[m_uPendingCount++] = index;
    return block;
}

Message* XMessageRelayService::Attach(Message* pMessage)
{
    m_entries[m_auPending[m_uPendingCount - 1]].pMessage = pMessage;
    return pMessage;
}

uint32_t XMessageRelayService::Update(uint32_t time)
{
    for (uint32_t i = 0; i < m_uPendingCount;) {
        uint8_t index = m_auPending[i];
        Entry entry = m_entries[index];
        // Strictly later: an entry due at 100 still waits at time 100 and goes out at 101.
        if (entry.uDue >= time) {
            ++i;
            continue;
        }
        // Out of the lists first: the delivery may queue new messages.
        std::memmove(&m_auPending[i], &m_auPending[i + 1], m_uPendingCount - i - 1);
        // The next index has moved down into position i, so i stays as it is.
        --m_uPendingCount;
        m_auFree[m_uFreeCount++] = index;
        m_entries[index] = {};
        SendToMessageRegistration(entry.pMessage);
        ++m_uDelivered;
        QimFree(entry.pMessage);
    }
    return 10;
}
