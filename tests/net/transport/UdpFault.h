// A seeded fault proxy between two UDP devices on loopback, pumped in-process or run as the
// udpfault program: each device sends to the proxy's socket that stands for the other, and
// every datagram is passed on, dropped, duplicated, held back behind the next k datagrams,
// delayed for a time, cut short or padded past the packet limit, by rates per direction (per
// mille) drawn from one seed, or by a script of actions per direction taken in turn.
// Everything is bounded: at most 16 datagrams held back or delayed per direction, none padded
// past 1,200 bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "net/transport/tNetUdpSocket.h"

class UdpFault {
public:
    struct Rates {
        uint32_t drop = 0, duplicate = 0, holdBack = 0, delay = 0, truncate = 0, pad = 0;
        uint32_t holdBackCount = 1;  // k
        uint32_t delayMs = 100;
    };
    // What was done to the datagrams of one direction.
    struct Counts {
        uint32_t passed = 0, dropped = 0, duplicated = 0, heldBack = 0, delayed = 0, truncated = 0, padded = 0;
    };
    static constexpr size_t kMaxHeld = 16;
    static constexpr uint32_t kMaxPadded = 1200;

    // Side s (0 or 1) is the device at that address and port; the proxy's socket facing it is
    // bound on the proxy address (port 0 takes a free one).
    bool Open(uint32_t proxyAddress, uint32_t address0, uint16_t port0, uint32_t address1, uint16_t port1, uint32_t seed,
              uint16_t proxyPort0 = 0, uint16_t proxyPort1 = 0);
    // The proxy's socket facing device s: the device sends to it and hears the other from it.
    const tNetUdpSocket& GetSocketFor(int side) const { return m_aSide[side].socket; }
    void SetRates(int fromSide, const Rates& rates) { m_aSide[fromSide].rates = rates; }
    // The actions for the datagrams of one direction, one character each, taken in turn and
    // then again from the start: '.' pass, 'x' drop, 'd' duplicate, 'h' hold back, 'w' delay,
    // 't' truncate, 'p' pad (other characters pass). An empty script goes back to the rates.
    // False, with nothing changed, for a script of another character.
    bool SetScript(int fromSide, const std::string& script);
    const Counts& GetCounts(int fromSide) const { return m_aSide[fromSide].counts; }
    // Passes on what waits at both sockets, and the delayed datagrams whose time (on the
    // millisecond clock) has come; the number of datagrams read.
    uint32_t Pump();
    // Lets every held or delayed datagram go.
    void Release();

private:
    enum class Action { Pass, Drop, Duplicate, HoldBack, Delay, Truncate, Pad };
    struct Held {
        std::vector<uint8_t> bytes;
        uint32_t due;  // datagrams of the direction still to pass before it, or the time it goes
        bool timed;
    };
    struct Side {
        tNetUdpSocket socket;
        uint32_t address = 0;
        uint16_t port = 0;
        Rates rates;
        std::string script;
        size_t nextStep = 0;
        Counts counts;
        std::deque<Held> held;
    };
    uint32_t Roll();
    Action Choose(Side& side);
    void Forward(int fromSide, std::vector<uint8_t> bytes);
    void Send(int fromSide, const std::vector<uint8_t>& bytes);
    void SendDue(int fromSide, bool onePassed);

    Side m_aSide[2];
    uint32_t m_uState = 1;
    uint8_t m_Frame[20000];
};
