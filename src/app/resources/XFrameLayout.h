// The frame layout of an image sheet, as the sprite-drawing descriptors (bitmaps and sprite
// sets) keep and store it, with the run-time block a replacing descriptor takes over.
#pragma once
#include <cstdint>

#include "src/core/serial/IXObjectStream.h"

struct XFrameLayout {
    uint8_t runTime[8] = {};
    uint16_t framesAcross = 0;
    uint16_t framesUp = 0;
    uint16_t frameWidth = 0;
    uint16_t frameHeight = 0;
    uint16_t frames = 0;

    // "SceneIndex", "Flags", "FramesAcross", "FramesUp", "FrameWidth", "FrameHeight",
    // "NumFrames": the tail both descriptors store after their own fields.
    void Write(IXObjectOutputStream* pStream, uint8_t scene, uint16_t flags) const;
    // The same fields; the first failure ends the read and is the result.
    HRESULT Read(IXObjectInputStream* pStream, uint8_t* pScene, uint16_t* pFlags);
};
