// Channel 2 packets as a device of the session would send them, built byte by byte from their
// layout, for the tests of the player set and its fuzz target.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace PlayerSetPackets {

struct Entry {
    uint8_t id = 255;
    uint32_t uid = 0;
    std::string name, displayName;
    uint32_t device = 0;
};

inline void PutU32(std::vector<uint8_t>& p, uint32_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void PutName(std::vector<uint8_t>& p, uint32_t at, const std::string& s)
{
    std::memcpy(p.data() + at, s.data(), s.size() < 64 ? s.size() : 64);
}

inline std::vector<uint8_t> Head(uint32_t length, uint8_t kind, uint32_t session)
{
    std::vector<uint8_t> p(length);
    p[0] = 2;
    p[1] = kind;
    PutU32(p, 2, session);
    return p;
}

// Entries 0 to 3 (uid, name, display name); the device type of the sender.
inline std::vector<uint8_t> JoinRequest(const std::vector<Entry>& e, uint32_t device = 5, uint32_t session = 0)
{
    std::vector<uint8_t> p = Head(538, 10, session);
    for (size_t i = 0; i < e.size(); ++i) {
        PutU32(p, 6 + 4 * i, e[i].uid);
        PutName(p, 22 + 64 * i, e[i].name);
        PutName(p, 278 + 64 * i, e[i].displayName);
    }
    PutU32(p, 534, device);
    return p;
}

inline std::vector<uint8_t> Refusal(uint32_t uid, const std::string& name, uint8_t reason, uint32_t session = 0)
{
    std::vector<uint8_t> p = Head(78, 11, session);
    PutU32(p, 6, uid);
    PutName(p, 10, name);
    p[74] = reason;
    return p;
}

inline std::vector<uint8_t> Roster(const std::vector<Entry>& e, uint32_t session = 0)
{
    std::vector<uint8_t> p = Head(554, 12, session);
    for (size_t i = 0; i < 4; ++i) p[6 + i] = i < e.size() ? e[i].id : 255;
    for (size_t i = 0; i < e.size(); ++i) {
        PutU32(p, 10 + 4 * i, e[i].uid);
        PutName(p, 26 + 64 * i, e[i].name);
        PutName(p, 282 + 64 * i, e[i].displayName);
        PutU32(p, 538 + 4 * i, e[i].device);
    }
    return p;
}

inline std::vector<uint8_t> Leave(uint32_t uid, const std::string& name, uint32_t session = 0)
{
    std::vector<uint8_t> p = Head(74, 13, session);
    PutU32(p, 6, uid);
    PutName(p, 10, name);
    return p;
}

// n own ids, then the others; 255 fills.
inline std::vector<uint8_t> KeepAlive(uint8_t n, const std::vector<uint8_t>& ids, uint32_t session = 0)
{
    std::vector<uint8_t> p = Head(11, 14, session);
    p[6] = n;
    for (size_t i = 0; i < 4; ++i) p[7 + i] = i < ids.size() ? ids[i] : 255;
    return p;
}

}  // namespace PlayerSetPackets
