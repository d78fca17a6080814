// The peer-to-peer transport as the shell sees it, until the transports are built: the frame
// routine flushes its send queue once per frame; the calls are counted.
#pragma once
#include <atomic>
#include <cstdint>

class NetPeerToPeerImpl {
public:
    NetPeerToPeerImpl() { theInstance = this; }
    ~NetPeerToPeerImpl() { theInstance = nullptr; }
    static inline NetPeerToPeerImpl* theInstance = nullptr;

    void sendNextDataInQueue() { ++m_nSends; }

    std::atomic<uint32_t> m_nSends = 0;
};
