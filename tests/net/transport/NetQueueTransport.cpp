/*
 * Holds delivered packets and hands them out one per call in arrival order. Refusals on arrival
 * and frames too large for the reader share one lost count.
 */
#include "tests/net/transport/NetQueueTransport.h"

bool NetQueueTransport::Deliver(uint32_t peerId, const uint8_t* pBytes, uint32_t length)
{
    // An empty payload is refused without being counted, even from peer 0.
    if (peerId == 0 || length == 0 || length > kMaxPacket || m_Queue.size() >= kMaxQueued) {
        if (length != 0) ++m_nReceivedLost;
        return false;
    }
    m_Queue.push_back({peerId, std::vector<uint8_t>(pBytes, pBytes + length)});
    return true;
}

void NetQueueTransport::SendSomeData(const uint8_t* pBytes, uint32_t length)
{
    if (m_bKeepSent) m_Sent.emplace_back(pBytes, pBytes + length);
}

void NetQueueTransport::ReceiveSomeData(uint8_t* pBuffer, uint32_t capacity, uint32_t* pSize, uint32_t* pPeerId)
{
    *pSize = *pPeerId = 0;
    while (!m_Queue.empty()) {
        Frame frame = std::move(m_Queue.front());
        m_Queue.pop_front();
        // The loop moves on to the next frame, so a size of 0 tells the caller that the queue is
        // empty.
        if (frame.bytes.size() > capacity) {
            ++m_nReceivedLost;
            continue;
        }
        std::copy(frame.bytes.begin(), frame.bytes.end(), pBuffer);
        *pSize = static_cast<uint32_t>(frame.bytes.size());
        *pPeerId = frame.peerId;
        return;
    }
}
