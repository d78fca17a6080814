/*
 * Drives hosting, searching and joining through a state that Update runs once per call. Host,
 * StartSearch and Kill set flags at once and leave a request for the states to act on; Join works
 * directly on the found games. These come from two sources, the transport's own list and the
 * answers on channel 1, and share one array that UpdateSearch1 allocates and FreeFoundGames
 * releases. Failures and kills alike end in Close, which leads through three closing updates back
 * to idle.
 */
#include "net/session/tNetSession.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "net/transport/NetiPhoneAbstract.h"
#include "net/session/tNetBytes.h"
#include "net/session/tNetMemory.h"
#include "src/core/storage/QimClock.h"

namespace {

// The description of a game learned from a channel-1 answer.
const char* const kAnsweredGameDescription = "Network game";

void CopyName(char (&dest)[tNetSession::kNameSize], const char* pName)
{
    // strncpy writes no terminator when the name fills the space, so the last byte is set by hand;
    // names are cut to 63 characters, and null becomes an empty name.
    std::strncpy(dest, pName ? pName : "", sizeof(dest) - 1);
    dest[sizeof(dest) - 1] = 0;
}

}  // namespace

tNetSession::tNetSession() { m_Random.Seed(); }

tNetSession::~tNetSession() { FreeFoundGames(); }

// Mixes the current time into the generator, so that the id StartSearch draws next also depends on
// when it was called.
void tNetSession::StirClock()
{
    uint8_t bytes[4];
    tNetWriteU32(bytes, static_cast<uint32_t>(GetMilliseconds()));
    m_Random.Mix(bytes, 4);
}

void tNetSession::Host(const char* pGameName)
{
    CopyName(m_GameName, pGameName);
    StirClock();
    m_uSessionId = 0;
    SetFlags(false, {kSessionClosed, kSessionStarted, kSessionSearching});
    m_uRequest = kSessionRequestHost;
    SetFlags(true, {kSessionBusy});
}

void tNetSession::StartSearch()
{
    StirClock();
    uint8_t id[4];
    m_Random.Fill(id, 4);
    // Game answers and withdrawals must repeat this id, so those meant for an earlier search are
    // dropped.
    m_uSessionId = tNetReadU32(id);
    SetFlags(false, {kSessionClosed, kSessionStarted});
    m_uRequest = kSessionRequestSearch;
    SetFlags(true, {kSessionBusy});
}

void tNetSession::Join(const char* pGameName)
{
    CopyName(m_GameName, pGameName);
    // Removal moves the last game into slot i, so i advances only past a game that is kept.
    // Several games of the same name all stay.
    for (uint32_t i = 0; i < m_uNumFound;) {
        if (std::strcmp(m_ppFound[i]->GetName(), pGameName) != 0)
            RemoveFoundGame(i);
        else
            ++i;
    }
    if (m_uNumFound > 0) {
        NetiPhoneAbstract::GetInstance()->JoinGame(pGameName);
        m_uSessionId = 0;
        // The state is left as it is: after a join from a running search, UpdateSearch2 goes on
        // running and is what takes a later Kill.
        SetFlags(false, {kSessionSearching});
        SetFlags(true, {kSessionStarted, kSessionJoined});
        return;
    }
    Close(true);
}

void tNetSession::Kill()
{
    std::printf("ttNetSession::Kill kStateHosted false\n");
    // These flags drop at once, so channel-1 packets are ignored from here on, while busy stays
    // set until the closing updates are through.
    SetFlags(false, {kSessionHosting, kSessionSearching, kSessionStarted});
    m_uRequest = kSessionRequestClose;
    SetFlags(true, {kSessionBusy});
}

void tNetSession::Close(bool failed)
{
    m_uRequest = kSessionRequestNone;
    // Replaces the whole flag word, so hosting, searching and joined all end here; failed is the
    // one flag that UpdateClosing3 carries over.
    m_uFlags = 1u << kSessionBusy | (failed ? 1u << kSessionFailed : 0u);
    m_pState = &tNetSession::UpdateClosing1;
}

bool tNetSession::WaitsForConnection()
{
    return !NetiPhoneAbstract::IsPeerToPeer() && !NetiPhoneAbstract::GetInstance()->IsConnected();
}

// A close request is taken here too, and in the initialisation update: a session killed
// before its first transition would otherwise stay busy for ever.
void tNetSession::UpdateIdle()
{
    // The request is not cleared yet, because UpdateInitNetwork1 still has to choose between
    // hosting and searching by it.
    if (m_uRequest == kSessionRequestHost || m_uRequest == kSessionRequestSearch)
        m_pState = &tNetSession::UpdateInitNetwork1;
    else if (m_uRequest == kSessionRequestClose)
        Close(false);
}

