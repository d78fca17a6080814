// A transport's queue of received packets: a fixed array of frames, oldest first, each with
// its sender's peer id. A packet that finds the queue full is dropped and counted as lost.
// Not locked: its owner guards it.
#pragma once
#include <cstdint>

class tNetReceiveQueue {
public:
    static constexpr uint32_t kFrameBytes = 10240;
    static constexpr uint32_t kFrames = 20;

    // False, with the loss counted, when the queue is full or the packet does not fit a frame.
    bool Push(const uint8_t* pBytes, uint32_t length, uint32_t peerId);
    // The oldest packet that fits the buffer (older ones that do not are dropped and counted);
    // the size stays as the caller set it when none waits.
    void Pop(uint8_t* pBuffer, uint32_t capacity, uint32_t* pSize, uint32_t* pPeerId);
    uint32_t GetCount() const { return m_uNumFrames; }
    int32_t GetNumLost() const { return m_nLost; }

private:
    struct Frame {
        uint8_t buffer[kFrameBytes];
        uint32_t uSize;
        uint32_t uPeer;
    };
    Frame m_Frames[kFrames];
    uint32_t m_uNumFrames = 0;
    int32_t m_nLost = 0;
};
