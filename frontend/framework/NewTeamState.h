// The state that the making of a new team leaves for the screens around it.
#pragma once
#include <cstdint>

// Set when a team is made from the create-team prompt; the team creation reads and clears it
// (a cancel clears it too), and the new team then ends on the team manager.
inline uint8_t g_bCreateTeamFromPrompt = 0;
// Set whenever a team has been added to the profile; the team manager reads and clears it.
inline bool g_bNewTeamCreated = false;
