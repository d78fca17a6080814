/*
 * Passes datagrams between two devices through a pair of sockets, damaging some on the way. Pump
 * reads the socket facing each device, Forward asks Choose for an action and carries it out, and
 * Send hands the result to the other device. Datagrams put aside wait in a list per direction,
 * which SendDue works through after each one sent on and at the end of each Pump. Both directions
 * draw from one generator, so a seed repeats a run only if the datagrams arrive in the same order.
 * Open has to come first.
 */
#include "tests/net/transport/UdpFault.h"

#include "src/core/storage/QimClock.h"

bool UdpFault::Open(uint32_t proxyAddress, uint32_t address0, uint16_t port0, uint32_t address1, uint16_t port1,
                    uint32_t seed, uint16_t proxyPort0, uint16_t proxyPort1)
{
    // Xorshift never leaves the state 0, so a seed of 0 is replaced; otherwise every roll would be
    // 0.
    m_uState = seed ? seed : 1;
    m_aSide[0].address = address0, m_aSide[0].port = port0;
    m_aSide[1].address = address1, m_aSide[1].port = port1;
    return m_aSide[0].socket.Open(proxyAddress, proxyPort0) && m_aSide[1].socket.Open(proxyAddress, proxyPort1);
}

bool UdpFault::SetScript(int fromSide, const std::string& script)
{
    if (script.find_first_not_of(".xdhwtp") != std::string::npos) return false;
    m_aSide[fromSide].script = script;
    m_aSide[fromSide].nextStep = 0;
    return true;
}

// xorshift32, in per mille.
uint32_t UdpFault::Roll()
{
    m_uState ^= m_uState << 13;
    m_uState ^= m_uState >> 17;
    m_uState ^= m_uState << 5;
    return m_uState % 1000;
}

UdpFault::Action UdpFault::Choose(Side& side)
{
    if (!side.script.empty()) {
        const char step = side.script[side.nextStep++ % side.script.size()];
        // The position of a character is the value of its Action, so this string and the enum must
        // keep the same order: h is at 3, as is HoldBack.
        static constexpr char kSteps[] = ".xdhwtp";
        for (int i = 0; kSteps[i]; ++i)
            if (kSteps[i] == step) return static_cast<Action>(i);
        return Action::Pass;
    }
    const Rates& r = side.rates;
    uint32_t roll = Roll();
    const std::pair<uint32_t, Action> table[] = {{r.drop, Action::Drop},         {r.holdBack, Action::HoldBack},
                                                 {r.delay, Action::Delay},       {r.truncate, Action::Truncate},
                                                 {r.pad, Action::Pad},           {r.duplicate, Action::Duplicate}};
    for (const auto& [rate, action] : table) {
        // One roll from 0 to 999 is measured against the rates laid end to end. With drop 100 and
        // holdBack 50, a roll of 120 misses the first, becomes 20 and is held back. Whatever the
        // rates leave over passes.
        if (roll < rate) return action;
        roll -= rate;
    }
    return Action::Pass;
}

// To the other device, from the socket that device knows as this one.
void UdpFault::Send(int fromSide, const std::vector<uint8_t>& bytes)
{
    const Side& to = m_aSide[1 - fromSide];
    m_aSide[1 - fromSide].socket.SendTo(to.address, to.port, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Held datagrams go once k others of the direction have passed, delayed ones once their time
// has come.
void UdpFault::SendDue(int fromSide, bool onePassed)
{
    Side& side = m_aSide[fromSide];
    const uint32_t now = static_cast<uint32_t>(GetMilliseconds());
    for (auto it = side.held.begin(); it != side.held.end();) {
        // The signed difference survives the wrap of the 32-bit clock: due 4294967291 and now 5
        // give 10, so it goes. Counted datagrams step down only when one has passed.
        const bool due = it->timed ? static_cast<int32_t>(now - it->due) >= 0 : onePassed && --it->due == 0;
        if (due) {
            Send(fromSide, it->bytes);
            it = side.held.erase(it);
        } else {
            ++it;
        }
    }
}

void UdpFault::Forward(int fromSide, std::vector<uint8_t> bytes)
{
    Side& side = m_aSide[fromSide];
    Action action = Choose(side);
    if ((action == Action::HoldBack || action == Action::Delay) && side.held.size() >= kMaxHeld) action = Action::Pass;
    // An empty datagram would make the modulo below divide by zero, and a single byte could only
    // become empty.
    if (action == Action::Truncate && bytes.size() <= 1) action = Action::Pass;
    switch (action) {
    case Action::Drop:
        ++side.counts.dropped;
        return;
    case Action::HoldBack:
        ++side.counts.heldBack;
        // A count of 0 is raised to 1, because SendDue decrements before comparing and 0 would
        // wrap round.
        side.held.push_back({std::move(bytes), side.rates.holdBackCount ? side.rates.holdBackCount : 1, false});
        return;
    case Action::Delay:
        ++side.counts.delayed;
        side.held.push_back({std::move(bytes), static_cast<uint32_t>(GetMilliseconds()) + side.rates.delayMs, true});
        return;
    case Action::Truncate:
        bytes.resize(Roll() % bytes.size());
        ++side.counts.truncated;
        break;
    case Action::Pad:
        bytes.resize(567 + Roll() % (kMaxPadded - 567), 0xEE);
        ++side.counts.padded;
        break;
    case Action::Duplicate:
        // This is the extra copy; the shared Send below makes the second.
        Send(fromSide, bytes);
        ++side.counts.duplicated;
        break;
    case Action::Pass:
        ++side.counts.passed;
        break;
    }
    Send(fromSide, bytes);
    // Running this after the send puts a held datagram behind the one that released it, which is
    // what reorders them.
    SendDue(fromSide, true);
}

uint32_t UdpFault::Pump()
{
    uint32_t read = 0;
    for (int s = 0; s < 2; ++s) {
        uint32_t address = 0;
        uint16_t port = 0;
        // What device s sends arrives at the socket facing it.
        const tNetUdpSocket& in = m_aSide[s].socket;
        for (int32_t n; (n = in.Receive(m_Frame, sizeof(m_Frame), &address, &port)) >= 0; ++read) {
            // Datagrams from any other sender are discarded, but the loop still counts them as
            // read.
            if (address != m_aSide[s].address || port != m_aSide[s].port) continue;
            const uint32_t length = static_cast<uint32_t>(n) < sizeof(m_Frame) ? static_cast<uint32_t>(n) : sizeof(m_Frame);
            Forward(s, std::vector<uint8_t>(m_Frame, m_Frame + length));
        }
        SendDue(s, false);
    }
    return read;
}

void UdpFault::Release()
{
    for (int s = 0; s < 2; ++s) {
        for (const Held& h : m_aSide[s].held) Send(s, h.bytes);
        m_aSide[s].held.clear();
    }
}
