// The save folder of a fuzz target that saves the game's files (the turn files of a match's
// hand-over, among others): the fuzz temporary folder, emptied of those files at exit, so that
// no run touches a player's own saves.
#pragma once

void UseFuzzSaveFolder();
