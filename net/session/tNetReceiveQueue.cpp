/*
 * Holds packets in arrival order at the front of a fixed array: Push appends behind the last, Pop
 * copies out slot 0 and moves the rest down, so the used slots stay without gaps.
 */
#include "net/session/tNetReceiveQueue.h"

#include <cstdio>
#include <cstring>

bool tNetReceiveQueue::Push(const uint8_t* pBytes, uint32_t length, uint32_t peerId)
{
    if (m_uNumFrames == kFrames || length > kFrameBytes) {
        std::printf("\n**************** WARNING RECEIVED DATA LOST\n");
        ++m_nLost;
        return false;
    }
    Frame& frame = m_Frames[m_uNumFrames++];
    if (length) std::memcpy(frame.buffer, pBytes, length);
    frame.uSize = length;
    frame.uPeer = peerId;
    return true;
}

void tNetReceiveQueue::Pop(uint8_t* pBuffer, uint32_t capacity, uint32_t* pSize, uint32_t* pPeerId)
{
    while (m_uNumFrames > 0) {
        const Frame& oldest = m_Frames[0];
        // Kept in a variable because oldest refers to slot 0, which the shift below overwrites
        // before the result is needed again at the end.
        const bool fits = oldest.uSize <= capacity;
        if (fits) {
            std::memcpy(pBuffer, oldest.buffer, oldest.uSize);
            *pSize = oldest.uSize;
            *pPeerId = oldest.uPeer;
        } else {
            ++m_nLost;
        }
        for (uint32_t i = 1; i < m_uNumFrames; ++i) {
            std::memcpy(m_Frames[i - 1].buffer, m_Frames[i].buffer, m_Frames[i].uSize);
            m_Frames[i - 1].uSize = m_Frames[i].uSize;
            m_Frames[i - 1].uPeer = m_Frames[i].uPeer;
        }
        --m_uNumFrames;
        if (fits) return;
    }
}
