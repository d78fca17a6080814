/*
 * Keeps the list of players in step between the devices of a session by means of a small state
 * machine driven from Update. Requests from Open and Close are stored and served on later updates,
 * each state being a member function that picks its successor. The hosting device hands out ids
 * and waits for its own players. Another device repeats its join request until its players have
 * joined and a lead is known. Packets enter through ProcessPacket, whose handlers change players
 * at once but put off the roster, which UpdateRunning sends when its deadline comes. Leaving is
 * gradual too: a player told to leave stays in the array until Update finds it closed.
 */
#include "net/session/tNetPlayerSet.h"

#include <cstring>

#include "game/framework/DeviceInfo.h"
#include "net/NetworkLink.h"
#include "net/NetworkMan.h"
#include "net/session/tNetBytes.h"
#include "net/session/tNetMemory.h"
#include "net/session/tNetMirror.h"
#include "net/session/tNetSession.h"
#include "net/session/tNetTimer.h"

namespace {

constexpr uint32_t kNameSize = tNetPlayer::kNameSize;
// Offsets of the join request, the refusal and the roster.
constexpr uint32_t kRequestUids = 6, kRequestNames = 22, kRequestDisplayNames = 278, kRequestDevice = 534;
// The reason is one byte at 74, right after the 64-byte name (10 + 64). The packet is 78 bytes
// long, so its last three bytes stay zero.
constexpr uint32_t kRefusalUid = 6, kRefusalName = 10, kRefusalReason = 74;
// Four entries per array: ids 6 + 4 = 10, uids 10 + 4 * 4 = 26, names 26 + 4 * 64 = 282, display
// names 282 + 256 = 538, device types 538 + 16 = 554, the packet's size. A change to kMaxEntries
// or the name size moves all of these.
constexpr uint32_t kRosterIds = 6, kRosterUids = 10, kRosterNames = 26, kRosterDisplayNames = 282, kRosterDevices = 538;
constexpr uint32_t kLeaveUid = 6, kLeaveName = 10;
constexpr uint32_t kKeepAliveCount = 6, kKeepAliveIds = 7;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names of at most 63 characters, compared without regard to case (ASCII only).
bool SameName(const char* a, const char* b)
{
    for (uint32_t i = 0; i < kNameSize; ++i) {
        // Tested before the end of the string: once the characters are known to match, a NUL in
        // one name is a NUL in both, so looking at a alone is enough.
        if (Lower(a[i]) != Lower(b[i])) return false;
        if (!a[i]) return true;
    }
    return true;
}

// A zero in the last byte bounds the string within its field. Handlers check this before they use
// a received name as a C string.
bool Terminated(const uint8_t* pName) { return pName[kNameSize - 1] == 0; }

bool AllTerminated(const uint8_t* pNames)
{
    for (uint32_t e = 0; e < tNetPlayerSet::kMaxEntries; ++e)
        if (!Terminated(pNames + e * kNameSize)) return false;
    return true;
}

// Points into the packet itself, so the result is valid no longer than the packet buffer.
const char* NameAt(const uint8_t* pNames, uint32_t e) { return reinterpret_cast<const char*>(pNames + e * kNameSize); }

// A received display name up to its first NUL, at most 63 characters.
void TakeDisplayName(char* pOut, const uint8_t* pIn)
{
    // The limit of 63 leaves index 63 for the NUL when the input fills its whole field.
    const size_t n = strnlen(reinterpret_cast<const char*>(pIn), kNameSize - 1);
    std::memcpy(pOut, pIn, n);
    pOut[n] = 0;
}

// The name and zeros after it, in the first 63 bytes; the 64th is the packet's own.
void WriteName(uint8_t* pOut, const char* pName)
{
    // "Bob" gives n = 3, then 60 zeros. The packets are built in zeroed arrays, so the untouched
    // 64th byte ends the name, as the receiving side demands.
    const size_t n = strnlen(pName, kNameSize - 1);
    std::memcpy(pOut, pName, n);
    std::memset(pOut + n, 0, kNameSize - 1 - n);
}

const NetworkMan* Manager() { return NetworkMan::GetInstance(); }

}  // namespace

// The set owns both arrays. A player is in one or the other, since Remove either deletes it or
// hands it to Depart, so none is deleted twice.
tNetPlayerSet::~tNetPlayerSet()
{
    for (uint32_t i = 0; i < m_uCount; ++i) tNetMemory::Delete(m_apPlayers[i]);
    for (uint32_t i = 0; i < m_uDepartedCount; ++i) tNetMemory::Delete(m_apDeparted[i]);
}

// Stores the request; UpdateIdle takes it on a later update. UpdateDroppingPlayers clears a
// request still pending when a leave ends, so open the set once it is closed.
void tNetPlayerSet::Open(tNetSession* pSession)
{
    m_pSession = pSession;
    SetFlags(false, {kPlayerSetClosed});
    m_nRequest = kPlayerSetRequestOpen;
    SetFlags(true, {kPlayerSetBusy});
}

