// The asynchronous match code's calls up to the game: the match set-up, the match folder's
// turn files and the landscape screen's seed in them, the standing of the match, the recorded pad
// states and the current creature.
#pragma once

void LinkTheAsyncMatches();
