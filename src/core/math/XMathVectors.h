// The small math value types that scene-graph and data fields store: colours, coordinates,
// normals, vectors, the quaternion, the frustum and the ray. Members lie at consecutive
// offsets in the order listed; a type with n members has the first n of x, y, z, w (r, g, b,
// a for colours).
#pragma once
#include <cstdint>

namespace XMath {

struct XColor1f { float r; };
struct XColor2f { float r, g; };
struct XColor3f { float r, g, b; };
struct XColor4f { float r, g, b, a; };
struct XColor1ub { uint8_t r; };
struct alignas(2) XColor2ub { uint8_t r, g; };
struct XColor3ub { uint8_t r, g, b; };
struct alignas(4) XColor4ub { uint8_t r, g, b, a; };
// Packed 16-bit colours.
struct XColor4444 { uint16_t color; };
struct XColor1555 { uint16_t color; };

struct XCoord1f { float x; };
struct XCoord2f { float x, y; };
struct XCoord3f { float x, y, z; };
struct XCoord4f { float x, y, z, w; };
struct XCoord1s { int16_t x; };
struct XCoord2s { int16_t x, y; };
struct XCoord3s { int16_t x, y, z; };
struct XCoord4s { int16_t x, y, z, w; };
struct XCoord1b { int8_t x; };
struct XCoord2b { int8_t x, y; };
struct XCoord3b { int8_t x, y, z; };
struct XCoord4b { int8_t x, y, z, w; };

struct XNormal2f { float x, y; };
struct XNormal3f { float x, y, z; };
struct XNormal4f { float x, y, z, w; };
struct XNormal2s { int16_t x, y; };
struct XNormal3s { int16_t x, y, z; };
struct XNormal4s { int16_t x, y, z, w; };
struct XNormal2b { int8_t x, y; };
struct XNormal3b { int8_t x, y, z; };
struct XNormal4b { int8_t x, y, z, w; };

struct XVector2f { float x, y; };
struct XVector3f {
    float x, y, z;
    // Scales x, y, z by InvSqrt of the squared length (a zero vector stays zero).
    void Normalize();
};
struct XVector4f { float x, y, z, w; };
struct XVector2s { int16_t x, y; };
struct XVector3s { int16_t x, y, z; };
struct XVector4s { int16_t x, y, z, w; };
struct XVector2b { int8_t x, y; };
struct XVector3b { int8_t x, y, z; };
struct XVector4b { int8_t x, y, z, w; };

struct XQuat { float x, y, z, w; };

// The view volume: the near-plane extents, the near and far distances, and whether the
// projection is parallel.
struct XFrustum {
    float Left, Right, Top, Bottom, Front, Back;
    bool Parallel;
};

struct XRay {
    float Pos_x, Pos_y, Pos_z;
    float Dir_x, Dir_y, Dir_z;
    bool Infinite;
};

// True when |Left + Right| and |Bottom + Top| are both at most 0.01.
bool IsFrustumSymmetric(const XFrustum& frustum);

}  // namespace XMath
