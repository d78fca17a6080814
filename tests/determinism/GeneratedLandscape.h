// Generated landscapes for the determinism comparison: one seed built to the end, normal and
// forts, with the built landscape content; prints the pixel checksum of each (the generator's
// own log is held back, as its file paths name the build tree).
#pragma once

// False when a landscape could not be made or did not finish.
bool PrintGeneratedLandscapes(const char* pContentFolder);
