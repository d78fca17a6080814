// The network library's calls up to the game: the message overlay, the HUD, the turn logic,
// the front end's return screen, the standing of the match, the resyncher's snapshots and the
// byte form of the set-ups the mirrors carry.
#pragma once

void LinkTheNetwork();
// Only the byte form of the set-ups (part of LinkTheNetwork).
void LinkTheNetworkStream();
