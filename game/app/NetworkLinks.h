// The network library's calls up to the game: the message overlay, the HUD, the turn logic,
// the front end's return screen, the standing of the match and the resyncher's snapshots.
#pragma once

void LinkTheNetwork();