// There is one request slot, so this replaces an open request not yet taken. Update serves it in
// whatever state the set is.
void tNetPlayerSet::Close()
{
    m_nRequest = kPlayerSetRequestClose;
    SetFlags(true, {kPlayerSetBusy});
}

bool tNetPlayerSet::TestFlag(uint32_t n) const
{
    // The set also counts as busy while one of its players has its own flag of the same number
    // set. GetFlags returns the bare bits and does not include this.
    if (n == kPlayerSetBusy)
        for (uint32_t i = 0; i < m_uCount; ++i)
            if (m_apPlayers[i]->GetFlag(kPlayerSetBusy)) return true;
    return (m_uFlags >> n & 1) != 0;
}

void tNetPlayerSet::Fail()
{
    m_nRequest = kPlayerSetRequestNone;
    // Assigned whole rather than added: running, accepting and closed are dropped, leaving 2 | 4 =
    // 6. The failed bit then lasts through the leave that starts here.
    m_uFlags = 1u << kPlayerSetBusy | 1u << kPlayerSetFailed;
    m_pState = &tNetPlayerSet::UpdateBeginLeaving;
}

// Lets Update tell a repeated close from the first one, so that the try counter is not reset each
// time.
bool tNetPlayerSet::IsLeaving() const
{
    return m_pState == &tNetPlayerSet::UpdateBeginLeaving || m_pState == &tNetPlayerSet::UpdateAnnouncingLeave ||
           m_pState == &tNetPlayerSet::UpdateDroppingPlayers;
}

bool tNetPlayerSet::IsHosting() const { return m_pSession && m_pSession->TestFlag(kSessionHosting); }

// Also true when the set has no local player.
bool tNetPlayerSet::AllLocalJoined() const
{
    for (uint32_t i = 0; i < m_uCount; ++i) {
        const tNetPlayer* p = m_apPlayers[i];
        if (p->GetFlag(kNetPlayerLocal) && !p->GetFlag(kNetPlayerJoined)) return false;
    }
    return true;
}

// Compares names without regard to case, and local players are found as well. OnRefusal and
// OnRoster rely on that to recognise this device's own players.
tNetPlayer* tNetPlayerSet::FindRemote(uint32_t uid, const char* pName) const
{
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (m_apPlayers[i]->GetUid() == uid && SameName(m_apPlayers[i]->GetName(), pName)) return m_apPlayers[i];
    return nullptr;
}

tNetPlayer* tNetPlayerSet::FindByName(const char* pName) const
{
    // Exact comparison, unlike FindRemote: "Ann" and "ann" are two different local players.
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (std::strncmp(m_apPlayers[i]->GetName(), pName, kNameSize) == 0) return m_apPlayers[i];
    return nullptr;
}

tNetPlayer* tNetPlayerSet::FindByKey(uint16_t key) const
{
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (m_apPlayers[i]->GetPlayerKey() == key) return m_apPlayers[i];
    return nullptr;
}

tNetPlayer* tNetPlayerSet::FindById(uint8_t id, bool includeDeparted) const
{
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (m_apPlayers[i]->GetId() == id) return m_apPlayers[i];
    // Live players come first, because an id may be given out again after its holder has departed.
    // Among the departed the newest wins, as Depart appends at the end.
    if (includeDeparted)
        for (uint32_t i = m_uDepartedCount; i-- > 0;)
            if (m_apDeparted[i]->GetId() == id) return m_apDeparted[i];
    return nullptr;
}

tNetPlayer* tNetPlayerSet::FindByColourIndex(int32_t index) const
{
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (m_apPlayers[i]->m_nColourIndex == index) return m_apPlayers[i];
    return nullptr;
}

// Clears the flag on the others before setting it, so the set ends with at most one lead. Null
// leaves it with none.
void tNetPlayerSet::SetLeadPlayer(tNetPlayer* pPlayer)
{
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (m_apPlayers[i] != pPlayer) m_apPlayers[i]->SetLead(false);
    if (pPlayer) pPlayer->SetLead(true);
}

tNetPlayer* tNetPlayerSet::GetLeadPlayer() const
{
    for (uint32_t i = m_uCount; i-- > 0;)
        if (m_apPlayers[i]->GetFlag(kNetPlayerLead)) return m_apPlayers[i];
    return nullptr;
}

tNetPlayer* tNetPlayerSet::GetPlayerAwaitingId() const
{
    const tNetPlayer* pLead = GetLeadPlayer();
    // A device whose lead is not its own player never gets one here: the lead's device is the one
    // that numbers players.
    if (!pLead || !pLead->GetFlag(kNetPlayerLocal)) return nullptr;
    uint32_t joined = 0;
    for (uint32_t i = 0; i < m_uCount; ++i) joined += m_apPlayers[i]->GetFlag(kNetPlayerJoined);
    // With four players joined, a connecting one has to wait until a place is free.
    if (joined >= kMaxJoined) return nullptr;
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (m_apPlayers[i]->GetFlag(kNetPlayerConnecting)) return m_apPlayers[i];
    return nullptr;
}

