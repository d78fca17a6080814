/*
 * Answers a binary room protocol over UDP from one socket, keeping users and rooms in memory.
 * Nothing happens between calls of Pump: it reads waiting datagrams, logs each, hands it to
 * Handle, then sends the delayed replies that are due. Handle changes the users and rooms first
 * and then answers through Reply, where the configured faults apply, so a dropped reply leaves its
 * request carried out. Datagrams relayed between members skip Reply and its faults.
 */
#include "tests/wpserver/WPTestServer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "src/core/storage/QimClock.h"

namespace {

// The protocol's constants as this server knows them.
constexpr char kMagic[8] = {'K', 'V', 'T', 'R', 'B', 'L', 'Q', ' '};
constexpr uint32_t kVersion = 0x00010019;
constexpr uint8_t kTagBytes[4] = {0x0D, 0x0C, 0x0B, 0x0A};
constexpr uint32_t kUnknownUser = 0x78EF93AC, kFull = 0x24242342, kRemoved = 0x83753984, kRefused = 1;

// Little-endian whatever the host. The top byte is cast first, since p[3] promotes to a signed int
// and a value of 128 or more shifted by 24 would not fit it.
uint32_t Get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
void Put32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
// The field ends at its first zero byte or at its full width, so a 32-character name without a
// terminator is still read correctly.
std::string Text(const uint8_t* p, size_t width)
{
    size_t n = 0;
    while (n < width && p[n]) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}
// Writes no terminator and no padding; the rest of the field stays zero because Packet hands out
// zeroed bytes. Longer text is cut at the width.
void PutText(uint8_t* p, const std::string& text, size_t width)
{
    std::memcpy(p, text.data(), std::min(width, text.size()));
}

// The check rule: the first four bytes turned left by the type mod 31 plus one, mixed with the
// type times the golden-ratio constant.
bool CheckHolds(const uint8_t* p, uint32_t size, uint32_t type)
{
    // The turn is 1 to 31, never 0, so the right shift by 32 - turn stays below 32 and is defined.
    // Type 39 gives 39 % 31 + 1 = 9. The caller must have checked the size, as the last four bytes
    // are read from it.
    const uint32_t head = Get32(p), turn = type % 31 + 1;
    return Get32(p + size - 4) == (((head << turn) | (head >> (32 - turn))) ^ (type * 0x9E3779B1u));
}

// The size of each request type and whether it ends with a check value.
bool RequestShape(uint32_t type, uint32_t* pSize, bool* pChecked)
{
    *pChecked = true;
    // Sizes count the 20-byte header and, where there is one, the closing check value. A type not
    // listed here gets no reply at all from Handle.
    switch (type) {
    case 39: *pSize = 100; return true;
    case 14: *pSize = 108; return true;
    case 17: *pSize = 36; return true;
    case 20: *pSize = 56; return true;
    case 23: *pSize = 40; return true;
    case 26: *pSize = 28; *pChecked = false; return true;
    case 29: *pSize = 36; return true;
    case 32: *pSize = 32; return true;
    case 35: *pSize = 32; return true;
    default: return false;
    }
}

}  // namespace

bool WPTestServer::Open(uint32_t address) { return Open(address, Faults()); }

bool WPTestServer::Open(uint32_t address, const Faults& faults)
{
    m_Faults = faults;
    // The stray socket is opened only for its fault. Port 0 lets the system choose a free port,
    // which makes its datagrams come from a different port than the server's.
    return m_Socket.Open(address, kPort) && (!faults.strayDatagram || m_Stray.Open(address, 0));
}

// Lays out the header common to requests and replies: magic at 0, version at 8, tag at 12, type at
// 16. The size must be at least 20; what follows the header is zero until the caller fills it.
std::vector<uint8_t> WPTestServer::Packet(uint32_t type, uint32_t size) const
{
    std::vector<uint8_t> bytes(size, 0);
    std::memcpy(bytes.data(), kMagic, 8);
    Put32(bytes.data() + 8, kVersion);
    std::memcpy(bytes.data() + 12, kTagBytes, 4);
    Put32(bytes.data() + 16, type);
    return bytes;
}

