// The network manager's match: the lobby's end, the loading handshake at four sequencer
// barriers, the turn cycle (wait, resync, barrier, then the owner's or a follower's turn) and
// the match's end and restart; and the turn's commands. The owner sends a turn entry with its
// game clock, a frame delta before every pad state whenever the clock moved, a keep-alive
// delta once 42 ms pass without a command, and a turn end. A follower takes the owner's entry
// clock, lets the throttle run its game behind the clock received so far, and hands each pad
// state to the player manager at the game clock it was made at.
#include "net/NetworkMan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "net/transport/NetiPhoneAbstract.h"
#include "net/NetworkLink.h"
#include "net/session/tNetDataGram.h"
#include "net/session/tNetDataPipe.h"
#include "net/session/tNetMirror.h"
#include "net/session/tNetPlayerSet.h"
#include "net/session/tNetResyncher.h"
#include "net/session/tNetSequencer.h"
#include "net/session/tNetSession.h"
#include "net/session/tNetThrottle.h"
#include "net/session/tNetTimer.h"

namespace {

// Only sets when a waiting message appears. A barrier that takes longer is not given up; the
// states go on polling it.
constexpr uint32_t kBarrierWaitMs = 3000;
constexpr uint32_t kKeepAliveMs = 42;
// A delta travels as one byte, and the receiver adds back just that byte, so a longer step has to
// be split.
constexpr uint32_t kMaxDelta = 255;

}  // namespace

void NetworkMan::SetThrottleTarget(uint32_t target)
{
    if (m_pThrottle) m_pThrottle->SetTarget(target);
}

// There is a single request slot. A request that does not match stays in it, so a later state can
// still take it.
bool NetworkMan::TakeAction(uint32_t action)
{
    if (m_uAction != action) return false;
    m_uAction = kNetActionNone;
    return true;
}

// --- The turn's commands -------------------------------------------------------------------

void NetworkMan::SetDataPipeForTests(tNetDataPipe* pPipe)
{
    m_pDataPipe = pPipe;
    // The dispatch table must name the same pipe, or received packets of channel 4 would go to
    // another object than the one the turn code reads.
    m_apDispatch[4] = pPipe;
}

// From a last clock of 1000 to 1600 this sends 255, 255 and 90. The difference is compared as a
// signed number, so the steps stay right when the 32-bit clock wraps. The caller makes sure a data
// pipe exists.
void NetworkMan::SendFrameDeltas(uint32_t clock)
{
    // A clock behind the last one has no step to tell.
    while (static_cast<int32_t>(clock - m_uLastClock) > 0 && !m_pDataPipe->TestFlag(kPipeDataError)) {
        const uint32_t step = std::min(clock - m_uLastClock, kMaxDelta);
        tNetDataGramFrameDelta delta;
        delta.SetDelta(static_cast<uint8_t>(step));
        m_pDataPipe->Send(delta.GetBytes());
        m_uLastClock += step;
    }
    // Changes something only when the clock lay behind or a data error stopped the loop; the next
    // delta is then counted from here.
    m_uLastClock = clock;
}

void NetworkMan::SendDatagram(const tNetDataGramPadState& datagram)
{
    if (!m_bInTurn || !m_pDataPipe || !m_pDataPipe->TestFlag(kPipeSend)) return;
    // The deltas must go out before the pad state: the receiver adds them up first, and so finds
    // the command due at the clock it was made at.
    SendFrameDeltas(tNetThrottle::GetClock());
    m_pDataPipe->Send(datagram.GetBytes());
}

uint8_t NetworkMan::HasDatagram()
{
    // Nothing is looked up once the delivered clock has caught up with the last clock known from
    // the owner.
    if (!m_bInTurn || !m_pDataPipe || !m_pDataPipe->TestFlag(kPipeReceive) ||
        static_cast<int32_t>(m_uDeliveredClock - m_uLastClock) >= 0)
        return 0;
    while (m_pDataPipe->PeekKind() == kNetDataGramFrameDelta) m_uDeliveredClock += m_pDataPipe->Recv()[1];
    // The clocks must match exactly. While the game is still short of the delivered clock the
    // command stays in the pipe and 0 is returned. The kind is not filtered, so a turn end can be
    // reported here too.
    return m_uDeliveredClock == tNetThrottle::GetClock() ? m_pDataPipe->PeekKind() : 0;
}

