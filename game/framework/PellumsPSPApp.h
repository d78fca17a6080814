// The game application's mapping between the world plane and the 480 x 272 virtual screen,
// until the application class is built: the world camera's centre (cx, cy), its distance cz
// and the half extents of the view at distance 1. Its sample player only remembers the last
// sample asked for and the volumes last handed to it, until the audio exists.
#pragma once
#include <cstdint>

struct IXCamera;

class PellumsPSPApp {
public:
    static void WorldToScreen(const float* pWorld, float* pScreen)
    {
        pScreen[0] = ((pWorld[0] - s_fCx) / s_fCz) / s_fHalfWidth * 240.0f + 240.0f;
        pScreen[1] = ((pWorld[1] - s_fCy) / s_fCz) / s_fHalfHeight * 136.0f + 136.0f;
        pScreen[2] = 0.0f;
    }
    static bool IsOnScreen(const float* pWorld)
    {
        float screen[3];
        WorldToScreen(pWorld, screen);
        return screen[0] >= 0.0f && screen[0] <= 480.0f && screen[1] >= 0.0f && screen[1] <= 272.0f;
    }
    static void ScreenToWorldX(float* pValues, int count)
    {
        for (int i = 0; i < count; ++i) pValues[i] = s_fCx + (s_fCz * s_fHalfWidth / 240.0f) * (pValues[i] - 240.0f);
    }
    static void ScreenToWorldY(float* pValues, int count)
    {
        for (int i = 0; i < count; ++i) pValues[i] = s_fCy + (s_fCz * s_fHalfHeight / 136.0f) * (pValues[i] - 136.0f);
    }

    static void PlaySample(int32_t bank, int32_t sample)
    {
        s_nLastSampleBank = bank;
        s_nLastSample = sample;
    }

    // Music and effect volumes, 0 to 1.
    static void SetVolumes(float music, float sfx)
    {
        s_fMusicVolume = music;
        s_fSfxVolume = sfx;
    }

    // The application's time scale: the frame step is multiplied by it.
    static void SetTimeScale(float scale) { s_fTimeScale = scale; }
    static inline float s_fTimeScale = 1.0f;

    static inline int32_t s_nLastSampleBank = -1, s_nLastSample = -1;
    static inline float s_fMusicVolume = 0.0f, s_fSfxVolume = 0.0f;
    static inline float s_fCx = 0.0f, s_fCy = 0.0f, s_fCz = 1.0f;
    static inline float s_fHalfWidth = 1.0f, s_fHalfHeight = 1.0f;
    // The world layer's scene camera, which the match camera drives.
    static inline IXCamera* s_pSceneCamera = nullptr;
};