uint32_t WPTestServer::Pump()
{
    uint32_t read = 0;
    uint8_t buffer[2048];
    uint32_t address = 0;
    uint16_t port = 0;
    for (int32_t n; (n = m_Socket.Receive(buffer, sizeof(buffer), &address, &port)) >= 0; ++read) {
        // The reported length is capped at the buffer, so neither the log nor Handle runs past its
        // 2048 bytes.
        const uint32_t size = std::min<uint32_t>(static_cast<uint32_t>(n), sizeof(buffer));
        std::string line = size >= 20 ? std::to_string(Get32(buffer + 16)) : "short";
        line += ' ';
        line += std::to_string(size);
        line += ' ';
        static const char kHex[] = "0123456789abcdef";
        for (uint32_t i = 0; i < size; ++i) {
            line += kHex[buffer[i] >> 4];
            line += kHex[buffer[i] & 15];
        }
        // Logged before Handle judges it, so ignored datagrams appear too. A 28-byte request of
        // type 26 gives "26 28 " and 56 hex digits.
        m_Log.push_back(line);
        Handle(buffer, size, address, port);
    }
    const uint32_t now = GetMillisecondsUnsigned();
    // The signed difference survives the wrap of the millisecond counter: now 0xFFFFFFFB and due 5
    // give -10, so the reply waits. Looking only at the front is enough, because replies are
    // queued in the order they were made with the same delay added.
    while (!m_Delayed.empty() && static_cast<int32_t>(now - m_Delayed.front().due) >= 0) {
        Send(m_Delayed.front());
        m_Delayed.pop_front();
    }
    return read;
}

// Applies the faults in a fixed order: drop, stray, reorder, delay. The bytes must hold a full
// header, since the type is read back from them to find its drop count.
void WPTestServer::Reply(std::vector<uint8_t> bytes, uint32_t address, uint16_t port)
{
    const uint32_t type = Get32(bytes.data() + 16);
    auto drop = m_Faults.dropFirst.find(type);
    // With a count of 2 for type 9, the first two replies of type 9 vanish and the third goes out.
    if (drop != m_Faults.dropFirst.end() && m_Dropped[type] < drop->second) {
        ++m_Dropped[type];
        return;
    }
    Pending pending{std::move(bytes), address, port, GetMillisecondsUnsigned() + m_Faults.delayMs};
    if (m_Faults.strayDatagram && !m_bStraySent) {
        // A datagram the client must never hear: another port of the server's address.
        m_Stray.SendTo(address, port, pending.bytes.data(), static_cast<uint32_t>(pending.bytes.size()));
        m_bStraySent = true;
    }
    // Replies leave in swapped pairs, so a single one stays held until the next reply arrives.
    // This branch returns before the delay is looked at, so swapped replies are sent without it.
    if (m_Faults.reorder) {
        m_HeldForSwap.push_back(pending);
        if (m_HeldForSwap.size() < 2) return;
        std::swap(m_HeldForSwap[0], m_HeldForSwap[1]);
        for (Pending& p : m_HeldForSwap) Send(p);
        m_HeldForSwap.clear();
        return;
    }
    if (m_Faults.delayMs) {
        m_Delayed.push_back(std::move(pending));
        return;
    }
    Send(pending);
}

void WPTestServer::Send(const Pending& p)
{
    m_Socket.SendTo(p.address, p.port, p.bytes.data(), static_cast<uint32_t>(p.bytes.size()));
    if (m_Faults.duplicate) m_Socket.SendTo(p.address, p.port, p.bytes.data(), static_cast<uint32_t>(p.bytes.size()));
}

WPTestServer::User* WPTestServer::FindUser(uint32_t id)
{
    for (User& u : m_Users)
        if (u.id == id) return &u;
    return nullptr;
}

// Searched from the back because a device that registers again from the same port leaves its
// earlier user in the list.
WPTestServer::User* WPTestServer::FindUserAt(uint32_t address, uint16_t port)
{
    // The latest registration from there.
    for (auto u = m_Users.rbegin(); u != m_Users.rend(); ++u)
        if (u->address == address && u->port == port) return &*u;
    return nullptr;
}

WPTestServer::Room* WPTestServer::FindRoom(uint32_t id)
{
    for (Room& r : m_Rooms)
        if (r.id == id) return &r;
    return nullptr;
}

WPTestServer::Room* WPTestServer::RoomOf(uint32_t userId)
{
    for (Room& r : m_Rooms)
        if (std::find(r.members.begin(), r.members.end(), userId) != r.members.end()) return &r;
    return nullptr;
}

// The 154 bytes are 24 of header and room id, four names of 32, the member count at 152 and the
// hidden flag at 153. A member whose user is not found leaves its slot zero.
std::vector<uint8_t> WPTestServer::RoomUpdate(const Room& room)
{
    std::vector<uint8_t> r = Packet(27, 154);
    Put32(r.data() + 20, room.id);
    for (size_t i = 0; i < room.members.size() && i < kMaxMembers; ++i)
        if (User* u = FindUser(room.members[i])) PutText(r.data() + 24 + 32 * i, u->name, 32);
    r[152] = static_cast<uint8_t>(room.members.size());
    r[153] = room.hidden ? 1 : 0;
    return r;
}