const tNetDataGramPadState* NetworkMan::Recv()
{
    if (!HasDatagram()) {
        std::printf("NetworkMan::Recv NET_DATAGRAM_COMMAND_NULL\n");
        return nullptr;
    }
    const uint8_t* pCommand = m_pDataPipe->Recv();
    if (!pCommand) {
        std::printf("NetworkMan::Recv datapipe recv==null\n");
        return nullptr;
    }
    // Commands differ in length, so the buffer is reset first; otherwise a short one would keep
    // the tail of the command before it.
    m_Current = tNetDataGramPadState();
    std::memcpy(&m_Current, pCommand, tNetDataPipe::kLengths[pCommand[0]]);
    return &m_Current;
}

// --- Lobby and loading ---------------------------------------------------------------------

void NetworkMan::UpdateLobby()
{
    if (!TestFlag(kNetworkHost) && !CheckPlayers()) return;
    // In the lobby the end-match request is what closes the lobby; the start request is awaited by
    // the next state.
    if (!TakeAction(kNetActionEndMatch)) return;
    SetFlags(false, {kNetworkBusy});
    SetState(&NetworkMan::UpdateLobbyDone);
}

void NetworkMan::UpdateLobbyDone()
{
    if (!TestFlag(kNetworkHost) && !CheckPlayers()) return;
    // A peer already past this point: follow it.
    if (m_pSequencer->IsPeerAhead(false) && TestFlag(kNetworkMatchOpen)) {
        SetFlags(false, {kNetworkMatchOver});
        Request(kNetActionStart);
    }
    if (TakeAction(kNetActionStart)) SetState(&NetworkMan::UpdateLoading1);
}

void NetworkMan::FillPlayerResults()
{
    // Once a round is won the table of the rounds before stays.
    if (NetworkLink::HasRoundBeenWon()) return;
    const uint32_t n = std::min(GetNumPlayers(), kMaxResults);
    tNetPlayer* players[kMaxResults] = {};
    for (uint32_t i = 0; i < n; ++i) players[i] = GetPlayer(i);
    // Highest id first.
    for (uint32_t pass = 0; pass + 1 < n; ++pass)
        for (uint32_t i = 0; i + 1 < n - pass; ++i)
            if (players[i]->GetId() < players[i + 1]->GetId()) std::swap(players[i], players[i + 1]);
    m_uResultCount = n;
    for (uint32_t i = 0; i < n; ++i) {
        m_aResults[i].name = players[i]->GetName();
        m_aResults[i].uValue = players[i]->GetInfo();
        // Reached only while no round has been won, so the counts start at zero with a new match
        // and carry over between its rounds.
        m_aResults[i].uKills = m_aResults[i].uLosses = 0;
    }
}

void NetworkMan::UpdateLoading1()
{
    ShowMessage(8, 0);
    ++m_uDataVersion;
    m_pPlayerSet->SetAcceptingPlayers(false);
    m_pSession->SetStarted(true);
    if (TestFlag(kNetworkHost)) NetiPhoneAbstract::GetInstance()->StopAdvertisingGame();
    // Each barrier is spread over two states: one calls Advance, the next polls kSequencerBusy and
    // moves on once it is clear. Joining is closed before this first one.
    m_pSequencer->Advance();
    FillPlayerResults();
    SetState(&NetworkMan::UpdateLoading2);
}

