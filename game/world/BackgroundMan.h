// The background manager as the landscape generator sees it, until the theme backgrounds are
// built: while a background rebuild is pending, its own load ends the loading phase, so a
// picture read must leave the phase open.
#pragma once

inline bool g_bBackgroundRebuildPending = false;
