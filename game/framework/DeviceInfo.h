// What the game knows of the device it runs on: its device class, the framebuffer the GL view
// made, and today's date as the user reads it. The shell sets the first two once at start-up.
#pragma once
#include <cstdint>
#include <string>

// Device class 0 to 12: 6 the tablets, 10 and 11 the tall-screen phones, 0 to 3 the oldest,
// slowest devices.
uint32_t GetDeviceType();
void SetDeviceType(uint32_t type);

// Width and height in pixels of the view's framebuffer; 0 x 0 before the view has one.
void GetFramebufferSize(uint32_t* pWidth, uint32_t* pHeight);
void SetFramebufferSize(uint32_t width, uint32_t height);

// The folder the game's sound, music and picture files lie in, followed by "/" (file paths
// are made as "%sAudio/%s.wav"): the game folder until the shell sets another.
const char* GetResourceFolderPrefix();
void SetResourceFolderPrefix(const char* pPrefix);

// Today's date in the medium style ("Dec 27, 2026").
std::string GetLocalDateString();
