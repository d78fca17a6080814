/*
 * Runs the barrier as a small state machine: Open and Kill only leave a request, which a later
 * Update takes. Advance starts a round by moving the number and clearing the acknowledgements.
 * ProcessPacket fills these in from the peers' reports, while UpdateRunning sends this device's
 * own number and ends the round once they are complete. m_bChanged links the two sides: while it
 * is set, a report falls due at each send time.
 */
#include "net/session/tNetSequencer.h"

#include "net/session/tNetBytes.h"
#include "net/session/tNetSession.h"
#include "net/session/tNetTimer.h"

void tNetSequencer::Open(tNetSession* pSession)
{
    m_pSession = pSession;
    SetFlags(false, {kSequencerClosed});
    m_uRequest = kSequencerRequestOpen;
    SetFlags(true, {kSequencerBusy});
    m_uNextSend = tNetNow();
}

void tNetSequencer::Kill()
{
    m_uRequest = kSequencerRequestClose;
    SetFlags(true, {kSequencerBusy});
}

void tNetSequencer::Update()
{
    // A close is taken in any state not already closed or closing, and this update does nothing
    // else; UpdateClosing runs in the next one.
    if (m_uRequest == kSequencerRequestClose && !TestFlag(kSequencerClosed) && !TestFlag(kSequencerClosing)) {
        m_uRequest = kSequencerRequestNone;
        m_uFlags = 1u << kSequencerBusy | 1u << kSequencerClosing;
        m_pState = &tNetSequencer::UpdateClosing;
        return;
    }
    (this->*m_pState)();
}

void tNetSequencer::UpdateIdle()
{
    if (m_uRequest != kSequencerRequestOpen) return;
    m_uRequest = kSequencerRequestNone;
    SetFlags(true, {kSequencerRunning});
    SetFlags(false, {kSequencerBusy});
    m_pState = &tNetSequencer::UpdateRunning;
}

void tNetSequencer::UpdateClosing()
{
    m_uRequest = kSequencerRequestNone;
    m_uFlags = 1u << kSequencerClosed | (m_uFlags & 1u << kSequencerKept);
    m_pState = &tNetSequencer::UpdateIdle;
}

void tNetSequencer::Advance()
{
    m_uPrevious = m_uCurrent;
    m_uCurrent = m_uNext;
    // The number wraps at 8 bits: with current 254 and next 255, a call gives current 255 and next
    // 0.
    m_uNext = static_cast<uint8_t>(m_uNext + 1);
    m_bChanged = 1;
    m_bPeerAhead = 0;
    for (Peer& p : m_aPeers) p.bAcknowledged = 0;
    SetFlags(true, {kSequencerBusy});
}

void tNetSequencer::SetPeers(const tNetAddress* pAddresses, uint32_t n)
{
    if (n > kMaxPeers) n = kMaxPeers;
    auto listed = [&](const tNetAddress& a) {
        for (uint32_t i = 0; i < n; ++i)
            if (!pAddresses[i].Differs(a)) return true;
        return false;
    };
    for (uint32_t i = 0; i < m_uPeerCount;) {
        if (listed(m_aPeers[i].address)) {
            ++i;
        } else {
            // The last peer fills the gap, so i stays put to test it next. Peers that remain keep
            // their acknowledgement.
            m_aPeers[i] = m_aPeers[--m_uPeerCount];
            m_aPeers[m_uPeerCount] = {};
        }
    }
    for (uint32_t i = 0; i < n; ++i) {
        bool present = false;
        for (uint32_t j = 0; j < m_uPeerCount; ++j) present |= !m_aPeers[j].address.Differs(pAddresses[i]);
        if (!present && m_uPeerCount < kMaxPeers) m_aPeers[m_uPeerCount++] = {pAddresses[i], 0};
    }
}

void tNetSequencer::UpdateRunning()
{
    const uint32_t now = tNetNow();
    if (!tNetIsDue(m_uNextSend, now)) return;
    m_uNextSend = tNetAfter(now, kSendInterval);
    if (!m_bChanged) return;
    bool all = true;
    // Without peers this stays true, so a device alone passes at its next send time.
    for (uint32_t i = 0; i < m_uPeerCount; ++i) all &= m_aPeers[i].bAcknowledged != 0;
    uint8_t waiting = 1;
    if (all) {
        // The round is over, yet one more report goes out below: waiting 0 tells peers this number
        // without making them answer again.
        m_bChanged = 0;
        SetFlags(false, {kSequencerBusy});
        waiting = 0;
    }
    if (!m_pSession) return;
    uint8_t packet[kPacketSize] = {kSequencerChannel, kSequencerNumber};
    tNetWriteU32(packet + 2, m_pSession->GetSessionId());
    packet[6] = m_uCurrent;
    packet[7] = waiting;
    m_pSession->Broadcast(packet, kPacketSize);
}

void tNetSequencer::ProcessPacket(const tNetAddress& from, const uint8_t* pPacket, uint32_t payloadLength)
{
    if (pPacket[0] != kSequencerChannel || pPacket[1] != kSequencerNumber || !m_pSession) return;
    if (payloadLength != kPacketSize - 2 || tNetReadU32(pPacket + 2) != m_pSession->GetSessionId()) return;
    Peer* pPeer = nullptr;
    for (uint32_t i = m_uPeerCount; i-- > 0 && !pPeer;)
        if (!m_aPeers[i].address.Differs(from)) pPeer = &m_aPeers[i];
    if (!pPeer) return;
    const uint8_t number = pPacket[6];
    // With current 5, a 6 or a 5 acknowledges; a 4 does not, but its waiting byte can still draw a
    // reply; a 3 is dropped.
    if (number == m_uNext) {
        pPeer->bAcknowledged = 1;
        m_bPeerAhead = 1;
    } else if (number == m_uCurrent) {
        pPeer->bAcknowledged = 1;
    } else if (number != m_uPrevious) {
        return;
    }
    m_bChanged |= pPacket[7] != 0;
}
