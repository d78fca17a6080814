// Matrices in the row-vector convention: points are rows multiplied on the left (p' = p x M),
// rows 0-2 hold rotation and scale, row 3 the translation. Elements are stored row by row;
// m[i][j] is the element m(i+1)(j+1) of the files ("m23" is m[1][2]).
//
// Products are summed left to right over the inner index, in single precision without fused
// operations, so that every device gets the same bits. Outputs may alias the inputs.
#pragma once
#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimTypes.h"

namespace XMath {

struct XMatrix3f {
    float m[3][3];

    void SetIdentity();
    static void Multiply(XMatrix3f& out, const XMatrix3f& a, const XMatrix3f& b);
    // Each row (x, y) becomes (x cos - y sin, x sin + y cos), with SinCos.
    void RotateZ(float angle);
    // Each row's x, y, z multiplied by sx, sy, sz (the columns scaled).
    void PostScale(float sx, float sy, float sz);
    // Rows 0, 1, 2 multiplied by sx, sy, sz.
    void PreScale(float sx, float sy, float sz);
    // Cofactor inverse divided by the determinant; the determinant is not tested, so a
    // singular matrix gives infinities or NaN. 0.
    static HRESULT Invert(XMatrix3f& out, const XMatrix3f& matrix);
    // Rotation axis (unit length) and angle in [0, pi] of a rotation matrix.
    void GetAxisAngle(XVector3f& axis, float& angle) const;
};

struct XMatrix4f;

struct XMatrix43f {
    float m[4][3];

    static const XMatrix43f kIdentity;

    // 3 x 3 parts multiplied; translation = a.T x b(3 x 3) + b.T.
    static void Multiply(XMatrix43f& out, const XMatrix43f& a, const XMatrix43f& b);
    // The matrix without its fourth column.
    static void FromMatrix4f(XMatrix43f& out, const XMatrix4f& matrix);
    // 3 x 3 part by XMatrix3f::Invert; translation = -(T x inverse). 0.
    static HRESULT Invert(XMatrix43f& out, const XMatrix43f& matrix);
    // Translation += (tx, ty, tz).
    void PostTranslate(float tx, float ty, float tz);
    // Translation += tx row 0 + ty row 1 + tz row 2.
    void PreTranslate(float tx, float ty, float tz);
    // Rows 0, 1, 2 multiplied by sx, sy, sz.
    void PreScale(float sx, float sy, float sz);
    // The point p x M.
    XCoord3f TransformPoint(const XCoord3f& p) const;
};

inline constexpr XMatrix43f XMatrix43f::kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};

struct XMatrix4f {
    float m[4][4];

    void SetIdentity();
    static void Multiply(XMatrix4f& out, const XMatrix4f& a, const XMatrix4f& b);
    // a x b with a's fourth column taken as (0, 0, 0, 1).
    static void MultiplyAffine(XMatrix4f& out, const XMatrix43f& a, const XMatrix4f& b);
    // Adjugate divided by the determinant; E_FAIL (out untouched) when |determinant| < 1e-5.
    static HRESULT Invert(XMatrix4f& out, const XMatrix4f& matrix);
    // E_INVALIDARG (out untouched) unless |m14|, |m24|, |m34| and |m44 - 1| are all at most
    // 0.001; else the 3 x 3 cofactor inverse, translation -(T x inverse), fourth column
    // (0, 0, 0, 1). 0.
    static HRESULT InvertAffine(XMatrix4f& out, const XMatrix4f& matrix);
    // Each row's x, y, z += its w x (tx, ty, tz).
    void PostTranslate(float tx, float ty, float tz);
    // Row 3 += tx row 0 + ty row 1 + tz row 2.
    void PreTranslate(float tx, float ty, float tz);
    // The first three elements of rows 0, 1, 2 multiplied by sx, sy, sz.
    void PreScale(float sx, float sy, float sz);
};

}  // namespace XMath
