/*
 * Takes a participant from Init through joining and play to leaving, one state method per update.
 * Init and Leave only set flags and a request; the state methods act on it. Update steps the
 * mirror first, so the player's state sees the mirror's result in the same update. Joining waits
 * until the owner has a session and the player an id and, if remote, an address. Leaving outlasts
 * the mirror's own close and then destroys it.
 */
#include "net/session/tNetPlayer.h"

#include <cstring>
#include <string>

#include "game/framework/TextMan.h"
#include "net/NetworkLink.h"
#include "net/NetworkMan.h"
#include "net/session/tNetMemory.h"
#include "net/session/tNetMirror.h"
#include "net/session/tNetPlayerSet.h"
#include "net/session/tNetRandom.h"
#include "net/session/tNetTimer.h"

namespace {

// The HUD's line is at most 255 characters.
constexpr size_t kMessageLength = 255;

bool IsMatchDecided()
{
    // Without a manager the match counts as undecided, so the silence limit applies.
    const NetworkMan* pMan = NetworkMan::GetInstance();
    return pMan && pMan->IsMatchDecided();
}

}  // namespace

// Starts with a random uid, which stands until SetUid replaces it.
tNetPlayer::tNetPlayer()
{
    tNetRandom random;
    random.Seed();
    uint8_t bytes[4];
    random.Fill(bytes, sizeof(bytes));
    std::memcpy(&m_uUid, bytes, sizeof(m_uUid));
}

tNetPlayer::~tNetPlayer() { tNetMemory::Delete(m_pMirror); }

void tNetPlayer::Init(tNetPlayerSet* pOwner, const char* pName, const char* pDisplayName, uint16_t key, bool local)
{
    m_pOwner = pOwner;
    m_uKey = key;
    // Clearing first leaves a final zero that strncpy would not write for a long name; names are
    // cut at 63 bytes.
    std::memset(m_Name, 0, sizeof(m_Name));
    std::memset(m_DisplayName, 0, sizeof(m_DisplayName));
    std::strncpy(m_Name, pName, kNameSize - 1);
    std::strncpy(m_DisplayName, pDisplayName, kNameSize - 1);
    m_uId = kNoId;
    m_pMirror = tNetMemory::New<tNetMirror>();
    if (!m_pMirror) {
        // Without a mirror there is nothing to close, so the next update passes through
        // UpdateLeaving at once and reports the player closed and failed, with no message.
        m_nRequest = kNetPlayerRequestNone;
        m_uFlags = 1u << kNetPlayerBusy | 1u << kNetPlayerFailed | (m_uFlags & 1u << kNetPlayerRemoved);
        m_pState = &tNetPlayer::UpdateLeaving;
        return;
    }
    m_pMirror->SetName(m_Name);
    // A local player's mirror sends, a remote one's receives.
    m_pMirror->Open(local);
    m_uFlags = tNetSetFlags(m_uFlags, true, {local ? kNetPlayerLocal : kNetPlayerConnecting});
    m_uFlags = tNetSetFlags(m_uFlags, false, {kNetPlayerClosed});
    m_nRequest = kNetPlayerRequestStart;
    m_uFlags = tNetSetFlags(m_uFlags, true, {kNetPlayerBusy});
}

void tNetPlayer::Update()
{
    if (m_pMirror) {
        m_pMirror->Update();
        // A newly completed block counts as a change of the player.
        if (m_pMirror->GetStableVersion() != m_uMirrorVersion) {
            m_uMirrorVersion = m_pMirror->GetStableVersion();
            ++m_uChangeCount;
        }
    }
    (this->*m_pState)();
}

void tNetPlayer::Leave(bool removed)
{
    // Already on its way out: a leave only adds the removal, so that it is not lost.
    if (m_nRequest == kNetPlayerRequestLeave || m_pState == &tNetPlayer::UpdateLeaving) {
        if (removed) m_uFlags |= 1u << kNetPlayerRemoved;
        return;
    }
    // This clears the local bit too, so a local player looks remote from here on; the states
    // therefore test the request before that bit.
    m_uFlags = tNetSetFlags(m_uFlags, false, {kNetPlayerLocal, kNetPlayerConnecting, kNetPlayerJoined, kNetPlayerLead,
                                              kNetPlayerRemoved});
    if (removed) m_uFlags |= 1u << kNetPlayerRemoved;
    m_nRequest = kNetPlayerRequestLeave;
    m_uFlags |= 1u << kNetPlayerBusy;
}

bool tNetPlayer::GetFlag(uint32_t n) const
{
    // Busy also covers a mirror still copying, which GetFlags does not show.
    if (n == kNetPlayerBusy && m_pMirror && m_pMirror->TestFlag(kMirrorUnstable)) return true;
    return (m_uFlags >> n & 1) != 0;
}

void tNetPlayer::SetId(uint8_t id)
{
    m_uId = id;
    // The id doubles as the mirror's channel; while it is kNoId, the mirror cannot open.
    if (m_pMirror) m_pMirror->SetChannel(id);
}

void tNetPlayer::RefreshKeepAlive() { m_uKeepAliveDeadline = tNetAfter(tNetNow(), kKeepAliveMs); }

void tNetPlayer::SetAddress(const tNetAddress& address)
{
    m_Address = address;
    // Init does not hand an address over to the new mirror, so a remote player's must be set after
    // Init.
    if (m_pMirror && !GetFlag(kNetPlayerLocal)) m_pMirror->SetSender(address);
}

void tNetPlayer::SetMirrorData(const uint8_t* pBytes, uint32_t length)
{
    if (m_pMirror) m_pMirror->SetData(pBytes, length);
}

