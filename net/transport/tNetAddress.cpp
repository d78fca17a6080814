/*
 * Guards each query to the transport singleton with a null check, so address 0 never reaches it.
 */
#include "net/transport/tNetAddress.h"

#include <cstdio>

#include "net/transport/NetiPhoneAbstract.h"

bool tNetAddress::IsConnected() const { return !IsNull() && NetiPhoneAbstract::GetInstance()->IsPeerConnected(GetPeerId()); }

bool tNetAddress::IsUnavailable() const
{
    return !IsNull() && NetiPhoneAbstract::GetInstance()->IsPeerUnavailable(GetPeerId());
}

void tNetAddress::Disconnect() const
{
    if (!IsNull()) NetiPhoneAbstract::GetInstance()->DisconnectPeer(GetPeerId());
}

const char* tNetAddress::ToText() const
{
    // Each call overwrites the last text; ids from 0x80000000 up print negative, so 0xFFFFFFFF
    // gives -1.
    static char s_text[16];
    std::snprintf(s_text, sizeof(s_text), "%d", static_cast<int32_t>(GetPeerId()));
    return s_text;
}
