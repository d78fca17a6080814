// Type information of the math value types: for each type a GUID (GUID_ + the type name) and
// a value-type info (X + the type name + TypeInfo) over a type record of the math unit that
// lists the members in order.
//
//   type                       members                                   alignment
//   Color1f .. Color4f         r, g, b, a (Float32)                      4
//   Color1ub .. Color4ub       r, g, b, a (Uint8)                        1, 2, 4, 4
//   Color4444, Color1555       color (Uint16)                            4
//   Coord1f .. Coord4f         x, y, z, w (Float32)                      4
//   Coord1s .. 4s, 1b .. 4b    x, y, z, w (Int16, Int8)                  2
//   Normal2f .. Normal4f       x, y, z, w (Float32)                      4
//   Normal2s .. 4s, 2b .. 4b   x, y, z, w (Int16, Int8)                  2
//   Vector2f .. 4f, 2s .. 4s, 2b .. 4b   x, y, z, w                      4
//   Matrix3f, Matrix43f, Matrix4f        m11 ... row by row (Float32)    4
//   BoundSphere                x, y, z, Radius                           4
//   BoundBox                   min_x, min_y, min_z, max_x, max_y, max_z  4
//   Frustum                    Left, Right, Top, Bottom, Front, Back, Parallel (Boolean)  4
//   Ray                        Pos_x .. Pos_z, Dir_x .. Dir_z, Infinite (Boolean)         4
//   Quat                       x, y, z, w                                4
//
// A record's size is the size of the C++ type, so arrays step by it; its alignment is the
// table's (for some small types larger than the C++ type's own).
#pragma once
#include "src/core/object/QimTypes.h"
#include "src/core/serial/XValueTypeInfo.h"

#define QIM_MATH_VALUE_TYPES(X)                                                                                  \
    X(Color1f) X(Color2f) X(Color3f) X(Color4f) X(Color1ub) X(Color2ub) X(Color3ub) X(Color4ub) X(Color4444)   \
    X(Color1555) X(Coord1f) X(Coord2f) X(Coord3f) X(Coord4f) X(Coord1s) X(Coord2s) X(Coord3s) X(Coord4s)         \
    X(Coord1b) X(Coord2b) X(Coord3b) X(Coord4b) X(Normal2f) X(Normal3f) X(Normal4f) X(Normal2s) X(Normal3s)      \
    X(Normal4s) X(Normal2b) X(Normal3b) X(Normal4b) X(Vector2f) X(Vector3f) X(Vector4f) X(Vector2s) X(Vector3s)  \
    X(Vector4s) X(Vector2b) X(Vector3b) X(Vector4b) X(Matrix3f) X(Matrix43f) X(Matrix4f) X(BoundSphere)          \
    X(BoundBox) X(Frustum) X(Ray) X(Quat)

namespace XMath {

#define QIM_DECLARE_MATH_TYPE(Name)   \
    QIM_DECLARE_GUID(GUID_##Name);    \
    extern XBase::ValueTypeInfo X##Name##TypeInfo;
QIM_MATH_VALUE_TYPES(QIM_DECLARE_MATH_TYPE)
#undef QIM_DECLARE_MATH_TYPE

// Every math type info in the order of the table above.
const XBase::ValueTypeInfo* const* GetMathTypeInfos(uint32_t* pCount);

}  // namespace XMath
