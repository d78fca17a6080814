/*
 * Registers each new link in the global pointer, where the static query finds it.
 */
#include "game/framework/ReplayLink.h"

ReplayLink* g_pReplayLink = nullptr;

ReplayLink::ReplayLink() { g_pReplayLink = this; }

ReplayLink::~ReplayLink()
{
    // A newer link's registration survives an older one's end.
    if (g_pReplayLink == this) g_pReplayLink = nullptr;
}

bool ReplayLink::IsReplayPlaying() { return g_pReplayLink && g_pReplayLink->m_uState == kPlaying; }
