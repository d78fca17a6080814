/*
 * Keeps one found game's texts, numbers and extra bytes, and tells the caller of Set whether the
 * listing changed. The record owns the extra bytes, held through tNetMemory, but only borrows the
 * peer record, which must outlive its use here. On a peer-to-peer transport the getters take name,
 * description, maximum players and scheme from that peer record instead of the stored values.
 */
#include "net/transport/tNetFoundGame.h"

#include <cstring>

#include "net/transport/NetiPhoneAbstract.h"
#include "net/session/tNetMemory.h"
#include "src/core/storage/QimClock.h"

namespace {

void CopyText(char (&dest)[tNetFoundGame::kTextSize], const char* pText)
{
    std::strncpy(dest, pText ? pText : "", sizeof(dest) - 1);
    dest[sizeof(dest) - 1] = 0;
}

}  // namespace

tNetFoundGame::~tNetFoundGame() { tNetMemory::Free(m_pExtra); }

bool tNetFoundGame::Set(const char* pName, const char* pDescription, uint32_t id, PeerInformationImpl* pPeer,
                        uint8_t maxPlayers, uint8_t unnamed, uint8_t schemeId, const tNetAddress& address,
                        uint32_t extraLength, uint32_t age, const uint8_t* pExtra)
{
    // A length without a pointer counts as no extra bytes. The held length is 0 whenever the held
    // pointer is null, so the length test keeps memcmp from a null block.
    const bool hasExtra = extraLength != 0 && pExtra;
    const bool extraDiffers =
        hasExtra && (extraLength != m_uExtraLength || std::memcmp(m_pExtra, pExtra, extraLength) != 0);
    // The bytes first, so that a failed reallocation leaves the record as it was.
    if (extraDiffers) {
        uint8_t* block = static_cast<uint8_t*>(tNetMemory::Realloc(m_pExtra, extraLength));
        if (!block) {
            m_uExpiry = 0;
            return false;
        }
        m_pExtra = block;
        m_uExtraLength = extraLength;
        std::memcpy(m_pExtra, pExtra, extraLength);
    }
    // Compared before the copies below overwrite the old values; only 63 characters are stored, so
    // the same 70-character name given twice is no change.
    bool changed = extraDiffers || std::strncmp(m_Name, pName ? pName : "", kTextSize - 1) != 0 ||
                   m_Address.Differs(address);
    if (!hasExtra && m_pExtra) {
        tNetMemory::Free(m_pExtra);
        m_pExtra = nullptr;
        m_uExtraLength = 0;
        changed = true;
    }
    CopyText(m_Name, pName);
    CopyText(m_Description, pDescription);
    m_uId = id, m_pPeer = pPeer, m_uMaxPlayers = maxPlayers, m_uUnnamed = unnamed, m_uSchemeId = schemeId;
    m_Address = address, m_uAge = age;
    // Clock 10,000 gives expiry 14,000; each successful Set renews it.
    m_uExpiry = static_cast<uint32_t>(GetMilliseconds()) + kLifeMs;
    m_bHidden = m_bSeen = m_bUnavailable = 0;
    return changed;
}

bool tNetFoundGame::RefreshesFromPeer() const { return m_pPeer && NetiPhoneAbstract::IsPeerToPeer(); }

const char* tNetFoundGame::GetName()
{
    if (RefreshesFromPeer()) CopyText(m_Name, m_pPeer->pPeerId.c_str());
    return m_Name;
}

const char* tNetFoundGame::GetDescription()
{
    if (RefreshesFromPeer()) CopyText(m_Description, m_pPeer->pPeerDescription.c_str());
    return m_Description;
}

uint8_t tNetFoundGame::GetMaxPlayers() const
{
    return RefreshesFromPeer() ? static_cast<uint8_t>(m_pPeer->uMaxPlayers) : m_uMaxPlayers;
}

uint8_t tNetFoundGame::GetSchemeId() const
{
    return RefreshesFromPeer() ? static_cast<uint8_t>(m_pPeer->uSchemeId) : m_uSchemeId;
}
