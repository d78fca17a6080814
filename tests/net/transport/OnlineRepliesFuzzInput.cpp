/*
 * Decodes the input into a series of operations on one online transport and checks its limits
 * after each. Raw datagrams, datagrams with a valid magic, updates, forced matching states and
 * public calls can follow in any order, so replies also arrive in states that did not ask for
 * them.
 */
#include "tests/net/transport/OnlineRepliesFuzzInput.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "net/transport/NetiPhoneInternet.h"
#include "tests/net/NetFuzzExpect.h"

namespace {

constexpr size_t kMaxDatagram = 1024;

void Operate(NetiPhoneInternet& t, uint8_t which, uint8_t argument)
{
    switch (which % 10) {
    case 0: t.StartNetworkSearch(argument & 1); break;
    case 1: t.DisconnectFromNetwork(); break;
    case 2: t.StopAdvertisingGame(); break;
    case 3: t.JoinGame(std::to_string(argument).c_str()); break;
    case 4: t.DisconnectPeer(argument); break;
    case 5: t.ResetServerState(); break;
    case 6: t.ResetServerStateCompletely(); break;
    case 7: {
        const uint8_t packet[8] = {argument};
        // The remainder keeps the length within 0 to 8, the size of the packet: an argument of 255
        // sends 3 bytes.
        t.SendSomeData(packet, argument % 9);
        break;
    }
    case 8: {
        uint8_t buffer[NetiPhoneAbstract::kMaxPacket];
        uint32_t size = 0, peer = 0;
        // An odd argument offers the whole buffer, an even one only that many bytes, so small
        // capacities and 0 are tried too.
        t.ReceiveSomeData(buffer, argument % 2 ? sizeof(buffer) : argument, &size, &peer);
        EXPECT_HOLDS(size <= NetiPhoneAbstract::kMaxPacket);
        break;
    }
    default: t.CleanUp(); break;
    }
}

void CheckBounds(NetiPhoneInternet& t)
{
    NetiPhoneInternetImpl* impl = t.GetImpl();
    const uint32_t found = t.GetNumFoundGames();
    EXPECT_HOLDS(found <= kWPMaxGames);
    // Goes one index past the maximum, so that a full list is also asked for a game it does not
    // have.
    for (uint32_t i = 0; i < kWPMaxGames + 1; ++i) {
        PeerInformationImpl* game = t.GetFoundGame(i);
        EXPECT_HOLDS((game != nullptr) == (i < found));
        if (game) EXPECT_HOLDS(game->pPeerDescription.size() <= kWPTextWidth);
    }
    EXPECT_HOLDS(impl->GetRoomInfo().m_uNumPlayers <= kWPMaxRoomPlayers);
    EXPECT_HOLDS(impl->GetJoinedGame().m_uNumPlayers <= kWPMaxRoomPlayers);
    EXPECT_HOLDS(t.GetNumPeersConnected() < kWPMaxRoomPlayers);
    EXPECT_HOLDS(impl->GetMatchingState() >= 0 && impl->GetMatchingState() < static_cast<int32_t>(NetiPhoneInternetImpl::kStateCount));
    EXPECT_HOLDS(impl->GetCancelledReason() >= 0 && impl->GetCancelledReason() <= 5);
    EXPECT_HOLDS(!impl->IsSocketConnected());
}

}  // namespace

void RunOnlineRepliesFuzzInput(const uint8_t* pData, size_t size)
{
    NetiPhoneInternetImpl::SetServerHostName("");
    NetiPhoneInternet t;
    size_t at = 0;
    // Gives 0 once the input is used up, so an operation cut short still runs, with zero
    // arguments.
    auto next = [&]() -> uint8_t { return at < size ? pData[at++] : 0; };
    while (at < size) {
        const uint8_t op = pData[at++];
        if (op == 0 || op == 1) {
            std::vector<uint8_t> datagram;
            if (op == 1) {
                // The header is zero but for the magic and byte 16, which the input chooses; this
                // gets datagrams past a check of the magic without the input having to guess it.
                datagram.assign(kWPHeaderSize, 0);
                std::memcpy(datagram.data(), kWPMagic, kWPMagicLength);
                datagram[16] = next();
            }
            const size_t low = next();
            const size_t wanted = low | static_cast<size_t>(next()) << 8;
            // The bytes 0x10 and 0x27 ask for 10000, which is cut to 1024 or to what is left of
            // the input.
            const size_t length = std::min<size_t>({wanted, kMaxDatagram, size - at});
            datagram.insert(datagram.end(), pData + at, pData + at + length);
            at += length;
            // The handler reads from a buffer of exactly the datagram's bytes.
            std::vector<uint8_t> exact(datagram);
            t.GetImpl()->HandleDatagram(exact.data(), exact.size());
        } else if (op == 2) {
            t.Update();
        } else if (op == 3) {
            t.GetImpl()->setMatchingState(next() % NetiPhoneInternetImpl::kStateCount);
        } else if (op == 4) {
            // Read in a statement of its own, because the order in which call arguments are
            // evaluated is unspecified and the same input must always decode alike.
            const uint8_t which = next();
            Operate(t, which, next());
        } else {
            return;
        }
        CheckBounds(t);
    }
}