void WPTestServer::Handle(const uint8_t* p, uint32_t size, uint32_t address, uint16_t port)
{
    if (size < 20 || std::memcmp(p, kMagic, 8) != 0 || std::memcmp(p + 12, kTagBytes, 4) != 0) return;
    const uint32_t type = Get32(p + 16);
    // Checked before the type, so any datagram with the right magic and tag but another version is
    // answered with type 1.
    if (m_Faults.versionOld || Get32(p + 8) != kVersion) return Reply(Packet(1, 20), address, port);
    if (type == 2 || type == 3) {
        User* sender = FindUserAt(address, port);
        Room* room = sender ? RoomOf(sender->id) : nullptr;
        // The sender must be in the room it names, and the payload after the 28-byte head is at
        // most 566 bytes. Anything else is dropped silently.
        if (!room || size < 28 || size > 28 + 566 || Get32(p + 24) != room->id) return;
        for (uint32_t member : room->members) {
            User* to = FindUser(member);
            if (!to || member == sender->id) continue;
            std::vector<uint8_t> relay(p, p + size);
            // The type depends on the room's state, not on what was sent: 2 once the room is
            // hidden, 3 before. The sender's id is likewise filled in from its registration.
            Put32(relay.data() + 16, room->hidden ? 2 : 3);
            Put32(relay.data() + 20, sender->id);
            m_Socket.SendTo(to->address, to->port, relay.data(), size);
            ++m_uRelayed;
        }
        return;
    }
    uint32_t expected = 0;
    bool checked = false;
    if (!RequestShape(type, &expected, &checked)) return;
    // The size is compared first, because CheckHolds finds the check value by it.
    const bool valid = size == expected && (!checked || CheckHolds(p, size, type));
    if (type == 39) {
        if (!valid) return Reply(Packet(10, 20), address, port);
        // A device registers again after every restart: each request makes a new user.
        m_Users.push_back({});
        User* user = &m_Users.back();
        // Ids and keys draw on one counter, so a user takes two numbers: id n goes with key 0x5000
        // + n + 1.
        user->id = ++m_uNextId;
        user->device = Text(p + 52, 42);
        user->name = Text(p + 20, 32);
        user->enterKey = 0x5000 + ++m_uNextId;
        user->address = address;
        user->port = port;
        std::vector<uint8_t> r = Packet(9, 32);
        Put32(r.data() + 20, user->id);
        Put32(r.data() + 24, user->enterKey);
        return Reply(std::move(r), address, port);
    }
    User* user = FindUser(Get32(p + 20));
    // An id counts only from the address and port that registered it; from elsewhere it is treated
    // like an unknown user.
    if (user && (user->address != address || user->port != port)) user = nullptr;
    switch (type) {
    case 14: {
        if (!valid || !user || user->enterKey != Get32(p + 32)) {
            std::vector<uint8_t> r = Packet(16, 24);
            // Only a well-formed request whose user is not found gets kUnknownUser; a bad size,
            // check value or key gets kRefused.
            Put32(r.data() + 20, valid && !user ? kUnknownUser : kRefused);
            return Reply(std::move(r), address, port);
        }
        Room room;
        room.id = ++m_uNextId;
        room.host = user->id;
        room.maxPlayers = Get32(p + 24);
        room.style = Get32(p + 28);
        room.name = Text(p + 36, 32);
        room.scheme = Text(p + 68, 32);
        room.isPrivate = p[100] != 0;
        room.leaveKey = 0x7000 + ++m_uNextId;
        room.members.push_back(user->id);
        m_Rooms.push_back(room);
        std::vector<uint8_t> r = Packet(15, 28);
        Put32(r.data() + 20, room.id);
        Put32(r.data() + 24, room.leaveKey);
        return Reply(std::move(r), address, port);
    }
    case 17:
    case 20: {
        if (!valid) return Reply(Packet(type + 2, 20), address, port);
        // Type 17 is answered by 18 or 19, type 20 by 21 or 22. The 424 bytes are 24 for header
        // and count plus five entries of 80.
        std::vector<uint8_t> r = Packet(type + 1, 424);
        uint32_t listed = 0;
        for (const Room& room : m_Rooms) {
            if (listed == kMaxListed || room.hidden || room.members.size() >= room.maxPlayers) continue;
            // Type 20 looks for an exact name and finds private rooms too. Type 17 leaves those
            // out and filters by player limit and style, where 99 matches any value.
            const bool matches =
                type == 20 ? room.name == Text(p + 20, 32)
                           : !room.isPrivate && (Get32(p + 20) == 99 || Get32(p + 20) == room.maxPlayers) &&
                                 (Get32(p + 24) == 99 || Get32(p + 24) == room.style);
            if (!matches) continue;
            uint8_t* e = r.data() + 24 + 80 * listed++;
            Put32(e, room.id);
            PutText(e + 4, room.name, 32);
            PutText(e + 36, room.scheme, 32);
            Put32(e + 68, room.style);
            Put32(e + 72, room.maxPlayers);
            Put32(e + 76, static_cast<uint32_t>(room.members.size()));
        }
        // A name search without a hit has its own reply, while an empty type 17 listing is a
        // normal reply with count 0.
        if (type == 20 && listed == 0) return Reply(Packet(22, 20), address, port);
        Put32(r.data() + 20, listed);
        return Reply(std::move(r), address, port);
    }
    case 23: {
        Room* room = FindRoom(Get32(p + 24));
        if (!valid || !user || user->enterKey != Get32(p + 28) || !room || room->hidden ||
            room->members.size() >= room->maxPlayers) {
            std::vector<uint8_t> r = Packet(25, 24);
            Put32(r.data() + 20, room && room->members.size() >= room->maxPlayers ? kFull : kRefused);
            return Reply(std::move(r), address, port);
        }
        // A user already in a room is not added again, so a join repeated after a lost reply makes
        // no duplicate member.
        if (!RoomOf(user->id)) room->members.push_back(user->id);
        std::vector<uint8_t> r = Packet(24, 156);
        Put32(r.data() + 20, room->leaveKey);
        Put32(r.data() + 24, static_cast<uint32_t>(room->members.size()));
        for (size_t i = 0; i < room->members.size() && i < kMaxMembers; ++i)
            if (User* u = FindUser(room->members[i])) PutText(r.data() + 28 + 32 * i, u->name, 32);
        return Reply(std::move(r), address, port);
    }
    case 26: {
        Room* room = FindRoom(Get32(p + 24));
        const bool member = user && room && std::find(room->members.begin(), room->members.end(), user->id) != room->members.end();
        if (!valid || !member) {
            // A user the host removed is told so by kRemoved, which the room's kicked list makes
            // possible after the membership is gone.
            const bool kicked = user && room && std::find(room->kicked.begin(), room->kicked.end(), user->id) != room->kicked.end();
            std::vector<uint8_t> r = Packet(28, 24);
            Put32(r.data() + 20, kicked ? kRemoved : kRefused);
            return Reply(std::move(r), address, port);
        }
        return Reply(RoomUpdate(*room), address, port);
    }
    case 29: {
        Room* room = FindRoom(Get32(p + 24));
        if (valid && user && room && room->leaveKey == Get32(p + 28)) {
            room->members.erase(std::remove(room->members.begin(), room->members.end(), user->id), room->members.end());
            // The last member leaving deletes the room, and the pointer is not used after that.
            // Reply 30 is sent whether or not anyone was removed, so a repeated request gets the
            // same answer.
            if (room->members.empty())
                m_Rooms.erase(m_Rooms.begin() + (room - m_Rooms.data()));
        }
        return Reply(Packet(30, 20), address, port);
    }
    case 32: {
        Room* room = FindRoom(Get32(p + 24));
        if (!valid || !user || !room || room->host != user->id) return Reply(Packet(34, 20), address, port);
        // From here on the room is neither listed nor joinable, and its relayed datagrams carry
        // type 2.
        room->hidden = true;
        return Reply(Packet(33, 20), address, port);
    }
    case 35: {
        // Offset 20 holds the id of the user to remove in this request, so the sender has to be
        // found by its address and port instead.
        User* from = FindUserAt(address, port);
        Room* room = FindRoom(Get32(p + 24));
        const uint32_t kicked = Get32(p + 20);
        if (!valid || !from || !room || room->host != from->id || kicked == from->id ||
            std::find(room->members.begin(), room->members.end(), kicked) == room->members.end())
            return Reply(Packet(37, 20), address, port);
        room->members.erase(std::remove(room->members.begin(), room->members.end(), kicked), room->members.end());
        room->kicked.push_back(kicked);
        std::vector<uint8_t> r = Packet(36, 24);
        Put32(r.data() + 20, kicked);
        return Reply(std::move(r), address, port);
    }
    default: return;
    }
}