// Walks 16 to 64 in a circle. The counter starts at 64, so the first ids are 64, 16, 17. The loop
// ends because at most 8 live players share 49 ids. Ids double as mirror channel numbers, which is
// why they must stay in this range.
uint8_t tNetPlayerSet::NextFreeId()
{
    for (;;) {
        const uint8_t c = m_uNextId;
        m_uNextId = c >= kLastId ? kFirstId : static_cast<uint8_t>(c + 1);
        if (!FindById(c, false)) return c;
    }
}

void tNetPlayerSet::AssignId(tNetPlayer* pPlayer)
{
    // A player that already has an id keeps it, so repeated calls are harmless.
    if (pPlayer && pPlayer->GetId() == tNetPlayer::kNoId) pPlayer->SetId(NextFreeId());
}

void tNetPlayerSet::KickByAddress(const tNetPlayer* pPlayer)
{
    if (!pPlayer) return;
    // A copy, so that calling Leave on the players cannot alter the address they are compared
    // with. Everyone at that address goes, pPlayer included if it is in the set.
    const tNetAddress address = pPlayer->GetAddress();
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (!m_apPlayers[i]->GetAddress().Differs(address)) m_apPlayers[i]->Leave(true);
}

void tNetPlayerSet::LeaveAll(tNetPlayer* const* ppPlayers, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) ppPlayers[i]->Leave(false);
}

// All or nothing: if one player cannot be created, those gathered so far are told to leave and the
// whole set fails. A count of zero succeeds and still marks the set busy.
bool tNetPlayerSet::AddLocalPlayers(uint32_t count, const char* const* ppNames, const char* const* ppDisplayNames)
{
    tNetPlayer* added[kMaxPlayers];
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // The uid of 0 goes unused, because local players are looked up by name and are given no
        // uid there.
        tNetPlayer* p = FindOrAddPlayer(ppNames[i], ppDisplayNames[i], nullptr, true, 0);
        if (!p) {
            LeaveAll(added, n);
            Fail();
            return false;
        }
        p->SetDeviceType(static_cast<int32_t>(GetDeviceType()));
        // The test keeps the array within bounds when count is above eight.
        if (n < kMaxPlayers) added[n++] = p;
    }
    SetFlags(true, {kPlayerSetBusy});
    return true;
}

tNetPlayer* tNetPlayerSet::FindOrAddPlayer(const char* pName, const char* pDisplayName, const tNetAddress* pAddress,
                                           bool local, uint32_t uid)
{
    // A player found is returned with its old display name; just the address is updated, when one
    // is given.
    tNetPlayer* pFound = local ? FindByName(pName) : FindRemote(uid, pName);
    if (pFound) {
        if (pAddress) pFound->SetAddress(*pAddress);
        return pFound;
    }
    uint16_t key;
    do {
        // Keys run from 4 to 255 and then start again. The loop finds a free one since at most
        // eight of the 252 are taken.
        key = m_uNextKey;
        m_uNextKey = key >= 255 ? kFirstKey : static_cast<uint16_t>(key + 1);
    } while (FindByKey(key));
    if (m_uCount == kMaxPlayers) {
        // The last player makes room; its leave is bounded, as a mirror that never closes
        // must not hold the set for ever (the player is destroyed with its mirror then).
        tNetPlayer* pEvicted = m_apPlayers[kMaxPlayers - 1];
        pEvicted->Leave(false);
        // Each Update lets the leave advance, for at most 16 rounds. The player is then deleted
        // outright and not kept among the departed.
        for (int i = 0; i < 16 && !pEvicted->GetFlag(kNetPlayerClosed); ++i) pEvicted->Update();
        tNetMemory::Delete(pEvicted);
        m_apPlayers[--m_uCount] = nullptr;
    }
    tNetPlayer* p = tNetMemory::New<tNetPlayer>();
    if (!p) return nullptr;
    p->Init(this, pName, pDisplayName, key, local);
    if (!local) p->SetUid(uid);
    m_apPlayers[m_uCount] = p;
    // The slot may hold the count of an earlier player. From zero, Update notices the new player's
    // first changes.
    m_auLastCounts[m_uCount] = 0;
    ++m_uCount;
    ++m_uChangeCount;
    if (pAddress) p->SetAddress(*pAddress);
    return p;
}

// Takes over ownership of the player from the live array.
void tNetPlayerSet::Depart(tNetPlayer* pPlayer)
{
    // A ninth departure in one session: the oldest is forgotten.
    if (m_uDepartedCount == kMaxDeparted) {
        tNetMemory::Delete(m_apDeparted[0]);
        // Shifting down keeps the oldest first, the order that both this eviction and FindById's
        // backward search depend on.
        std::memmove(m_apDeparted, m_apDeparted + 1, (kMaxDeparted - 1) * sizeof(m_apDeparted[0]));
        --m_uDepartedCount;
    }
    m_apDeparted[m_uDepartedCount++] = pPlayer;
}

