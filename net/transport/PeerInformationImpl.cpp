/*
 * Describes peer records and compares and hashes them by peer id text alone, so records equal
 * under isEqual share a hash whatever their state or tag.
 */
#include "net/transport/PeerInformationImpl.h"

#include <functional>
#include <string_view>

std::string PeerInformationImpl::description() const
{
    return "peer " + pPeerId + " '" + pPeerDescription + "' state " + std::to_string(pPeerConnectionState) + " tag " +
           pUUIDString;
}

bool PeerInformationImpl::isEqual(const PeerInformationImpl* pOther) const
{
    return pOther == this || (pOther && pOther->pPeerId == pPeerId);
}

size_t PeerInformationImpl::hash() const { return std::hash<std::string_view>{}(pPeerId) * 31; }