void NetworkMan::UpdateLoading2()
{
    if (!CheckPlayers()) return;
    // Only reported here; the wait for a stable mirror is in UpdateLoading3.
    if (m_pMirror->TestFlag(kMirrorUnstable)) std::printf("NetworkMan::UpdateLoading2 - m_pMirror is unstable\n");
    if (m_pSequencer->TestFlag(kSequencerBusy)) return;
    SetFlags(false, {kNetworkLobby});
    SetState(&NetworkMan::UpdateLoading3);
}

void NetworkMan::UpdateLoading3()
{
    if (!CheckPlayers()) return;
    // The second barrier is entered only with the player set and the mirror settled, since the
    // match's set-up is read from the mirror once loading is allowed.
    if (m_pPlayerSet->TestFlag(kPlayerSetBusy) || m_pMirror->TestFlag(kMirrorUnstable)) return;
    m_pSequencer->Advance();
    SetState(&NetworkMan::UpdateLoading4);
}

void NetworkMan::UpdateLoading4()
{
    if (!CheckPlayers()) return;
    // The message is cleared only after the barrier has passed. While ShowMessage returns false
    // the state stays and asks again at the next update.
    if (m_pSequencer->TestFlag(kSequencerBusy) || !ShowMessage(0, 0)) return;
    SetFlags(true, {kNetworkLoading});
    SetFlags(false, {kNetworkBusy});
    SetState(&NetworkMan::UpdateLoading5);
}

void NetworkMan::UpdateLoading5()
{
    if (!CheckPlayers()) return;
    // A peer has reported its loading complete: this device follows as if it had too.
    if (m_pSequencer->IsPeerAhead(false) && TestFlag(kNetworkMatchOpen)) Request(kNetActionLoaded);
    if (!TakeAction(kNetActionLoaded)) return;
    m_pSequencer->Advance();
    // This one deadline serves the next three states and is not renewed at the fourth barrier, so
    // the 3000 ms count from the end of this device's loading.
    m_uBarrierDeadline = tNetAfter(tNetNow(), kBarrierWaitMs);
    SetFlags(false, {kNetworkLoading});
    SetState(&NetworkMan::UpdateLoading6);
}

void NetworkMan::ShowWaitingAfterDeadline(uint32_t message)
{
    if (tNetIsDue(m_uBarrierDeadline, tNetNow())) ShowMessage(message, 0);
}

void NetworkMan::UpdateLoading6()
{
    if (!CheckPlayers()) return;
    ShowWaitingAfterDeadline(8);
    if (m_pSequencer->TestFlag(kSequencerBusy)) return;
    SetState(&NetworkMan::UpdateLoading7);
}

void NetworkMan::UpdateLoading7()
{
    if (!CheckPlayers()) return;
    ShowWaitingAfterDeadline(8);
    if (m_pPlayerSet->TestFlag(kPlayerSetBusy) || m_pMirror->TestFlag(kMirrorUnstable)) return;
    m_pSequencer->Advance();
    SetState(&NetworkMan::UpdateLoading8);
}

void NetworkMan::UpdateLoading8()
{
    if (!CheckPlayers()) return;
    ShowWaitingAfterDeadline(8);
    if (m_pSequencer->TestFlag(kSequencerBusy) || !ShowMessage(0, 0)) return;
    SetFlags(false, {kNetworkBusy});
    SetFlags(true, {kNetworkMatchRunning});
    SetState(&NetworkMan::UpdateTurnWait);
}

// --- The turn cycle ------------------------------------------------------------------------

void NetworkMan::UpdateTurnWait()
{
    if (!CheckPlayers()) return;
    // Between turns this makes SendDatagram and HasDatagram do nothing.
    m_bInTurn = 0;
    // The end of the match stays requested through the resync.
    if (m_uAction == kNetActionBeginTurn || m_uAction == kNetActionSnapshot) {
        // Only the begin request is used up here; a snapshot request is left for UpdateResync to
        // take once the resyncher is done.
        if (m_uAction == kNetActionBeginTurn) m_uAction = kNetActionNone;
        m_uBarrierDeadline = tNetAfter(tNetNow(), kBarrierWaitMs);
        // Both arguments still describe the turn just ended: the error flag is cleared and the
        // next owner chosen only after the turn barrier.
        m_pResyncher->Synchronise(TestFlag(kNetworkDataError), m_bTurnOwnerLocal != 0);
        SetState(&NetworkMan::UpdateResync);
        return;
    }
    SetThrottleTarget(0);
}

