/*
 * Publishes the TeamLogic through a global pointer, set on construction, cleared on destruction.
 */
#include "TeamLogic.h"

TeamLogic* g_pTeamLogic = nullptr;

TeamLogic::TeamLogic() { g_pTeamLogic = this; }

TeamLogic::~TeamLogic() { g_pTeamLogic = nullptr; }