// Takes a closed player out of the live array. The last player fills the gap, so slots are not
// stable: removing slot 1 of 4 moves slot 3 to slot 1.
void tNetPlayerSet::Remove(uint32_t slot)
{
    tNetPlayer* p = m_apPlayers[slot];
    if (p->GetFlag(kNetPlayerRemoved)) {
        // Newest name first: 15 names move down one place and the 16th falls off. OnJoinRequest
        // refuses requests that carry one of these names.
        std::memmove(m_aRemovedNames[1], m_aRemovedNames[0], (kMaxRemovedNames - 1) * kNameSize);
        std::memset(m_aRemovedNames[0], 0, kNameSize);
        std::memcpy(m_aRemovedNames[0], p->GetName(), strnlen(p->GetName(), kNameSize - 1));
    }
    // Must come before the player is deleted or departs, as its address is read here for the
    // others' mirrors.
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (i != slot && m_apPlayers[i]->GetMirror())
            m_apPlayers[i]->GetMirror()->RemovePeer(p->GetAddress());
    const NetworkMan* pMan = Manager();
    // In the lobby nothing needs to name the player later, so it is deleted. Otherwise, or without
    // a manager, it is kept as departed.
    if (pMan && pMan->TestFlag(kNetworkLobby))
        tNetMemory::Delete(p);
    else
        Depart(p);
    --m_uCount;
    m_apPlayers[slot] = m_apPlayers[m_uCount];
    // The change count has to move with its player, or Update would compare it with another
    // player's and report a change that did not happen.
    m_auLastCounts[slot] = m_auLastCounts[m_uCount];
    m_apPlayers[m_uCount] = nullptr;
    ++m_uChangeCount;
}

void tNetPlayerSet::Update()
{
    // Backwards, because Remove fills the slot with the last player: that one has already been
    // updated in this pass, and none is skipped.
    for (uint32_t i = m_uCount; i-- > 0;) {
        tNetPlayer* p = m_apPlayers[i];
        p->Update();
        // Adds the players' changes to the set's own counter, so a caller can watch the one
        // number. Several changes of a player between two updates count as one here.
        if (p->GetChangeCount() != m_auLastCounts[i]) {
            m_auLastCounts[i] = p->GetChangeCount();
            ++m_uChangeCount;
        }
        if (p->GetFlag(kNetPlayerClosed)) Remove(i);
    }
    if (m_nRequest == kPlayerSetRequestClose) {
        m_nRequest = kPlayerSetRequestNone;
        // Asked again while it leaves (the manager asks every update until it is closed): the
        // leave goes on rather than starting over.
        if (IsLeaving()) return (this->*m_pState)();
        // The failure is kept through closing.
        m_uFlags = 1u << kPlayerSetBusy | (m_uFlags & 1u << kPlayerSetFailed);
        // The leave itself starts with the next update.
        m_pState = &tNetPlayerSet::UpdateBeginLeaving;
        return;
    }
    (this->*m_pState)();
}

void tNetPlayerSet::UpdateIdle()
{
    if (m_nRequest != kPlayerSetRequestOpen) return;
    m_nRequest = kPlayerSetRequestNone;
    m_pState = &tNetPlayerSet::UpdateOpening;
}

void tNetPlayerSet::UpdateOpening()
{
    // The last refusal stays readable after the failed attempt and is forgotten when the next one
    // starts.
    m_bRefused = 0;
    m_uRefusalReason = 0;
    if (IsHosting()) {
        // A pass of its own, so that NextFreeId does not skip ids that local players still hold
        // from before. On a fresh set, two local players get 64 and 16.
        for (uint32_t i = 0; i < m_uCount; ++i)
            if (m_apPlayers[i]->GetFlag(kNetPlayerLocal)) m_apPlayers[i]->SetId(tNetPlayer::kNoId);
        for (uint32_t i = 0; i < m_uCount; ++i) {
            tNetPlayer* p = m_apPlayers[i];
            if (p->GetFlag(kNetPlayerLocal))
                p->SetId(NextFreeId());
            else
                p->Leave(false);
        }
        m_bHostReady = 1;
        m_pState = &tNetPlayerSet::UpdateHostWaiting;
        return;
    }
    // A lead already known is kept even if remote, since joining waits for one. Ids are blanked
    // because they come from the host's roster.
    for (uint32_t i = 0; i < m_uCount; ++i) {
        tNetPlayer* p = m_apPlayers[i];
        if (p->GetFlag(kNetPlayerLocal) || p->GetFlag(kNetPlayerLead))
            p->SetId(tNetPlayer::kNoId);
        else
            p->Leave(false);
    }
    m_uSendTime = 0;
    m_nTries = kJoinTries;
    m_bHostReady = 0;
    m_pState = &tNetPlayerSet::UpdateJoining;
}

// The set stays busy until each local player has joined.
void tNetPlayerSet::UpdateHostWaiting()
{
    if (!AllLocalJoined()) return;
    m_uKeepAliveTime = 0;
    m_uRosterDeadline = kNetNotArmed;
    SetFlags(false, {kPlayerSetBusy});
    SetFlags(true, {kPlayerSetRunning});
    m_pState = &tNetPlayerSet::UpdateRunning;
}

