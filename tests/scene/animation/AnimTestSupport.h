// Helpers of the animation tests: libraries built by hand, and keys from plain floats.
#pragma once
#include <vector>

#include "HalfFloat.h"
#include "QimClass.h"
#include "QimPtr.h"
#include "XAnimClipLibrary.h"

// time, value, in-tangent x and y, out-tangent x and y.
inline XAnimKey Key(float t, float v, float inX = 0, float inY = 0, float outX = 0, float outY = 0)
{
    return {FloatToHalf(t), FloatToHalf(v), FloatToHalf(inX), FloatToHalf(inY), FloatToHalf(outX), FloatToHalf(outY)};
}

inline uint16_t CurveFlags(uint16_t bits, uint32_t pre, uint32_t post)
{
    return static_cast<uint16_t>(bits | pre << kAnimCurvePreShift | post << kAnimCurvePostShift);
}

inline QimPtr<XAnimClipLibrary> NewLibrary()
{
    QimPtr<XAnimClipLibrary> library(QimNewObject<XAnimClipLibrary>());
    return library;
}

inline void SetEntry(IXAnimClipLibrary* pLibrary, uint32_t i, const char* pPath, uint8_t field, uint8_t component,
                     uint16_t flags = 0)
{
    XAnimEntry* e = pLibrary->GetEntry(i);
    e->NodePath = pPath;
    e->FieldIndex = field;
    e->Component = component;
    e->Flags = flags;
}
