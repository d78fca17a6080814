/*
 * Stores and loads the shared tail of the sprite-drawing descriptors in one fixed field order,
 * which both directions must keep; the runTime block is not part of it.
 */
#include "src/app/resources/XFrameLayout.h"

void XFrameLayout::Write(IXObjectOutputStream* pStream, uint8_t scene, uint16_t flags) const
{
    pStream->WriteUint8(scene, "SceneIndex", false);
    pStream->WriteUint16(flags, "Flags", false);
    pStream->WriteUint16(framesAcross, "FramesAcross", false);
    pStream->WriteUint16(framesUp, "FramesUp", false);
    pStream->WriteUint16(frameWidth, "FrameWidth", false);
    pStream->WriteUint16(frameHeight, "FrameHeight", false);
    pStream->WriteUint16(frames, "NumFrames", false);
}

HRESULT XFrameLayout::Read(IXObjectInputStream* pStream, uint8_t* pScene, uint16_t* pFlags)
{
    // Each read runs only if the one before it succeeded, so the fields after a failure keep their
    // earlier values. Any non-negative result is returned as S_OK.
    HRESULT hr = pStream->ReadUint8(pScene, "SceneIndex");
    if (hr >= 0) hr = pStream->ReadUint16(pFlags, "Flags");
    if (hr >= 0) hr = pStream->ReadUint16(&framesAcross, "FramesAcross");
    if (hr >= 0) hr = pStream->ReadUint16(&framesUp, "FramesUp");
    if (hr >= 0) hr = pStream->ReadUint16(&frameWidth, "FrameWidth");
    if (hr >= 0) hr = pStream->ReadUint16(&frameHeight, "FrameHeight");
    if (hr >= 0) hr = pStream->ReadUint16(&frames, "NumFrames");
    return hr < 0 ? hr : S_OK;
}