void tNetPlayerSet::UpdateJoining()
{
    // Local players get their ids, and the lead is set if none is known, when OnRoster accepts a
    // roster that lists them.
    if (AllLocalJoined() && GetLeadPlayer()) {
        m_uKeepAliveTime = 0;
        SetFlags(false, {kPlayerSetBusy});
        SetFlags(true, {kPlayerSetRunning});
        m_pState = &tNetPlayerSet::UpdateRunning;
        return;
    }
    const uint32_t now = tNetNow();
    // The signed difference survives the clock's wrap: with now = 5 and a send time of 0xFFFFFFFB
    // it is 10, so the time has come. A plain comparison would wait almost a full round.
    if (static_cast<int32_t>(now - m_uSendTime) < 0) return;
    m_uSendTime = tNetAfter(now, kJoinInterval);
    // The count drops before sending, so 50 tries mean 49 requests, 500 clock units apart, and
    // failure at the 50th.
    if (--m_nTries <= 0) return Fail();
    SendJoinRequest();
}

void tNetPlayerSet::UpdateRunning()
{
    // Hosting is asked of the session each time. A device that joined has m_bHostReady at 0, so if
    // its session becomes the host, it passes here once and starts with fresh timers.
    if (IsHosting() && !m_bHostReady) {
        m_uKeepAliveTime = 0;
        m_uRosterDeadline = kNetNotArmed;
        m_bHostReady = 1;
        return;
    }
    const uint32_t now = tNetNow();
    if (tNetIsDue(m_uRosterDeadline, now)) {
        // Disarmed first, so one deadline gives one roster and a later ScheduleRoster can arm it
        // again.
        m_uRosterDeadline = kNetNotArmed;
        // SendRoster puts the lead in entry 0 without a null test, so this check has to come
        // before it.
        if (!GetLeadPlayer()) {
            NetworkLink::OnAllPlayersLeft();
            return;
        }
        SendRoster();
    }
    if (static_cast<int32_t>(now - m_uKeepAliveTime) >= 0) {
        m_uKeepAliveTime = tNetAfter(now, kKeepAliveInterval);
        SendKeepAlive();
    }
}

void tNetPlayerSet::UpdateBeginLeaving()
{
    m_uSendTime = 0;
    m_nTries = kLeaveTries;
    m_pState = &tNetPlayerSet::UpdateAnnouncingLeave;
}

// Repeats the leave without waiting for an answer: 40 tries give 39 packets, 40 clock units apart.
// It stops early when there is no joined session or no local player to speak for.
void tNetPlayerSet::UpdateAnnouncingLeave()
{
    const uint32_t now = tNetNow();
    if (static_cast<int32_t>(now - m_uSendTime) < 0) return;
    m_uSendTime = tNetAfter(now, kLeaveInterval);
    bool anyLocal = false;
    for (uint32_t i = 0; i < m_uCount; ++i) anyLocal |= m_apPlayers[i]->GetFlag(kNetPlayerLocal);
    if (--m_nTries <= 0 || !m_pSession || !m_pSession->TestFlag(kSessionJoined) || !anyLocal) {
        m_pState = &tNetPlayerSet::UpdateDroppingPlayers;
        return;
    }
    SendLeave();
}

// Entered on each update until the set is empty; Update removes the players as they close.
void tNetPlayerSet::UpdateDroppingPlayers()
{
    LeaveAll(m_apPlayers, m_uCount);
    if (m_uCount) return;
    // Let go last, as the leave packets needed the session. Of the flags just closed and an
    // earlier failure remain, so accepting must be switched on again.
    m_pSession = nullptr;
    m_nRequest = kPlayerSetRequestNone;
    m_uFlags = 1u << kPlayerSetClosed | (m_uFlags & 1u << kPlayerSetFailed);
    m_pState = &tNetPlayerSet::UpdateIdle;
}

void tNetPlayerSet::ScheduleRoster(uint32_t now)
{
    // A deadline already set is not moved, so events close together share one roster: with calls
    // at 0, 50 and 150 it goes out at 200. Moving it would let steady traffic delay it for ever.
    if (m_uRosterDeadline == kNetNotArmed) m_uRosterDeadline = tNetAfter(now, kRosterDelay);
}

// Fills the first six bytes. It reads the session without a null test, so each sender checks that
// first, or is reached from ProcessPacket, which has.
void tNetPlayerSet::WriteHead(uint8_t* pPacket, uint8_t kind) const
{
    pPacket[0] = kPlayerSetChannel;
    pPacket[1] = kind;
    tNetWriteU32(pPacket + 2, m_pSession->GetSessionId());
}

void tNetPlayerSet::Send(const uint8_t* pPacket, uint32_t length) const
{
    // Everyone in the session receives each packet; the handlers work out whether it concerns
    // them.
    if (m_pSession) m_pSession->Broadcast(pPacket, length);
}