void tNetSession::UpdateInitNetwork1()
{
    std::printf("tNetSession::UpdateInitNetwork1 - m_bNetworkInit %d\n", m_bNetworkInit);
    if (m_bNetworkInit == 0) {
        m_bNetworkInit = 1;
        return;
    }
    // The request is consumed with the transition, so one found later by the host or search states
    // is a new one.
    switch (m_uRequest) {
    case kSessionRequestHost: m_uRequest = kSessionRequestNone, m_pState = &tNetSession::UpdateHost1; break;
    case kSessionRequestSearch: m_uRequest = kSessionRequestNone, m_pState = &tNetSession::UpdateSearch1; break;
    case kSessionRequestClose: Close(false); break;
    default: break;
    }
}

void tNetSession::UpdateHost1()
{
    NetiPhoneAbstract::GetInstance()->StartNetworkSearch(true);
    m_pState = &tNetSession::UpdateHost2;
}

void tNetSession::UpdateHost2()
{
    // A kill is tested before a cancel, so when both are present the session closes without the
    // failed flag; UpdateHost3 tests them the other way round.
    if (m_uRequest == kSessionRequestClose) return Close(false);
    if (NetiPhoneAbstract::GetInstance()->IsCancelled()) return Close(true);
    if (WaitsForConnection()) return;
    SetFlags(false, {kSessionBusy});
    std::printf("tNetSession::UpdateHost2 kStateHosted true\n");
    SetFlags(true, {kSessionHosting});
    m_pState = &tNetSession::UpdateHost3;
}

void tNetSession::UpdateHost3()
{
    if (NetiPhoneAbstract::GetInstance()->IsCancelled())
        Close(true);
    else if (m_uRequest == kSessionRequestClose)
        Close(false);
}

void tNetSession::UpdateSearch1()
{
    NetiPhoneAbstract::GetInstance()->StartNetworkSearch(false);
    if (m_uRequest == kSessionRequestClose) return Close(false);
    // A repeated search enters here too, so the old games go first, and m_uEnumerated returns to 0
    // to read the transport's list from its start.
    FreeFoundGames();
    m_ppFound = static_cast<tNetFoundGame**>(tNetMemory::Malloc(kMaxFoundGames * sizeof(tNetFoundGame*)));
    if (!m_ppFound) return Close(true);
    m_uEnumerated = 0;
    SetFlags(false, {kSessionBusy});
    SetFlags(true, {kSessionSearching});
    m_pState = &tNetSession::UpdateSearch2;
}

void tNetSession::UpdateSearch2()
{
    if (m_uRequest == kSessionRequestClose) return Close(false);
    if (m_uRequest == kSessionRequestSearch) {
        m_uRequest = kSessionRequestNone;
        m_pState = &tNetSession::UpdateSearch1;
        return;
    }
    if (WaitsForConnection()) return;
    TakeNewFoundGames();
}

void tNetSession::UpdateClosing1()
{
    // Close leaves the games in place, so code that calls it in the middle of handling a packet
    // does not lose the list under its feet.
    FreeFoundGames();
    m_pState = &tNetSession::UpdateClosing2;
}

void tNetSession::UpdateClosing2() { m_pState = &tNetSession::UpdateClosing3; }

void tNetSession::UpdateClosing3()
{
    NetiPhoneAbstract::GetInstance()->CleanUp();
    // A request made while closing is discarded here, so a new Host or StartSearch has to wait for
    // the closed flag.
    m_uRequest = kSessionRequestNone;
    m_uFlags = 1u << kSessionClosed | (m_uFlags & 1u << kSessionFailed);
    m_pState = &tNetSession::UpdateIdle;
}

void tNetSession::TakeNewFoundGames()
{
    NetiPhoneAbstract* transport = NetiPhoneAbstract::GetInstance();
    const uint32_t n = transport->GetNumFoundGames();
    // m_uEnumerated counts the transport's entries already read: if it was 2 and there are now 5,
    // entries 2, 3 and 4 are taken.
    for (uint32_t i = m_uEnumerated; i < n && m_uNumFound < kMaxFoundGames; ++i) {
        PeerInformationImpl* peer = transport->GetFoundGame(i);
        if (!peer) continue;
        bool failed = false;
        tNetFoundGame* record = AppendFoundGame(&failed);
        // No other null can come back: the loop keeps the list below its limit and UpdateSearch1
        // has made the array.
        if (failed) return Close(true);
        tNetAddress address;
        // The transport gives the id as decimal text; text that does not start with a number
        // becomes 0.
        address.SetPeerId(static_cast<uint32_t>(std::strtoul(peer->pPeerId.c_str(), nullptr, 10)));
        ++m_uChangeCount;
        record->Set(peer->pPeerId.c_str(), peer->pPeerDescription.c_str(), 0, peer,
                    static_cast<uint8_t>(peer->uMaxPlayers), 1, static_cast<uint8_t>(peer->uSchemeId), address, 0, 0,
                    nullptr);
        std::printf("created a search result m_nFindResults %u\n", m_uNumFound);
    }
    m_uEnumerated = n;
}

tNetFoundGame* tNetSession::AppendFoundGame(bool* pFailed)
{
    if (!m_ppFound || m_uNumFound >= kMaxFoundGames) return nullptr;
    void* block = tNetMemory::Malloc(sizeof(tNetFoundGame));
    if (!block) {
        *pFailed = true;
        return nullptr;
    }
    // Built in place in library memory, so it must be destroyed by hand and given back to
    // tNetMemory, as RemoveFoundGame does.
    tNetFoundGame* record = new (block) tNetFoundGame;
    m_ppFound[m_uNumFound++] = record;
    return record;
}

