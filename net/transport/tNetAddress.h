// A peer's transport address: the transport's 32-bit peer id in a 64-bit field; 0 is no
// address. The peer's state is asked of the active transport; a null address is neither
// connected nor unavailable and disconnects nothing.
#pragma once
#include <cstdint>

class tNetAddress {
public:
    void Clear() { m_uAddress = 0; }
    uint32_t GetPeerId() const { return static_cast<uint32_t>(m_uAddress); }
    void SetPeerId(uint32_t peerId) { m_uAddress = peerId; }
    bool IsNull() const { return m_uAddress == 0; }
    bool Differs(const tNetAddress& other) const { return GetPeerId() != other.GetPeerId(); }
    bool IsConnected() const;
    bool IsUnavailable() const;
    void Disconnect() const;
    // "%d" of the peer id in a shared buffer, for debug output only.
    const char* ToText() const;

private:
    uint64_t m_uAddress = 0;
};

// The object of one packet channel: handed each received packet of its channel with the
// sender's address and the payload length (the packet's length less channel and kind).
class tNetChannel {
public:
    virtual void ProcessPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength) = 0;

protected:
    ~tNetChannel() = default;
};