void tNetPlayerSet::SendJoinRequest()
{
    if (!m_pSession) return;
    uint8_t packet[kJoinRequestSize] = {};
    WriteHead(packet, kPlayerSetJoinRequest);
    uint32_t e = 0;
    for (uint32_t i = 0; i < m_uCount && e < kMaxEntries; ++i) {
        const tNetPlayer* p = m_apPlayers[i];
        // Entries are packed from 0, whatever slots the local players occupy. Unused entries keep
        // an empty name, by which the host skips them.
        if (!p->GetFlag(kNetPlayerLocal)) continue;
        tNetWriteU32(packet + kRequestUids + 4 * e, p->GetUid());
        WriteName(packet + kRequestNames + kNameSize * e, p->GetName());
        WriteName(packet + kRequestDisplayNames + kNameSize * e, p->GetDisplayName());
        ++e;
    }
    tNetWriteU32(packet + kRequestDevice, GetDeviceType());
    Send(packet, sizeof(packet));
}

void tNetPlayerSet::SendRefusal(const uint8_t* pRequest, uint8_t reason)
{
    uint8_t packet[kRefusalSize] = {};
    WriteHead(packet, kPlayerSetRefusal);
    // Names the first entry alone. That is enough, as the receiver gives up its whole attempt when
    // one of its players is refused.
    std::memcpy(packet + kRefusalUid, pRequest + kRequestUids, 4);
    std::memcpy(packet + kRefusalName, pRequest + kRequestNames, kNameSize);
    packet[kRefusalReason] = reason;
    Send(packet, sizeof(packet));
}

void tNetPlayerSet::SendRoster()
{
    if (!m_pSession) return;
    uint8_t packet[kRosterSize] = {};
    WriteHead(packet, kPlayerSetRoster);
    // Marks the entries as unused; OnRoster skips those with this id.
    std::memset(packet + kRosterIds, tNetPlayer::kNoId, kMaxEntries);
    // Entry 0 is reserved for the lead, as the receiver reads it that way. The lead is written
    // whether or not it counts as joined.
    const tNetPlayer* entries[kMaxEntries] = {GetLeadPlayer()};
    uint32_t n = 1;
    for (uint32_t i = m_uCount; i-- > 0 && n < kMaxEntries;) {
        const tNetPlayer* p = m_apPlayers[i];
        // The lead is left out here because it would otherwise appear twice.
        if (p->GetFlag(kNetPlayerJoined) && !p->GetFlag(kNetPlayerLead)) entries[n++] = p;
    }
    for (uint32_t e = 0; e < n; ++e) {
        const tNetPlayer* p = entries[e];
        packet[kRosterIds + e] = p->GetId();
        tNetWriteU32(packet + kRosterUids + 4 * e, p->GetUid());
        WriteName(packet + kRosterNames + kNameSize * e, p->GetName());
        WriteName(packet + kRosterDisplayNames + kNameSize * e, p->GetDisplayName());
        tNetWriteU32(packet + kRosterDevices + 4 * e, static_cast<uint32_t>(p->GetDeviceType()));
    }
    Send(packet, sizeof(packet));
}

void tNetPlayerSet::SendKeepAlive()
{
    if (!m_pSession) return;
    uint8_t packet[kKeepAliveSize] = {};
    WriteHead(packet, kPlayerSetKeepAlive);
    std::memset(packet + kKeepAliveIds, tNetPlayer::kNoId, kMaxEntries);
    uint32_t n = 0;
    // This device's players come first and the count covers them alone; the ids after it say whom
    // else the device knows. One local player 64 and one remote 16 give count 1 and ids 64, 16.
    // The receiver refreshes the counted ids, and the host compares all four.
    for (int pass = 0; pass < 2; ++pass) {
        const bool local = pass == 0;
        for (uint32_t i = m_uCount; i-- > 0 && n < kMaxEntries;) {
            const tNetPlayer* p = m_apPlayers[i];
            if (p->GetFlag(kNetPlayerJoined) && p->GetFlag(kNetPlayerLocal) == local) packet[kKeepAliveIds + n++] = p->GetId();
        }
        if (local) packet[kKeepAliveCount] = static_cast<uint8_t>(n);
    }
    Send(packet, sizeof(packet));
}

void tNetPlayerSet::SendLeave()
{
    const tNetPlayer* pLast = nullptr;
    // A packet has room for one player: the last local one in array order.
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (m_apPlayers[i]->GetFlag(kNetPlayerLocal)) pLast = m_apPlayers[i];
    if (!pLast || !m_pSession) return;
    uint8_t packet[kLeaveSize] = {};
    WriteHead(packet, kPlayerSetLeave);
    tNetWriteU32(packet + kLeaveUid, pLast->GetUid());
    WriteName(packet + kLeaveName, pLast->GetName());
    Send(packet, sizeof(packet));
}