void NetworkMan::UpdateResync()
{
    if (!CheckPlayers()) return;
    ShowWaitingAfterDeadline(9);
    if (m_pResyncher->TestFlag(kResyncBusy)) return;
    if (TakeAction(kNetActionSnapshot)) {
        SetThrottleTarget(0);
        SetState(&NetworkMan::UpdateMatchEnd1);
        return;
    }
    // The old owner's mode is dropped before the barrier; ChooseTurnOwner sets the new one after
    // it.
    m_pDataPipe->SetMode(tNetDataPipe::kNoOwner, false);
    m_pSequencer->Advance();
    SetState(&NetworkMan::UpdateTurnBarrier);
}

void NetworkMan::ChooseTurnOwner()
{
    if (const tNetPlayer* owner = GetPlayerById(m_uTurnOwner, false)) {
        m_bTurnOwnerLocal = owner->GetFlag(kNetPlayerLocal);
        m_pDataPipe->SetMode(m_uTurnOwner, m_bTurnOwnerLocal != 0, owner->GetAddress());
        return;
    }
    // Nobody holds the owner id: the device whose first player has the highest id sends.
    const tNetPlayer* first = GetPlayer(0);
    const uint32_t d = first ? first->GetId() : 0;
    uint32_t e = 0;
    for (uint32_t i = 1; i < GetNumPlayers(); ++i) e = std::max<uint32_t>(e, GetPlayer(i)->GetId());
    // With ids 3, 5 and 7, the device listing 7 first compares 5 < 7 and sends; one listing 3
    // first compares 7 < 3 and receives. Without players 0 < 0 makes it a receiver.
    m_bTurnOwnerLocal = e < d;
    m_pDataPipe->SetMode(tNetDataPipe::kNoOwner, m_bTurnOwnerLocal != 0);
}

void NetworkMan::UpdateTurnBarrier()
{
    if (!CheckPlayers()) return;
    ShowWaitingAfterDeadline(8);
    if (m_pSequencer->TestFlag(kSequencerBusy)) return;
    // Catches a snapshot request that came after UpdateResync had looked for one, before a new
    // turn opens.
    if (TakeAction(kNetActionSnapshot)) {
        SetThrottleTarget(0);
        SetState(&NetworkMan::UpdateMatchEnd1);
        return;
    }
    // The data error must be cleared before the turn, or UpdateRTurnEntry1 would go straight back
    // to UpdateTurnWait.
    SetFlags(false, {kNetworkBusy, kNetworkDataError});
    ChooseTurnOwner();
    SetState(m_bTurnOwnerLocal ? &NetworkMan::UpdateLTurnEntry1 : &NetworkMan::UpdateRTurnEntry1);
}

void NetworkMan::UpdateLTurnEntry1()
{
    std::printf("NetworkMan::UpdateLTurnEntry1\n");
    if (!ShowMessage(0, 0)) return;
    m_uLastClock = tNetThrottle::GetClock();
    tNetDataGramTurnEntry entry;
    entry.SetClock(m_uLastClock);
    m_pDataPipe->Send(entry.GetBytes());
    SetThrottleTarget(0);
    // Set only after the entry is sent, so no pad state can precede it; a follower does not start
    // its turn on any other command.
    m_bInTurn = 1;
    std::printf("InTurn = True\n");
    SetState(&NetworkMan::UpdateLTurn);
}

