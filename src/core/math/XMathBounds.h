// Bounding volumes: node bounds are spheres (a negative radius is empty), geometry bounds are
// axis-aligned boxes (min_x > max_x is empty).
#pragma once
#include <cstdint>

#include "src/core/math/XMathMatrix.h"
#include "src/core/math/XMathVectors.h"

namespace XMath {

struct XBoundSphere {
    float x, y, z;
    float Radius;

    bool IsEmpty() const { return Radius < 0.0f; }
};

struct XBoundBox {
    float min_x, min_y, min_z;
    float max_x, max_y, max_z;

    bool IsEmpty() const { return min_x > max_x; }
    // min = +3.4028235e38 and max = -3.4028235e38 on every axis.
    void SetEmpty();
};

// Centre transformed as a point; the radius multiplied by the square root of the largest
// squared length of rows 0-2 when that differs from 1 by more than 0.01.
void TransformBoundSphere(XBoundSphere& out, const XMatrix43f& matrix, const XBoundSphere& sphere);
// The smallest sphere around both along the line of their centres; an empty one gives the
// other, one inside the other gives the outer.
void MergeBoundSpheres(XBoundSphere& out, const XBoundSphere& a, const XBoundSphere& b);
// Box centre and half the diagonal; an empty box gives radius -1 around the origin.
void BoundSphereFromBox(XBoundSphere& out, const XBoundBox& box);
// Centre +- radius on each axis; an empty sphere gives the empty box.
void BoundBoxFromSphere(XBoundBox& out, const XBoundSphere& sphere);
// Component-wise min and max of the points; no points give the empty box.
void BoundBoxFromCoord3f(XBoundBox& out, const XCoord3f* pPoints, uint32_t count);
void BoundBoxFromCoord4f(XBoundBox& out, const XCoord4f* pPoints, uint32_t count);
// Min and max of 16-bit points, each multiplied by the axis scale / 32768.
void BoundBoxFromCoord3sScaled(XBoundBox& out, const XCoord3s* pPoints, uint32_t count, const XVector3f& scale);
// Min and max of 16-bit points, multiplied by 1 / 2^(shift & 31).
void BoundBoxFromCoord3sShifted(XBoundBox& out, const XCoord3s* pPoints, uint32_t count, uint32_t shift);

}  // namespace XMath
