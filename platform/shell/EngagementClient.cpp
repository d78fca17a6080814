/*
 * Does everything within the call: the delegate, which must not be null, gets its callbacks before
 * StartSession returns.
 */
#include "platform/shell/EngagementClient.h"

#include "game/framework/services/RemoteConfig.h"

void EngagementClient::StartSession(const std::string& gameKey, EngagementDelegate* pDelegate)
{
    calls.push_back("start " + gameKey);
    pDelegate->sessionStartReceived(bOptedIn);
    if (RemoteConfigFile::Load() == S_OK) pDelegate->gameConfigurationReceived();
}
