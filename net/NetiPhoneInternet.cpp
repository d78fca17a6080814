/*
 * Creates the shared internet transport when first asked for.
 */
#include "net/NetiPhoneInternet.h"

NetiPhoneInternet* NetiPhoneInternet::GetInstance()
{
    static NetiPhoneInternet s_transport;
    return &s_transport;
}
