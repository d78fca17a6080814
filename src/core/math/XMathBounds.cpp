/*
 * Builds, converts, transforms and merges bounding boxes and spheres. An empty box has its ends
 * inverted at the float limits, so that points can only pull them inwards to real bounds, and an
 * empty box turns into a sphere of radius -1. The variants for XCoord3s points first build the box
 * in the points' own units and then scale its corners.
 */
#include "src/core/math/XMathBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace XMath {

namespace {

constexpr float kFloatMax = std::numeric_limits<float>::max();

template <class Point>
void BoxAround(XBoundBox& out, const Point* pPoints, uint32_t count)
{
    out.SetEmpty();
    for (uint32_t i = 0; i < count; ++i) {
        const Point& p = pPoints[i];
        // The explicit float lets one template serve point types whose coordinates are not floats.
        out.min_x = std::min<float>(out.min_x, p.x);
        out.min_y = std::min<float>(out.min_y, p.y);
        out.min_z = std::min<float>(out.min_z, p.z);
        out.max_x = std::max<float>(out.max_x, p.x);
        out.max_y = std::max<float>(out.max_y, p.y);
        out.max_z = std::max<float>(out.max_z, p.z);
    }
}

// A negative axis scale mirrors the box, so the scaled ends are ordered again.
void ScaleBox(XBoundBox& box, float sx, float sy, float sz)
{
    const float x0 = box.min_x * sx, x1 = box.max_x * sx;
    const float y0 = box.min_y * sy, y1 = box.max_y * sy;
    const float z0 = box.min_z * sz, z1 = box.max_z * sz;
    // Ends -1 and 2 scaled by -2 become 2 and -4, and are stored as -4 and 2.
    box = {std::min(x0, x1), std::min(y0, y1), std::min(z0, z1), std::max(x0, x1), std::max(y0, y1), std::max(z0, z1)};
}

}  // namespace

void XBoundBox::SetEmpty() { *this = {kFloatMax, kFloatMax, kFloatMax, -kFloatMax, -kFloatMax, -kFloatMax}; }

void TransformBoundSphere(XBoundSphere& out, const XMatrix43f& matrix, const XBoundSphere& sphere)
{
    XCoord3f centre = matrix.TransformPoint({sphere.x, sphere.y, sphere.z});
    float largest = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float* row = matrix.m[i];
        largest = std::max(largest, row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
    }
    float radius = sphere.Radius;
    // The radius grows with the longest row: squared length 4 doubles it. Within 0.01 of 1 it
    // stays as it is, which spares the square root.
    if (std::fabs(largest - 1.0f) > 0.01f) radius *= std::sqrt(largest);
    out = {centre.x, centre.y, centre.z, radius};
}

void MergeBoundSpheres(XBoundSphere& out, const XBoundSphere& a, const XBoundSphere& b)
{
    if (a.IsEmpty()) {
        out = b;
        return;
    }
    if (b.IsEmpty()) {
        out = a;
        return;
    }
    float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    float k = b.Radius - a.Radius;
    float squared = dx * dx + dy * dy + dz * dz;
    // One sphere holds the other when the radii differ by at least the distance of the centres.
    // Radii 1 and 5 with centres 3 apart give 16 >= 9, so b is the result. Coinciding centres also
    // end here.
    if (k * k >= squared) {
        out = k >= 0.0f ? b : a;
        return;
    }
    float dist = std::sqrt(squared);
    // Built in a copy and stored last, so out may be the same object as a or b.
    XBoundSphere r = a;
    if (dist > 1e-6f) {
        // The centre moves from a towards b by (k + dist) / 2. Radii 1 and 3 with centres 4 apart
        // give k2 = 6 and twice = 8, so it moves 3 and the radius becomes 4.
        float k2 = k + dist, twice = 2.0f * dist;
        r.x = a.x + dx * k2 / twice;
        r.y = a.y + dy * k2 / twice;
        r.z = a.z + dz * k2 / twice;
    }
    r.Radius = (dist + a.Radius + b.Radius) * 0.5f;
    out = r;
}

void BoundSphereFromBox(XBoundSphere& out, const XBoundBox& box)
{
    // Caught before the arithmetic, because subtracting the inverted float limits would overflow
    // to infinity.
    if (box.IsEmpty()) {
        out = {0.0f, 0.0f, 0.0f, -1.0f};
        return;
    }
    float dx = box.max_x - box.min_x, dy = box.max_y - box.min_y, dz = box.max_z - box.min_z;
    // The radius is half the diagonal: a box of 2 x 4 x 4 has diagonal 6 and radius 3.
    out = {(box.min_x + box.max_x) * 0.5f, (box.min_y + box.max_y) * 0.5f, (box.min_z + box.max_z) * 0.5f,
           std::sqrt(dx * dx + dy * dy + dz * dz) * 0.5f};
}

void BoundBoxFromSphere(XBoundBox& out, const XBoundSphere& sphere)
{
    if (sphere.IsEmpty()) {
        out.SetEmpty();
        return;
    }
    float r = sphere.Radius;
    out = {sphere.x - r, sphere.y - r, sphere.z - r, sphere.x + r, sphere.y + r, sphere.z + r};
}

void BoundBoxFromCoord3f(XBoundBox& out, const XCoord3f* pPoints, uint32_t count) { BoxAround(out, pPoints, count); }

void BoundBoxFromCoord4f(XBoundBox& out, const XCoord4f* pPoints, uint32_t count) { BoxAround(out, pPoints, count); }

void BoundBoxFromCoord3sScaled(XBoundBox& out, const XCoord3s* pPoints, uint32_t count, const XVector3f& scale)
{
    BoxAround(out, pPoints, count);
    // Without points the box must stay unscaled, since ScaleBox would reorder its inverted ends
    // into a huge box that no longer looks empty. A coordinate of 16384 at scale 2 becomes 1.
    if (count > 0) ScaleBox(out, scale.x / 32768.0f, scale.y / 32768.0f, scale.z / 32768.0f);
}

void BoundBoxFromCoord3sShifted(XBoundBox& out, const XCoord3s* pPoints, uint32_t count, uint32_t shift)
{
    BoxAround(out, pPoints, count);
    // Only the low five bits of shift count: 8 gives a factor of 1/256, turning 512 into 2, and 32
    // acts as 0.
    float factor = std::ldexp(1.0f, -static_cast<int>(shift & 31));
    if (count > 0) ScaleBox(out, factor, factor, factor);
}

}  // namespace XMath
