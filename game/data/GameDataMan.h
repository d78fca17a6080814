// Device-class queries of the game-setup store. Until the shell's device information and the
// network managers exist, the device type and the network condition are set by whoever starts
// the game (and by tests): an unknown model reads as device type 5, and no network manager
// exists, so no match may use the high-resolution landscape.
#pragma once
#include <cstdint>

uint32_t GetDeviceType();
void SetDeviceType(uint32_t type);
// True while a network manager exists and neither a network match nor a turn-based match is
// open: only then may a match use the high-resolution landscape.
void SetHDMatchCondition(bool allowed);

// The tablet and later phone classes (device types 6 to 11) keep their landscape at twice the
// resolution; with forMatch, only when the match is not shared with other devices.
bool UseHDLandscape(bool forMatch);
