// Generated landscapes for the determinism comparison: one seed built to the end, normal and
// forts, with the built landscape content; prints the pixel checksum of each.
#pragma once

// False when a landscape could not be made or did not finish.
bool PrintGeneratedLandscapes(const char* pContentFolder);