void tNetPlayerSet::ProcessPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength)
{
    if (!m_pSession) return;
    const uint8_t channel = pPacket[0];
    // Ids serve as channel numbers, so the channel byte finds the player directly. Departed
    // players get no packets.
    if (channel >= kFirstId && channel <= kLastId) {
        if (tNetPlayer* p = FindById(channel, false)) p->ProcessMirrorPacket(from, pPacket, payloadLength);
        return;
    }
    // In the order of the kinds, from 10 on: kind 12 takes index 2, the roster's 554. A new kind
    // needs its length in the same place.
    static constexpr uint32_t kLengths[] = {kJoinRequestSize, kRefusalSize, kRosterSize, kLeaveSize, kKeepAliveSize};
    const uint8_t kind = pPacket[1];
    if (channel != kPlayerSetChannel || kind < kPlayerSetJoinRequest || kind > kPlayerSetKeepAlive) return;
    // The payload length leaves out the channel and kind bytes, so a roster arrives with 552.
    // Exact lengths let the handlers read fixed offsets without further checks.
    if (payloadLength + 2 != kLengths[kind - kPlayerSetJoinRequest]) return;
    // Drops packets that belong to another session, such as late ones from an earlier one.
    if (tNetReadU32(pPacket + 2) != m_pSession->GetSessionId()) return;
    const uint32_t now = tNetNow();
    switch (kind) {
    case kPlayerSetJoinRequest: return OnJoinRequest(from, pPacket, now);
    case kPlayerSetRefusal: return OnRefusal(pPacket);
    case kPlayerSetRoster: return OnRoster(from, pPacket);
    case kPlayerSetLeave: return OnLeave(from, pPacket, now);
    default: return OnKeepAlive(from, pPacket, now);
    }
}

void tNetPlayerSet::OnJoinRequest(const tNetAddress& from, const uint8_t* p, uint32_t now)
{
    const tNetPlayer* pLead = GetLeadPlayer();
    // One device answers: the host, and while its own player is the lead.
    if (!IsHosting() || !pLead || !pLead->GetFlag(kNetPlayerLocal)) return;
    const uint8_t* pNames = p + kRequestNames;
    if (!AllTerminated(pNames) || !AllTerminated(p + kRequestDisplayNames)) return;
    int last = -1;
    for (int e = kMaxEntries; e-- > 0 && last < 0;)
        if (NameAt(pNames, e)[0]) last = e;
    if (last < 0) return;
    // A repeated request is normal while the joiner waits. If its last name is already in the set,
    // the roster is the answer. This comes before the refusals, so a player already admitted is
    // not turned away by them.
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (SameName(m_apPlayers[i]->GetName(), NameAt(pNames, last))) return ScheduleRoster(now);
    for (int e = kMaxEntries; e-- > 0;) {
        if (!NameAt(pNames, e)[0]) continue;
        // One removed name refuses the whole request, including the other players of that device.
        for (uint32_t r = 0; r < kMaxRemovedNames; ++r)
            if (m_aRemovedNames[r][0] && SameName(m_aRemovedNames[r], NameAt(pNames, e)))
                return SendRefusal(p, kRefusalRemoved);
    }
    uint32_t fresh = 0;
    for (int e = kMaxEntries; e-- > 0;) {
        if (!NameAt(pNames, e)[0]) continue;
        // Known players do not need the set to be accepting; a new one does. Nobody is added in
        // this pass, so a refusal leaves no half-admitted device behind.
        if (tNetPlayer* pKnown = FindRemote(tNetReadU32(p + kRequestUids + 4 * e), NameAt(pNames, e))) {
            pKnown->RefreshKeepAlive();
            continue;
        }
        if (!TestFlag(kPlayerSetAccepting)) return SendRefusal(p, kRefusalNotAccepting);
        ++fresh;
    }
    if (!fresh) return ScheduleRoster(now);
    // Dropped without a refusal, so the joiner goes on trying. With 7 players and 2 new ones, 9 is
    // over 8. Without this test FindOrAddPlayer would evict someone to make room.
    if (m_uCount + fresh > kMaxPlayers) return;
    tNetPlayer* added[kMaxEntries];
    uint32_t n = 0;
    for (int e = kMaxEntries; e-- > 0;) {
        if (!NameAt(pNames, e)[0]) continue;
        char display[kNameSize];
        TakeDisplayName(display, p + kRequestDisplayNames + kNameSize * e);
        tNetPlayer* pNew =
            FindOrAddPlayer(NameAt(pNames, e), display, &from, false, tNetReadU32(p + kRequestUids + 4 * e));
        if (!pNew) return LeaveAll(added, n);
        // One device type applies to all entries, since a request comes from a single device.
        pNew->SetDeviceType(static_cast<int32_t>(tNetReadU32(p + kRequestDevice)));
        added[n++] = pNew;
    }
    ScheduleRoster(now);
}

void tNetPlayerSet::OnRefusal(const uint8_t* p)
{
    if (IsHosting() || !Terminated(p + kRefusalName)) return;
    const tNetPlayer* pPlayer = FindRemote(tNetReadU32(p + kRefusalUid), NameAt(p + kRefusalName, 0));
    // Refusals are broadcast, so one naming another device's player is ignored.
    if (!pPlayer || !pPlayer->GetFlag(kNetPlayerLocal)) return;
    m_bRefused = 1;
    // Stored before the set fails, so that the reason is there when the failure is seen.
    m_uRefusalReason = p[kRefusalReason];
    Fail();
}

