// What the game's subsystems call of the game's application, which sits on the top floor: the
// projection between the world camera and the 480 x 272 virtual screen, which the application
// fills when it sets up its cameras, and the sample and volume shortcuts and the world camera's
// setters, which the game module points at the application's when it queues the game's classes
// (until then a call does nothing; the camera setters also do nothing while no application
// runs).
#pragma once
#include <cstdint>

struct IXCamera;
class SoundInstance;

// Set while the application shuts down (the task tree goes with it).
inline bool g_bApplicationQuitting = false;

struct AppLink {
    // Half the height of the world camera's view window at distance 1.
    static constexpr double kHalfViewHeight = 0.48;

    // The world point on the 480 x 272 virtual screen (y grows with world y; z is 0).
    static void WorldToScreen(const float* pWorld, float* pScreen);
    static bool IsOnScreen(const float* pWorld);
    // Virtual-screen x (or y) values to world x (or y), in place.
    static void ScreenToWorldX(float* pValues, int count);
    static void ScreenToWorldY(float* pValues, int count);

    static void PlaySample(int32_t bank, int32_t sample)
    {
        if (s_pfnPlaySample) s_pfnPlaySample(bank, sample);
    }
    // The sample of the bank started: the playing sound with a reference the caller takes over,
    // or null (nothing played).
    static SoundInstance* StartSample(int32_t bank, int32_t sample)
    {
        return s_pfnStartSample ? s_pfnStartSample(bank, sample) : nullptr;
    }
    // Music and effect volumes, 0 to 1.
    static void SetVolumes(float music, float sfx)
    {
        if (s_pfnSetVolumes) s_pfnSetVolumes(music, sfx);
    }

    // The world camera's eye, target and up vector.
    static void SetCameraEye(float x, float y, float z)
    {
        if (s_pfnSetCameraEye) s_pfnSetCameraEye(x, y, z);
    }
    static void SetCameraTarget(float x, float y, float z)
    {
        if (s_pfnSetCameraTarget) s_pfnSetCameraTarget(x, y, z);
    }
    static void SetCameraUp(float x, float y, float z)
    {
        if (s_pfnSetCameraUp) s_pfnSetCameraUp(x, y, z);
    }

    // The projection while no application has set up its cameras (the world camera's centre,
    // its distance and the view's half extents at distance 1).
    static inline float s_fCx = 0.0f, s_fCy = 0.0f, s_fCz = 1.0f;
    static inline float s_fHalfWidth = 1.0f, s_fHalfHeight = 1.0f;
    // The application's world camera (no reference) and its aspect once its cameras are set up:
    // the projection then follows the camera's eye.
    static inline IXCamera* s_pViewCamera = nullptr;
    static inline float s_fViewAspect = 0.0f;

    static inline void (*s_pfnPlaySample)(int32_t bank, int32_t sample) = nullptr;
    static inline SoundInstance* (*s_pfnStartSample)(int32_t bank, int32_t sample) = nullptr;
    static inline void (*s_pfnSetVolumes)(float music, float sfx) = nullptr;
    static inline void (*s_pfnSetCameraEye)(float x, float y, float z) = nullptr;
    static inline void (*s_pfnSetCameraTarget)(float x, float y, float z) = nullptr;
    static inline void (*s_pfnSetCameraUp)(float x, float y, float z) = nullptr;
};