void tNetSession::RemoveFoundGame(uint32_t index)
{
    tNetFoundGame* record = m_ppFound[index];
    record->~tNetFoundGame();
    tNetMemory::Free(record);
    // The last record takes the free slot, so order and indexes do not survive a removal: dropping
    // 1 of 4 moves game 3 to slot 1. The index must be below m_uNumFound.
    m_ppFound[index] = m_ppFound[--m_uNumFound];
}

void tNetSession::FreeFoundGames()
{
    while (m_uNumFound > 0) RemoveFoundGame(m_uNumFound - 1);
    tNetMemory::Free(m_ppFound);
    // With the pointer null, AppendFoundGame refuses new records and a second call cannot free the
    // array twice.
    m_ppFound = nullptr;
}

int32_t tNetSession::Broadcast(const uint8_t* pPacket, uint32_t length)
{
    if (length > NetiPhoneAbstract::kMaxPacket) {
        std::printf("packet too large (%d bytes)\n", static_cast<int32_t>(length));
        return -1;
    }
    NetiPhoneAbstract::GetInstance()->SendSomeData(pPacket, length);
    return 0;
}

bool tNetSession::Receive(tNetAddress* pFrom, uint32_t* pLength, uint8_t* pBuffer, uint32_t capacity)
{
    uint32_t size = 0, peerId = 0;
    NetiPhoneAbstract::GetInstance()->ReceiveSomeData(pBuffer, capacity, &size, &peerId);
    // A transport never gives more than was asked for; were it to, nothing of it is read.
    if (size > capacity) size = 0;
    // Sender and length are written even when the result is false.
    pFrom->SetPeerId(peerId);
    *pLength = size;
    return size != 0;
}

void tNetSession::ProcessPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength)
{
    const uint8_t* payload = pPacket + 2;
    if (from.IsNull()) return;
    switch (pPacket[1]) {
    case kSessionGameAnswer: ProcessGameAnswer(from, payload, payloadLength); break;
    case kSessionGameWithdrawn:
        if (payloadLength != 4 || !TestFlag(kSessionSearching) || tNetReadU32(payload) != m_uSessionId) return;
        for (uint32_t i = 0; i < m_uNumFound; ++i) {
            if (!m_ppFound[i]->GetAddress().Differs(from)) {
                RemoveFoundGame(i);
                ++m_uChangeCount;
                return;
            }
        }
        break;
    default: break;
    }
}

// Payload: 0-3 the searcher's session id, 4-7 game id, 8 scheme, 9 maximum players, 10 the
// unnamed byte, 11 always 3, 12-75 the game name, 76-79 the send time, 80-83 the extra
// length e, then e extra bytes. The sender is the game's address.
void tNetSession::ProcessGameAnswer(const tNetAddress& from, const uint8_t* pPayload, uint32_t payloadLength)
{
    // Keeps the fixed fields within the payload and the subtraction below from wrapping. A payload
    // of 100 bytes must then announce exactly 16 extra bytes.
    if (payloadLength < kAnswerSize) return;
    const uint32_t extra = tNetReadU32(pPayload + 80);
    if (extra != payloadLength - kAnswerSize) return;
    if (!TestFlag(kSessionSearching) || TestFlag(kSessionStarted) || tNetReadU32(pPayload) != m_uSessionId ||
        pPayload[11] != 3)
        return;
    // Unsigned subtraction holds across the clock's wrap: sent at 0xFFFFFFFB and read at 5 gives
    // 10 ms.
    const uint32_t age = static_cast<uint32_t>(GetMilliseconds()) - tNetReadU32(pPayload + 76);
    const uint32_t gameId = tNetReadU32(pPayload + 4);
    // One byte longer than the field, since a name of 64 characters arrives without a terminator.
    char name[kNameSize + 1];
    std::memcpy(name, pPayload + 12, kNameSize);
    name[kNameSize] = 0;
    tNetFoundGame* record = nullptr;
    // A repeated answer from a known game updates its record instead of adding a second one.
    for (uint32_t i = 0; i < m_uNumFound && !record; ++i)
        if (m_ppFound[i]->GetId() == gameId) record = m_ppFound[i];
    const bool fresh = !record;
    if (fresh) {
        bool failed = false;
        record = AppendFoundGame(&failed);
        if (failed) return Close(true);
        // Null without failure means the list is full; the answer is dropped and the search goes
        // on.
        if (!record) return;
    }
    if (record->Set(name, kAnsweredGameDescription, gameId, nullptr, pPayload[9], pPayload[10], pPayload[8], from,
                    extra, age, extra ? pPayload + kAnswerSize : nullptr))
        ++m_uChangeCount;
    // A new record always changes (its sender is no null address) unless its extra bytes found
    // no memory: an empty record is not listed.
    else if (fresh)
        RemoveFoundGame(m_uNumFound - 1);
}
