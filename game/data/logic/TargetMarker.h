// A marker mesh of the targeting ("newreticule" while the point is placed, "Reticle" on the
// confirmed point, "BombsDropping" beside an air strike's): the model of that name from the
// loaded bundles, made when the marker is loaded and given back when it is released, with what
// the marker was told kept beside it (whether it is loaded and shown, where it stands on the
// screen, its scale and colour, the clip it plays). Without the model (no bundle holds it) the
// marker keeps its values alone. Presentation only: no snapshot holds it.
#pragma once
#include <cstdint>

#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/object/QimPtr.h"

struct TargetMarker {
    explicit TargetMarker(const char* pMeshName) : pName(pMeshName) {}
    ~TargetMarker();
    TargetMarker(const TargetMarker&) = delete;
    TargetMarker& operator=(const TargetMarker&) = delete;

    // Makes the model (in the scene layer its resource names) unless it is loaded.
    void Load();
    // Gives the model back and forgets every value.
    void Release();
    void Show(bool shown);
    void Place(const float* pScreen);
    void SetScale(float x, float y, float z);
    void SetColour(float r, float g, float b, float a);
    // The model's clip of that name at the speed, once or looping; nothing plays on a model
    // without that clip.
    void PlayClip(const char* pName, float speed, bool loop);
    XMeshInstance* GetInstance() const { return pInstance.get(); }

    const char* pName;
    bool bLoaded = false, bShown = false;
    float vScreen[3] = {};
    float vScale[3] = {1.0f, 1.0f, 1.0f};
    float vColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const char* pClip = nullptr;
    float fClipSpeed = 0.0f;
    bool bLoop = false;
    int32_t nClipsPlayed = 0;

private:
    QimPtr<XMeshInstance> pInstance;
};
