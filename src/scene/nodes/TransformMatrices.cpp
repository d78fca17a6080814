/*
 * Builds 4 x 3 placement matrices from translation, Euler angles and scale. Each builder gets its
 * rotation through EulerOrIdentity, works the scale into the 3 x 3 part and fills the fourth row
 * with the translation. Because points are row vectors, a factor on the left of a product acts
 * first.
 */
#include "src/scene/nodes/TransformMatrices.h"

#include "src/core/math/XMath.h"

using XMath::XMatrix3f;
using XMath::XMatrix43f;
using XMath::XVector3f;

namespace {

// The rotation part of a 4 x 3 matrix from a 3 x 3 one; the translation is left alone.
void SetRotation(XMatrix43f& out, const XMatrix3f& rotation)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = rotation.m[i][j];
}

// An order outside the six (a damaged file) gives no rotation, never the stale rows of an
// earlier build.
XMatrix3f EulerOrIdentity(const XVector3f& angles, uint32_t order)
{
    XMatrix3f rotation;
    rotation.SetIdentity();
    BuildEulerRotation(angles, order, rotation);
    return rotation;
}

}  // namespace

void BuildEulerRotation(const XVector3f& angles, uint32_t order, XMatrix3f& out)
{
    if (order > kRotateOrderZYX) return;
    float sx, cx, sy, cy, sz, cz;
    XMath::SinCos(angles.x, sx, cx);
    XMath::SinCos(angles.y, sy, cy);
    XMath::SinCos(angles.z, sz, cz);
    // Each row is the image of one axis: a quarter turn about z makes the first row of rz (0, 1,
    // 0), so x turns to y.
    const XMatrix3f rx = {{{1, 0, 0}, {0, cx, sx}, {0, -sx, cx}}};
    const XMatrix3f ry = {{{cy, 0, -sy}, {0, 1, 0}, {sy, 0, cy}}};
    const XMatrix3f rz = {{{cz, sz, 0}, {-sz, cz, 0}, {0, 0, 1}}};
    // The three factors of each order, first applied first.
    const XMatrix3f* const factors[6][3] = {
        {&rx, &ry, &rz}, {&ry, &rz, &rx}, {&rz, &rx, &ry}, {&rx, &rz, &ry}, {&ry, &rx, &rz}, {&rz, &ry, &rx},
    };
    const auto& f = factors[order];
    XMatrix3f::Multiply(out, *f[0], *f[1]);
    // The product so far is both operand and result, so Multiply must allow that. Order 1 gives ry
    // x rz, then x rx.
    XMatrix3f::Multiply(out, out, *f[2]);
}

void BuildTransformMatrix(const XVector3f& translate, const XVector3f& rotate, const XVector3f& scale,
                          uint32_t order, XMatrix43f& out)
{
    XMatrix3f rotation = EulerOrIdentity(rotate, order);
    // Scaling on the left acts along the object's own axes, before the rotation.
    rotation.PreScale(scale.x, scale.y, scale.z);
    SetRotation(out, rotation);
    out.m[3][0] = translate.x;
    out.m[3][1] = translate.y;
    out.m[3][2] = translate.z;
}

void BuildPivotTransformMatrix(const XVector3f& translate, const XVector3f& rotate, const XVector3f& scale,
                               uint32_t order, const XMath::XCoord3f& rotatePivot, XMatrix43f& out)
{
    XMatrix3f rotation = EulerOrIdentity(rotate, order);
    XMatrix43f m = XMatrix43f::kIdentity;
    SetRotation(m, rotation);
    m.PreTranslate(-rotatePivot.x, -rotatePivot.y, -rotatePivot.z);
    m.PostTranslate(rotatePivot.x, rotatePivot.y, rotatePivot.z);
    rotation.PostScale(scale.x, scale.y, scale.z);
    // Replaces only the 3 x 3 part, so the scale does not reach the pivot offset already in the
    // fourth row. Pivot (1, 0, 0) with a quarter turn about z leaves (1, -1, 0) there.
    SetRotation(m, rotation);
    m.PostTranslate(translate.x, translate.y, translate.z);
    out = m;
}

void BuildJointTransformMatrix(const XVector3f& translate, const XVector3f& rotate, const XVector3f& scale,
                               uint32_t order, const XVector3f& rotateAxis, const XVector3f& jointOrientation,
                               XMatrix43f& out)
{
    XMatrix3f rotation;
    // The axis rotation is the left factor and so acts before the animated one; the joint
    // orientation follows both.
    XMatrix3f::Multiply(rotation, EulerOrIdentity(rotateAxis, kRotateOrderXYZ), EulerOrIdentity(rotate, order));
    XMatrix3f::Multiply(rotation, rotation, EulerOrIdentity(jointOrientation, kRotateOrderXYZ));
    rotation.PreScale(scale.x, scale.y, scale.z);
    SetRotation(out, rotation);
    out.m[3][0] = translate.x;
    out.m[3][1] = translate.y;
    out.m[3][2] = translate.z;
}
