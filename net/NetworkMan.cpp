#include "NetworkMan.h"

NetworkMan::NetworkMan() { s_pInstance = this; }

NetworkMan::~NetworkMan() { s_pInstance = nullptr; }

void NetworkMan::SetFlag(uint32_t bit, bool on)
{
    if (bit >= 32) return;
    m_uFlags = on ? (m_uFlags | 1u << bit) : (m_uFlags & ~(1u << bit));
}
