// A game server of our own for the online transport's tests, on one UDP socket: it registers
// users, opens rooms, lists and joins them, answers pings with the room's members, hides
// rooms, removes members and relays peer data between the members of a room. Its packet
// layouts, byte-order tag and check-value rules are written here from the protocol's
// description and share no code with the client, so a layout slip on either side shows.
// Every request it reads is logged as one line "<type> <size> <hex bytes>". A fault script
// drops the first k replies of a type, delays or duplicates replies, swaps replies in pairs,
// answers every request with "version too old", or sends one datagram from another port.
// Users are known by the address and port they send from, so the relay and the kick know
// their sender.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "net/transport/tNetUdpSocket.h"

class WPTestServer {
public:
    struct Faults {
        std::map<uint32_t, uint32_t> dropFirst;  // reply type -> replies to drop
        uint32_t delayMs = 0;
        bool duplicate = false;
        bool reorder = false;
        bool versionOld = false;
        bool strayDatagram = false;
    };
    static constexpr uint16_t kPort = 6681;
    static constexpr uint32_t kMaxListed = 5;
    static constexpr uint32_t kMaxMembers = 4;

    bool Open(uint32_t address);
    bool Open(uint32_t address, const Faults& faults);
    // Reads what waits and sends what is due; the number of datagrams read.
    uint32_t Pump();
    const std::vector<std::string>& GetLog() const { return m_Log; }
    const tNetUdpSocket& GetSocket() const { return m_Socket; }
    uint32_t GetRelayed() const { return m_uRelayed; }

private:
    struct User {
        uint32_t id = 0, enterKey = 0;
        std::string device, name;
        uint32_t address = 0;
        uint16_t port = 0;
    };
    struct Room {
        uint32_t id = 0, host = 0, maxPlayers = 0, style = 0, leaveKey = 0;
        std::string name, scheme;
        bool isPrivate = false, hidden = false;
        std::vector<uint32_t> members;
        std::vector<uint32_t> kicked;
    };
    struct Pending {
        std::vector<uint8_t> bytes;
        uint32_t address;
        uint16_t port;
        uint32_t due;
    };

    void Handle(const uint8_t* p, uint32_t size, uint32_t address, uint16_t port);
    void Reply(std::vector<uint8_t> bytes, uint32_t address, uint16_t port);
    void Send(const Pending& pending);
    User* FindUser(uint32_t id);
    User* FindUserAt(uint32_t address, uint16_t port);
    Room* FindRoom(uint32_t id);
    Room* RoomOf(uint32_t userId);
    std::vector<uint8_t> Packet(uint32_t type, uint32_t size) const;
    std::vector<uint8_t> RoomUpdate(const Room& room);

    tNetUdpSocket m_Socket;
    tNetUdpSocket m_Stray;
    Faults m_Faults;
    std::map<uint32_t, uint32_t> m_Dropped;
    std::vector<User> m_Users;
    std::vector<Room> m_Rooms;
    std::deque<Pending> m_Delayed;
    std::vector<Pending> m_HeldForSwap;
    std::vector<std::string> m_Log;
    uint32_t m_uNextId = 1000;
    uint32_t m_uRelayed = 0;
    bool m_bStraySent = false;
};
