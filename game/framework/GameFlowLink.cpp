/*
 * Points g_pFlowLink at the newest flow; destroying an older one leaves it.
 */
#include "game/framework/GameFlowLink.h"

GameFlowLink* g_pFlowLink = nullptr;

GameFlowLink::GameFlowLink() { g_pFlowLink = this; }

GameFlowLink::~GameFlowLink()
{
    if (g_pFlowLink == this) g_pFlowLink = nullptr;
}