// Only the host's lead sends rosters that count: once its address is known, a roster from any
// other address (another joiner's after a leave, or a forger's) is dropped.
void tNetPlayerSet::OnRoster(const tNetAddress& from, const uint8_t* p)
{
    if (IsHosting() || !AllTerminated(p + kRosterNames) || !AllTerminated(p + kRosterDisplayNames)) return;
    const tNetPlayer* pLead = GetLeadPlayer();
    if (pLead && !pLead->GetFlag(kNetPlayerLocal) && !pLead->GetAddress().IsNull() && from.Differs(pLead->GetAddress()))
        return;
    // Matches uid and name in the same entry; a match in one field is not enough.
    auto listed = [&](const tNetPlayer* pPlayer) {
        for (int e = kMaxEntries; e-- > 0;)
            if (pPlayer->GetUid() == tNetReadU32(p + kRosterUids + 4 * e) &&
                SameName(pPlayer->GetName(), NameAt(p + kRosterNames, e)))
                return true;
        return false;
    };
    // A roster lacking one of this device's players, such as one sent before the host admitted
    // them, is ignored whole. The test precedes the removals, which would otherwise throw out
    // local players.
    for (uint32_t i = m_uCount; i-- > 0;)
        if (m_apPlayers[i]->GetFlag(kNetPlayerLocal) && !listed(m_apPlayers[i])) return;
    for (uint32_t i = m_uCount; i-- > 0;)
        if (!listed(m_apPlayers[i])) m_apPlayers[i]->Leave(true);
    tNetPlayer* added[kMaxEntries];
    uint32_t n = 0;
    for (int e = kMaxEntries; e-- > 0;) {
        const uint8_t id = p[kRosterIds + e];
        if (id == tNetPlayer::kNoId) continue;
        char display[kNameSize];
        TakeDisplayName(display, p + kRosterDisplayNames + kNameSize * e);
        // A grown count means the player was created here. If a later entry cannot be created,
        // those are the ones told to leave; players known before stay.
        const uint32_t before = m_uCount;
        // Local players are found too, by uid and name, and so receive the host's id below. No
        // address is passed; a remote player's is learnt from its keep-alive.
        tNetPlayer* pEntry =
            FindOrAddPlayer(NameAt(p + kRosterNames, e), display, nullptr, false, tNetReadU32(p + kRosterUids + 4 * e));
        if (!pEntry) return LeaveAll(added, n);
        if (m_uCount != before) added[n++] = pEntry;
        pEntry->SetDeviceType(static_cast<int32_t>(tNetReadU32(p + kRosterDevices + 4 * e)));
        pEntry->SetId(id);
        // Entry 0 becomes the lead if there is none yet; a known lead is not replaced.
        if (e == 0 && !GetLeadPlayer()) SetLeadPlayer(pEntry);
    }
}

void tNetPlayerSet::OnLeave(const tNetAddress& from, const uint8_t* p, uint32_t now)
{
    if (!Terminated(p + kLeaveName)) return;
    tNetPlayer* pPlayer = FindRemote(tNetReadU32(p + kLeaveUid), NameAt(p + kLeaveName, 0));
    // A leave counts when it comes from the player's own address, so one device cannot sign off
    // another's player.
    if (!pPlayer || pPlayer->GetFlag(kNetPlayerLocal) || from.Differs(pPlayer->GetAddress())) return;
    pPlayer->Leave(false);
    ScheduleRoster(now);
}

void tNetPlayerSet::OnKeepAlive(const tNetAddress& from, const uint8_t* p, uint32_t now)
{
    // The count comes from the packet, so it is held to the four ids that the packet has room for.
    const uint32_t n = p[kKeepAliveCount] > kMaxEntries ? kMaxEntries : p[kKeepAliveCount];
    const uint8_t* ids = p + kKeepAliveIds;
    for (uint32_t k = 0; k < n; ++k) {
        if (ids[k] == tNetPlayer::kNoId) continue;
        tNetPlayer* pPlayer = FindById(ids[k], false);
        // Only a player of the sender's device, or one whose device is not yet known.
        if (!pPlayer || pPlayer->GetFlag(kNetPlayerLocal)) continue;
        if (!pPlayer->GetAddress().IsNull() && from.Differs(pPlayer->GetAddress())) continue;
        // The first keep-alive fixes an address not yet known; after that, those from elsewhere
        // are passed over.
        pPlayer->SetAddress(from);
        pPlayer->RefreshKeepAlive();
    }
    // From here the host checks whether the sender's view of the joined players matches its own,
    // and schedules a roster if not.
    if (!IsHosting()) return;
    uint8_t joined[kMaxPlayers];
    uint32_t count = 0;
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (m_apPlayers[i]->GetFlag(kNetPlayerJoined)) joined[count++] = m_apPlayers[i]->GetId();
    for (uint32_t k = 0; k < kMaxEntries; ++k) {
        if (ids[k] == tNetPlayer::kNoId) continue;
        uint32_t j = 0;
        while (j < count && joined[j] != ids[k]) ++j;
        if (j == count) return ScheduleRoster(now);
        // Ticks the id off by moving the last one into its place. With 64 and 16 joined and just
        // 16 reported, one is left over, so the sender lacks a player and a roster follows. An id
        // reported twice finds no second match and has the same effect.
        joined[j] = joined[--count];
    }
    if (count) ScheduleRoster(now);
}
