// A marker mesh of the targeting ("newreticule" while the point is placed, "Reticle" on the
// confirmed point, "BombsDropping" beside an air strike's), kept by its resource name until a
// bundle holds the meshes: whether it is loaded and shown, where it stands on the screen, its
// scale and colour, and the clip it plays. Presentation only: no snapshot holds it.
#pragma once
#include <cstdint>

struct TargetMarker {
    explicit TargetMarker(const char* pMeshName) : pName(pMeshName) {}

    void Load() { bLoaded = true; }
    void Release() { *this = TargetMarker(pName); }
    void Place(const float* pScreen)
    {
        for (int i = 0; i < 3; ++i) vScreen[i] = pScreen[i];
    }
    void SetScale(float x, float y, float z) { vScale[0] = x, vScale[1] = y, vScale[2] = z; }
    void SetColour(float r, float g, float b, float a) { vColour[0] = r, vColour[1] = g, vColour[2] = b, vColour[3] = a; }
    void PlayClip(const char* pName, float speed, bool loop)
    {
        pClip = pName;
        fClipSpeed = speed;
        bLoop = loop;
        ++nClipsPlayed;
    }

    const char* pName;
    bool bLoaded = false, bShown = false;
    float vScreen[3] = {};
    float vScale[3] = {1.0f, 1.0f, 1.0f};
    float vColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const char* pClip = nullptr;
    float fClipSpeed = 0.0f;
    bool bLoop = false;
    int32_t nClipsPlayed = 0;
};
