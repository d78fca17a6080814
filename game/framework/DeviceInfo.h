// What the game knows of the device it runs on: its model and device class, its names, the
// operating system's build, the game's version, the battery, the framebuffer the GL view made,
// and the local date and time as the user reads them. Everything but the battery level, the
// clock and the framebuffer is found once, on the first call (UpdateDeviceInfo).
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

// The model this platform reports: one model of the device table, the one whose class the
// game's device choices default to.
constexpr const char* kLinuxDeviceModel = "iPod3,1";

// Device class 0 to 12 of a model string: an exact model of the table, else the first of
// the fall-back substrings, else 5 (each fall-back prints a line).
int32_t DeviceTypeForModel(const char* pModel);

// Refreshes the battery level; the first call also finds the rest and logs it.
void UpdateDeviceInfo();
// Device class 0 to 12: 6 the tablets, 10 and 11 the tall-screen phones, 0 to 3 the oldest,
// slowest devices. Found once from the model.
uint32_t GetDeviceType();
// Replaces the device class (tests, and other platforms).
void SetDeviceType(uint32_t type);
// Forgets what was found, so that the next call finds it again with this model and, when
// given, this device name instead of the host name (tests).
void ResetDeviceInfo(const char* pModel = kLinuxDeviceModel, const char* pName = nullptr);
const char* GetDeviceModel();
// The model begins with "iPhone".
bool IsIPhone();
// The device's user-visible name (the host name here), cut to 63 characters.
const char* GetDeviceName();
// The time of the first call in seconds since 1970, printed with "%f" and cut to 63 characters.
const char* GetUniqueHostName();
const char* GetOSBuild();
const char* GetBundleVersion();
const char* GetBundleAppName();
// 0 to 1 while on battery; 1 while charging, full or unknown.
float GetBatteryLevel();
// The platform's source of the battery level (null: always 1).
void SetBatteryLevelSource(float (*pfnLevel)());
double GetSecondsSince1970();
// The game's build number, shown in the debug line.
float GetBuildVersion();

// Width and height in pixels of the view's framebuffer; 0 x 0 before the view has one.
void GetFramebufferSize(uint32_t* pWidth, uint32_t* pHeight);
void SetFramebufferSize(uint32_t width, uint32_t height);

// The folder the game's sound, music and picture files lie in, followed by "/" (file paths
// are made as "%sAudio/%s.wav"): the game folder until the shell sets another.
const char* GetResourceFolderPrefix();
void SetResourceFolderPrefix(const char* pPrefix);

// Today's date in the medium style ("Dec 27, 2026").
std::string GetLocalDateString();
// The seconds since 1970 the two local strings read: the system clock, or the source set
// (null goes back to the system clock).
void SetLocalClockSource(std::time_t (*pfnNow)());
// The time now in the medium style ("9:05:03 PM").
std::string GetLocalTimeString();
