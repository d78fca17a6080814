// Device-class tests over GetDeviceType and the screen's aspect correction.
#pragma once
#include <cstdint>

// Device type above 3.
bool IsHiFiDevice();
// The tall-screen phones, device types 10 and 11.
bool IsWidescreenIPhone();
// High-resolution landscapes on device types 6 to 11; for a match only when it is played on
// this device alone (no network match, no asynchronous match), so that shared matches use the
// same resolution on every peer.
bool UseHDLandscape(bool forMatch);

// a = 1.5 / (W / H) and b = 0.6666667 / (H / W) of the view's framebuffer, computed on first
// use. Without a framebuffer yet both are 1.0 and nothing is kept.
void GetAspectScale(float* pA, float* pB);
// Forgets the kept values (a new framebuffer, and tests).
void ResetAspectScale();