void NetworkMan::UpdateLTurn()
{
    if (!CheckPlayers()) return;
    const uint32_t clock = tNetThrottle::GetClock();
    if (TakeAction(kNetActionEndTurn)) {
        tNetDataGramTurnEnd end;
        end.SetClock(clock);
        // No delta precedes the end, which carries its own full clock.
        m_pDataPipe->Send(end.GetBytes());
        SetState(&NetworkMan::UpdateTurnWait);
        return;
    }
    // The keep-alive: receivers go on while the owner's pad rests.
    if (static_cast<int32_t>(clock - m_uLastClock) >= static_cast<int32_t>(kKeepAliveMs)) SendFrameDeltas(clock);
}

void NetworkMan::UpdateRTurnEntry1()
{
    if (!CheckPlayers()) return;
    if (!ShowMessage(0, 0)) return;
    if (TestFlag(kNetworkDataError)) {
        SetState(&NetworkMan::UpdateTurnWait);
        return;
    }
    if (m_pDataPipe->PeekKind() != kNetDataGramTurnEntry) return;
    tNetDataGramTurnEntry entry;
    std::memcpy(entry.aBytes, m_pDataPipe->Recv(), sizeof(entry.aBytes));
    // Both clocks start at the entry, so HasDatagram returns 0 until a later clock is known.
    m_uLastClock = m_uDeliveredClock = entry.GetClock();
    if (tNetThrottle::GetClock() != entry.GetClock()) tNetThrottle::SetClock(entry.GetClock());
    m_uSearchDelta = m_uSearchEnd = 0;
    m_bInTurn = 1;
    std::printf("InTurn = True\n");
    SetState(&NetworkMan::UpdateRTurn);
}

void NetworkMan::FollowRemoteTurn()
{
    if (m_pThrottle && m_pThrottle->GetTarget() != 0)
        while (const uint8_t* pDelta = m_pDataPipe->FindNext(kNetDataGramFrameDelta, &m_uSearchDelta)) {
            // This search only looks ahead; HasDatagram takes the same deltas out later. With an
            // entry at 1000 and deltas 42 and 20, the last clock and target become 1062 while the
            // delivered clock waits at 1000.
            m_uLastClock += pDelta[1];
            SetThrottleTarget(m_uLastClock);
        }
    const uint8_t* pEnd = m_pDataPipe->FindNext(kNetDataGramTurnEnd, &m_uSearchEnd);
    if (!pEnd) return;
    SetThrottleTarget(0);
    // Past the end's clock, so that every command up to it is handed out.
    m_uLastClock = tNetReadU32(pEnd + 1) + 1;
}

void NetworkMan::UpdateRTurn()
{
    if (!CheckPlayers()) return;
    // The owner's turn end does not leave this state; the follower's own end request does, which
    // leaves its game time to take the remaining commands. A departed owner or a data error cuts
    // the turn short.
    if (TakeAction(kNetActionEndTurn) || !GetPlayerById(m_uTurnOwner, false) || TestFlag(kNetworkDataError)) {
        SetState(&NetworkMan::UpdateTurnWait);
        return;
    }
    FollowRemoteTurn();
}

// --- End of the match ----------------------------------------------------------------------

void NetworkMan::UpdateMatchEnd1()
{
    if (!CheckPlayers()) return;
    if (!ShowMessage(0, 0)) return;
    SetFlags(false, {kNetworkDataError, kNetworkBusy});
    // Reached through a snapshot request; the state then rests here until the end of the match is
    // requested as well.
    if (TakeAction(kNetActionEndMatch)) SetState(&NetworkMan::UpdateMatchEnd2);
}

void NetworkMan::UpdateMatchEnd2()
{
    SetFlags(false, {kNetworkBusy});
    SetFlags(true, {kNetworkMatchOver});
    SetState(&NetworkMan::UpdateRestart);
}

void NetworkMan::UpdateRestart()
{
    if (!CheckPlayers()) return;
    if (!TakeAction(kNetActionStart)) return;
    SetFlags(false, {kNetworkMatchOver});
    // A restart skips the lobby but passes all the loading barriers again.
    SetState(&NetworkMan::UpdateLoading1);
}