bool tNetPlayer::GetMirrorData(const uint8_t** ppBytes, uint32_t* pLength) const
{
    return m_pMirror && m_pMirror->GetData(ppBytes, pLength);
}

void tNetPlayer::ProcessMirrorPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength)
{
    if (m_pMirror) m_pMirror->ProcessPacket(from, pPacket, payloadLength);
}

void tNetPlayer::SetForTests(uint8_t id, std::initializer_list<uint32_t> flags, const char* pDisplayName, uint16_t key)
{
    m_uId = id;
    m_uFlags = tNetSetFlags(0, true, flags);
    // An empty list means every bit to tNetSetFlags, but here it must mean none.
    if (flags.size() == 0) m_uFlags = 0;
    std::memset(m_DisplayName, 0, sizeof(m_DisplayName));
    std::strncpy(m_DisplayName, pDisplayName, kNameSize - 1);
    m_uKey = key;
    if (!m_pMirror && (m_pMirror = tNetMemory::New<tNetMirror>())) m_pMirror->HoldForTests();
}

void tNetPlayer::GoLeaving(uint32_t extra)
{
    m_nRequest = kNetPlayerRequestNone;
    m_uFlags = 1u << kNetPlayerBusy | extra | (m_uFlags & 1u << kNetPlayerRemoved);
    m_pState = &tNetPlayer::UpdateLeaving;
}

// A player told to leave before it ever started goes through Leaving too, which closes its
// mirror and reports it closed.
void tNetPlayer::UpdateIdle()
{
    if (m_nRequest == kNetPlayerRequestLeave) {
        GoLeaving(0);
    } else if (m_nRequest == kNetPlayerRequestStart) {
        // The 25 seconds to join run from the first update after Init, not from Init itself.
        RefreshKeepAlive();
        m_nRequest = kNetPlayerRequestNone;
        m_pState = &tNetPlayer::UpdateJoining;
    }
}

void tNetPlayer::UpdateJoining()
{
    if (m_nRequest == kNetPlayerRequestLeave) return GoLeaving(0);
    const bool local = GetFlag(kNetPlayerLocal);
    const uint32_t now = tNetNow();
    // Only a remote player can run out of time; a local one waits for its id as long as it takes.
    if (!local && tNetIsDue(m_uKeepAliveDeadline, now)) return GoLeaving(1u << kNetPlayerFailed);
    tNetSession* pSession = m_pOwner ? m_pOwner->GetSession() : nullptr;
    if (m_uId == kNoId || !pSession) return;
    // Done before the address is known, so that the mirror can open while the player still waits.
    if (m_pMirror) m_pMirror->SetSession(pSession);
    if (!local && m_Address.IsNull()) return;
    m_pOwner->AddChange();
    RefreshKeepAlive();
    // Every local player's mirror must send its block to the new device too; AddPeer ignores an
    // address it already has.
    if (!local) {
        for (uint32_t i = 0; i < m_pOwner->GetNumPlayers(); ++i) {
            tNetPlayer* p = m_pOwner->GetPlayer(i);
            if (p->GetFlag(kNetPlayerLocal) && p->m_pMirror) p->m_pMirror->AddPeer(m_Address);
        }
    }
    ++m_uChangeCount;
    m_uFlags = tNetSetFlags(m_uFlags, false, {kNetPlayerBusy, kNetPlayerConnecting});
    m_uFlags |= 1u << kNetPlayerJoined;
    m_pState = &tNetPlayer::UpdateJoined;
}

void tNetPlayer::UpdateJoined()
{
    if (m_nRequest == kNetPlayerRequestLeave) return GoLeaving(0);
    if (!GetFlag(kNetPlayerLocal)) {
        // Once the match is decided, silence no longer ends a player, but a lost connection still
        // does.
        const bool silent = tNetIsDue(m_uKeepAliveDeadline, tNetNow()) && !IsMatchDecided();
        // Losing the lead player counts as a failure, losing another as a plain leave.
        if (!m_Address.IsConnected() || silent)
            return GoLeaving(GetFlag(kNetPlayerLead) ? 1u << kNetPlayerFailed : 0);
    }
    // Init opened the mirror, so the closed bit here means that it ended by itself, as after a
    // failed allocation.
    if (m_pMirror && m_pMirror->TestFlag(kMirrorClosed)) GoLeaving(1u << kNetPlayerFailed);
}

void tNetPlayer::UpdateLeaving()
{
    if (m_pMirror) {
        // Asked again on each update until the mirror has closed. For an open one the first update
        // asks, the second takes the request and the third finds it closed.
        m_pMirror->Close();
        if (!m_pMirror->TestFlag(kMirrorClosed)) return;
        // The text names the player by its token; the name is data, never a format.
        const XString format = g_pTextMan ? g_pTextMan->FindText("Net.PlayerGone") : XString();
        const XString text = TextMan::ReplaceParam(format.c_str(), "PlayerName", m_DisplayName);
        NetworkLink::ShowHudMessage(std::string(text.c_str()).substr(0, kMessageLength).c_str());
        tNetMemory::Delete(m_pMirror);
        m_pMirror = nullptr;
    }
    ++m_uChangeCount;
    m_nRequest = kNetPlayerRequestNone;
    // Back in Idle with only the outcome kept, the player can be started again by Init.
    m_uFlags = 1u << kNetPlayerClosed | (m_uFlags & (1u << kNetPlayerFailed | 1u << kNetPlayerRemoved));
    m_pState = &tNetPlayer::UpdateIdle;
}
