// The placements that transform cores compute from their parameters: Euler rotations in six
// axis orders, and the matrices of the plain, pivot and joint transforms. Row-vector
// convention (p' = p x M), translation in the fourth row.
#pragma once
#include "src/core/math/XMathMatrix.h"

// The axis order of an Euler rotation: the first letter's rotation is applied first.
enum RotateOrder : uint32_t {
    kRotateOrderXYZ = 0,
    kRotateOrderYZX = 1,
    kRotateOrderZXY = 2,
    kRotateOrderXZY = 3,
    kRotateOrderYXZ = 4,
    kRotateOrderZYX = 5,
};

// The product of the rotations about x, y and z by the angles (radians) in the given order,
// with the sines and cosines of XMath::SinCos. An order outside 0-5 leaves out untouched.
void BuildEulerRotation(const XMath::XVector3f& angles, uint32_t order, XMath::XMatrix3f& out);

// p x S x R + translate, with R the Euler rotation of rotate in the order and S the scale.
void BuildTransformMatrix(const XMath::XVector3f& translate, const XMath::XVector3f& rotate,
                          const XMath::XVector3f& scale, uint32_t order, XMath::XMatrix43f& out);

// A rotation about the pivot, then the scale, then the translation:
// p x R x S + (pivot - pivot x R) + translate.
void BuildPivotTransformMatrix(const XMath::XVector3f& translate, const XMath::XVector3f& rotate,
                               const XMath::XVector3f& scale, uint32_t order, const XMath::XCoord3f& rotatePivot,
                               XMath::XMatrix43f& out);

// p x S x A x R x J + translate: A the rotation of rotateAxis and J that of jointOrientation,
// both in the order XYZ.
void BuildJointTransformMatrix(const XMath::XVector3f& translate, const XMath::XVector3f& rotate,
                               const XMath::XVector3f& scale, uint32_t order, const XMath::XVector3f& rotateAxis,
                               const XMath::XVector3f& jointOrientation, XMath::XMatrix43f& out);
