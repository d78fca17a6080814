#include "net/NetworkMan.h"

#include <iterator>

#include "net/tNetSession.h"

QIM_DEFINE_GUID(CLSID_NetworkMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x0C, 0x01);

QIM_BEGIN_INTERFACE_MAP(NetworkMan)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(NetworkMan, Service, &CLSID_NetworkMan, nullptr)

void NetworkMan::DispatchPackets()
{
    if (!m_pSession || m_pSession->TestFlag(kSessionBusy)) return;
    uint8_t buffer[tNetSession::kReceiveBuffer];
    tNetAddress from;
    uint32_t length = 0;
    while (m_pSession->Receive(&from, &length, buffer, sizeof(buffer))) {
        if (length < tNetSession::kHeadSize) continue;
        const uint8_t channel = buffer[0];
        const uint32_t payload = length - 2;
        tNetChannel* owners[] = {m_pMirror, m_pSession, m_pPlayerSet, m_pSequencer, m_pDataPipe, m_pResyncher};
        if (channel < std::size(owners)) {
            if (owners[channel]) owners[channel]->ProcessPacket(from, buffer, payload);
        } else if (channel >= 16 && channel <= 64 && m_pPlayerSet) {
            m_pPlayerSet->ProcessPacket(from, buffer, payload);
        }
        // The session may have closed on the packet; the rest waits.
        if (!m_pSession || m_pSession->TestFlag(kSessionBusy)) return;
    }
}
