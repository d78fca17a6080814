// The save folder of a fuzz target that saves the game's files (the turn files of a match's
// hand-over, among others): a temporary folder of its own, emptied of those files and removed
// at exit, so that no run touches a player's own saves.
#pragma once

void UseFuzzSaveFolder();
